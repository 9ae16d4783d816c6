/*
 * Records the rackets and the ball to a file at fixed intervals and shows the last rally again
 * from it. One file handle serves both directions: it appends while recording, is reopened for
 * reading when a replay starts, and goes back to appending when the live state is restored. The
 * live frames, ball and points are kept before playback, since playback drives the same global
 * objects. The rally number stored in each frame marks where playback begins and stops. Sounds and
 * net touches travel as one event code per frame.
 */
#include "match/Replay.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/Globals.h"
#include "gui/Picture.h"
#include "match/GameScreen.h"
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "platform/vistrel/Vistrel.h"
#include "platform/win32/Kernel.h"
#include "scene/GameModel.h"
#include "scene/Setka.h"

ReplayFrame ReplayBuffer;

namespace {

const char kRecording[] = "Save\\Replay.rpl";
const char kSecond[] = "Save\\Replay.sch";

// Creates the file empty, then opens it for appending.
FILE* EmptyAndAppend(const char* name) {
  std::string path = InStartDirectory(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  std::fclose(f);
  return std::fopen(path.c_str(), "ab");
}

// This order fixes which slot of a frame belongs to which racket, for recording, playback and the
// kept live frames alike.
GameModel* RacketOf(int i) {
  switch (i) {
    case 0: return PlayerRaketka;
    case 1: return OpponentRaketka;
    case 2: return OpponentRaketka2;
    default: return PartnerRaketka;
  }
}

void GetRacket(int i, float out[9]) {
  GameModel* m = RacketOf(i);
  if (!m) return;
  D3DXVECTOR3 p, f, u;
  m->GetFrame(&p, &f, &u);
  const float v[9] = {p.x, p.y, p.z, f.x, f.y, f.z, u.x, u.y, u.z};
  std::memcpy(out, v, sizeof v);
}

void SetRacket(int i, const float in[9]) {
  GameModel* m = RacketOf(i);
  if (!m) return;
  D3DXVECTOR3 p(in[0], in[1], in[2]), f(in[3], in[4], in[5]), u(in[6], in[7], in[8]);
  m->SetFrame(&p, &f, &u);
}

// The net touch is an event of the frame like the sounds.
void OnRallyEvent(int kind, int, float extra) {
  if (kind != RallyEvents::NET) return;
  ReplaySoundCode = 3;
  ReplaySoundValue = extra;
}

void StartNetWave(float amplitude, float ballX) {
  if (!TableNet) return;
  const float length = Table.NetLength;
  // Maps the ball's x along the net to a phase: -length/2 gives 0, the middle 3.14 and +length/2
  // 6.28.
  TableNet->StartWave(amplitude, (length * 0.5f + ballX) / length * 6.28f);
}

// The rackets and the ball take the kept live state; the far players as they were.
void RestoreLive(bool orientationToo) {
  // The global pointer has the same name as the class and hides it, so the type needs the class
  // keyword.
  class Replay* r = ::Replay;
  for (int i = 0; i < 4; ++i) SetRacket(i, r->KeptFrames[i]);
  std::memcpy(Ball.Position, r->KeptBallPosition, sizeof Ball.Position);
  if (orientationToo) std::memcpy(Ball.Orientation, r->KeptBallOrientation, sizeof Ball.Orientation);
  // Racket events in a doubles replay switch the far player too, so the active one may differ from
  // the kept one by now.
  if (Opponent.ActivePlayer != r->KeptFarPlayer) Opponent.SwitchPlayer();
  SyncBallModel();
  r->ResumeRecording();
  RallyState = RALLY_WAIT_SERVE;
  // A code left over from playback would otherwise be stored in the next recorded frame.
  ReplaySoundCode = 0;
}

}  // namespace

Replay::~Replay() {
  delete Overlay;
  Overlay = nullptr;
  CloseRecording();
  if (Second) std::fclose(Second);
  Second = nullptr;
  RallyEvents::Remove(OnRallyEvent);
}

void Replay::CloseRecording() {
  if (Recording) std::fclose(Recording);
  Recording = nullptr;
}

bool Replay::EarlierRally(int8_t frameRally, int rally) {
  // Frames hold only the low byte of the rally number, so the order is taken from the signed 8-bit
  // difference, which survives the wrap: frame 255 against rally 257 (byte 1) gives 254, read as
  // -2, thus earlier. It holds while the two are less than 128 rallies apart.
  return static_cast<int8_t>(static_cast<uint8_t>(frameRally) - static_cast<uint8_t>(rally)) < 0;
}

bool Replay::Start() {
  Elapsed = 0;
  CreateDirectory(InStartDirectory("Save").c_str(), nullptr);
  CloseRecording();
  Recording = EmptyAndAppend(kRecording);
  if (Second) std::fclose(Second);
  Second = EmptyAndAppend(kSecond);
  if (!Recording) MatchLog("Replay: cannot open %s; nothing is recorded", kRecording);
  RallyEvents::Add(OnRallyEvent);
  Active = 0;
  delete Overlay;
  Overlay = nullptr;
  IDirect3DDevice8* device = Renderer ? Renderer->GetDevice() : nullptr;
  if (!device) return true;
  PictureProperty p;
  p.device = device;
  p.textureFile = String260("Data\\Textures\\Game\\Replay.tga");
  p.blendMode = 1;
  p.alphaTexture = 1;
  p.material.Diffuse.r = p.material.Diffuse.g = p.material.Diffuse.b = p.material.Diffuse.a = 1;
  p.material.Ambient = p.material.Diffuse;
  const float cx = 845 * ScaleX, cy = 190 * ScaleY, h = 50 * ScaleX;
  p.rect.Set(cx - h, cy - h, cx + h, cy + h);
  Overlay = new Picture;
  if (!Overlay->Create(p)) {
    delete Overlay;
    Overlay = nullptr;
    return false;
  }
  Overlay->SetAlpha(1);
  return true;
}

void Replay::WriteFrame(const ReplayFrame& frame) {
  if (Recording) std::fwrite(&frame, sizeof frame, 1, Recording);
}

void Replay::Clear() {
  // The handle stays closed afterwards, so WriteFrame drops frames until ResumeRecording or Start
  // opens the file again.
  CloseRecording();
  FILE* f = std::fopen(InStartDirectory(kRecording).c_str(), "wb");
  if (f) std::fclose(f);
}

bool Replay::ResumeRecording() {
  CloseRecording();
  Recording = std::fopen(InStartDirectory(kRecording).c_str(), "ab");
  Active = 0;
  return Recording != nullptr;
}

bool Replay::ReadFrame(ReplayFrame* frame) {
  if (!Recording || std::fread(frame, sizeof *frame, 1, Recording) != 1) return false;
  // False at the end of the file and also at the first frame of the current rally, so playback
  // stops before it.
  return EarlierRally(frame->Rally, RallyNumber);
}

bool Replay::StartPlayback() {
  if (Recording) std::fflush(Recording);
  CloseRecording();
  Recording = std::fopen(InStartDirectory(kRecording).c_str(), "rb");
  if (!Recording) return false;
  OverlayAngle = 0;
  Active = 1;
  Elapsed = 0;
  // Skip to the rally that was just played (the one before the current rally number).
  ReplayFrame frame;
  while (std::fread(&frame, sizeof frame, 1, Recording) == 1)
    if (!EarlierRally(frame.Rally, RallyNumber - 1)) break;
  return true;
}

void Replay::AnimateOverlay(float dt) {
  OverlayAngle += 5 * dt;
  while (OverlayAngle > 6.28f) OverlayAngle -= 6.28f;
  if (!Overlay) return;
  // The half size swings between 40 and 60, scaled by ScaleX on both axes so that the picture
  // stays square.
  const float cx = 845 * ScaleX, cy = 190 * ScaleY, h = ScaleX * (50 + 10 * std::sin(OverlayAngle));
  FloatRect r;
  r.Set(cx - h, cy - h, cx + h, cy + h);
  Overlay->SetRect(r);
}

void Replay::DrawOverlay() {
  if (Active && Overlay) Overlay->Draw(1);
}

void ReplayRecordTick(float dt) {
  class Replay* r = ::Replay;
  if (!r || BonusGame != 0) return;
  r->Elapsed += dt;
  if (!(r->Elapsed > Replay::Interval)) return;
  ReplayFrame& f = ReplayBuffer;
  for (int i = 0; i < 4; ++i) GetRacket(i, f.Rackets[i]);
  std::memcpy(f.BallPosition, Ball.Position, sizeof f.BallPosition);
  std::memcpy(f.BallOrientation, Ball.Orientation, sizeof f.BallOrientation);
  f.Rally = static_cast<int8_t>(RallyNumber & 0xFF);
  f.Event = ReplaySoundCode;
  f.Padding[0] = f.Padding[1] = 0;
  f.EventValue = ReplaySoundValue;
  // Whole intervals only; the remainder carries over. After 2.5 intervals the same frame is
  // written twice and 0.5 stays, so a slow frame still takes its true time in playback.
  const int n = static_cast<int>(r->Elapsed / Replay::Interval);
  r->Elapsed -= n * Replay::Interval;
  for (int i = 0; i < n; ++i) r->WriteFrame(f);
  // Cleared only once a frame has been written: a code set between two recorded frames waits for
  // the next one, and a later code replaces it.
  ReplaySoundCode = 0;
}

void StartReplay() {
  class Replay* r = ::Replay;
  if (!r || BonusGame != 0 || RallyState != RALLY_WAIT_SERVE || RallyNumber <= 1) return;
  // Compared before KeptFarPlayer is overwritten below; afterwards the two would be equal.
  const bool switched = r->KeptFarPlayer != Opponent.ActivePlayer;
  for (int i = 0; i < 4; ++i) GetRacket(i, r->KeptFrames[i]);
  std::memcpy(r->KeptBallPosition, Ball.Position, sizeof Ball.Position);
  std::memcpy(r->KeptBallOrientation, Ball.Orientation, sizeof Ball.Orientation);
  r->KeptFarPlayer = Opponent.ActivePlayer;
  r->KeptPoints[0] = PlayerSlots[1].Points;
  r->KeptPoints[1] = PlayerSlots[2].Points;
  if (switched) Opponent.SwitchPlayer();
  if (r->StartPlayback()) RallyState = RALLY_REPLAY;
}

void ReplayPlayStep(int) {
  class Replay* r = ::Replay;
  if (!r) return;
  const int n = static_cast<int>(r->Elapsed / Replay::Interval);
  bool end = false;
  int event = 0;
  float value = 0;
  ReplayFrame& f = ReplayBuffer;
  for (int i = 0; i < n; ++i) {
    if (!r->ReadFrame(&f)) {
      end = true;
      break;
    }
    // When several frames are due in one step, only the last pose is shown, but an event in an
    // earlier one is still picked up; the last event wins.
    if (f.Event) event = f.Event, value = f.EventValue;
  }
  if (event == 1 && GameSound) {
    GameSound->PlayRacket(static_cast<int>(value));
    if (DoublesFlag && f.BallPosition[2] > 0) Opponent.SwitchPlayer();
  } else if (event == 2 && GameSound) {
    GameSound->PlayTable(value);
  } else if (event == 3) {
    StartNetWave(value, f.BallPosition[0]);
  }
  ReplaySoundCode = 0;
  r->Elapsed -= n * Replay::Interval;
  // With no whole interval due, nothing was read and the scene stays as it is.
  if (n >= 1 && !end) {
    for (int i = 0; i < 4; ++i) SetRacket(i, f.Rackets[i]);
    std::memcpy(Ball.Position, f.BallPosition, sizeof Ball.Position);
    std::memcpy(Ball.Orientation, f.BallOrientation, sizeof Ball.Orientation);
    SyncBallModel();
  }
  // Out of frames: the live state comes back, the ball keeps the last frame's orientation.
  if (end) RestoreLive(false);
}

void EndReplayEarly() {
  class Replay* r = ::Replay;
  if (!r || RallyState != RALLY_REPLAY) return;
  RestoreLive(true);
  // The state check above makes sure StartReplay has filled the kept points.
  PlayerSlots[1].Points = r->KeptPoints[0];
  PlayerSlots[2].Points = r->KeptPoints[1];
  if (GameScreen) GameScreen->UpdateTable();
}
