/*
 * Builds, animates and draws the head-up display from pictures and labels laid out in 1024 x 768
 * design units and scaled to the screen. Create has to succeed first: drawing and the table update
 * do nothing until it sets created_. After that, the score and referee calls change only texts,
 * rectangles, alpha and timers, and the next draw call shows that state. A referee's message runs
 * from ShowRefereeMessage through UpdateRefereeMessage, which fades it and finally empties its
 * line count. The hint timers advance in UpdateFades, but DrawHints can push the first one on.
 */
#include "match/GameScreen.h"

#include <cstdio>
#include <cstring>

#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "match/MatchGlobals.h"
#include "platform/vistrel/Vistrel.h"

namespace {

constexpr int kPortraits = 7;     // "we\we001.jpg" .. "we\we007.jpg"
constexpr int kOpponents = 12;    // "Opp\Opp001.jpg" .. "Opp\Opp012.jpg"

// Resting places in design units, index 0 for player slot 1 on the left and 1 for slot 2.
// PlaceTilted starts from these each time, so tilts do not add up.
const FloatRect kPlateRect[2] = {FloatRect().Set(130, 30, 500, 120), FloatRect().Set(524, 30, 894, 120)};
const FloatRect kNameRect[2] = {FloatRect().Set(200, 53, 380, 98), FloatRect().Set(648, 53, 828, 98)};
const FloatRect kScoreRect[2] = {FloatRect().Set(420, 53, 505, 98), FloatRect().Set(517, 53, 605, 98)};

FloatRect Scaled(const FloatRect& design) { return FloatRect(design).Scale(ScaleX, ScaleY); }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A picture that fades with its material's alpha and blends by its texture's alpha.
Picture* MakePicture(const String260& file, const FloatRect& design) {
  // The caller owns the picture; a failed Create deletes it and gives null.
  PictureProperty p;
  p.device = Renderer ? Renderer->GetDevice() : nullptr;
  p.textureFile = file;
  p.alphaTexture = 1;
  p.blendMode = 1;
  p.material.Diffuse.r = p.material.Diffuse.g = p.material.Diffuse.b = p.material.Diffuse.a = 1.0f;
  p.material.Ambient = p.material.Diffuse;
  p.rect.Assign(Scaled(design));
  auto* picture = new Picture;
  if (!picture->Create(p)) {
    delete picture;
    return nullptr;
  }
  picture->SetAlpha(1.0f);
  return picture;
}

Picture* MakeInterfacePicture(const char* file, const FloatRect& design) {
  return MakePicture(InterfaceFolder.Concat(file), design);
}

// A label styled from `section`: FontName, FontSize x fontScale, Color; the caption from
// "Caption" unless one is given.
Label* MakeLabel(const char* section, float fontScale, const FloatRect& design, const char* caption,
                 unsigned alignment) {
  LabelProperty p;
  p.device = Renderer ? Renderer->GetDevice() : nullptr;
  GetMenuString(section, "FontName", p.face.GetText());
  int size = 0;
  // A missing or non-positive FontSize keeps the property's own default. The cast cuts the
  // fraction: 21 at a scale of 0.75 is 15.75 and becomes 15.
  if (GetMenuInt(section, "FontSize", &size) && size > 0) p.size = static_cast<int>(size * fontScale);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor(section, "Color", &color);
  p.enabledColor = p.disabledColor = p.selectedColor = color;
  if (caption) p.caption = String260(caption);
  else GetMenuString(section, "Caption", p.caption.GetText());
  p.rect.Assign(Scaled(design));
  p.alignment = alignment;
  p.bold = 1;
  auto* label = new Label;
  if (!label->Create(p)) {
    delete label;
    return nullptr;
  }
  label->SetAlpha(1.0f);
  return label;
}

template <typename T>
void Delete(T*& object) {
  // Nulling the pointer lets Release run again, as it does at the start of Create and in the
  // destructor.
  delete object;
  object = nullptr;
}

// The weight of a side's points on the balance: points near the game's end weigh more.
int Weight(int points, int pointsPerGame) {
  // In a game to 11, 10 points weigh 14, 9 weigh 11, 8 weigh 9, and 7 or fewer count as they are.
  if (points >= pointsPerGame - 1) return points + 4;
  if (points == pointsPerGame - 2) return points + 2;
  if (points == pointsPerGame - 3) return points + 1;
  return points;
}

}  // namespace

bool GameScreen::Create() {
  // Clears an earlier set, so Create can be repeated. A failure further down leaves the finished
  // parts in their members for the next Release, with created_ still false.
  Release();
  Corner[0] = MakeInterfacePicture("tb_c001.tga", FloatRect().Set(0, 0, 150, 150));
  Corner[1] = MakeInterfacePicture("tb_c002.tga", FloatRect().Set(874, 0, 1024, 150));
  PlatePanel[0] = MakeInterfacePicture("tb_a001.tga", kPlateRect[0]);
  PlatePanel[1] = MakeInterfacePicture("tb_a002.tga", kPlateRect[1]);
  if (!Corner[0] || !Corner[1] || !PlatePanel[0] || !PlatePanel[1]) return false;

  Settings s;
  s.Load();
  char file[64];
  int picture = Clamp(PlayerProfil ? PlayerProfil->Picture : 0, 0, kPortraits - 1);
  std::snprintf(file, sizeof file, "we\\we%03d.jpg", picture + 1);
  Portrait[0] = MakeInterfacePicture(file, FloatRect().Set(20, 25, 120, 125));
  // A network opponent is a person with a portrait from the players' own set, so the upper limit
  // and the file pattern must change together.
  int opponent = Clamp(s.OpponentIndex, 0, NetGameFlag ? kPortraits - 1 : kOpponents - 1);
  std::snprintf(file, sizeof file, NetGameFlag ? "we\\we%03d.jpg" : "Opp\\Opp%03d.jpg", opponent + 1);
  Portrait[1] = MakeInterfacePicture(file, FloatRect().Set(904, 25, 1004, 125));
  if (!Portrait[0] || !Portrait[1]) return false;

  for (int side = 0; side < 2; ++side) {
    NamePlate[side] = MakeLabel("Games.Screen.Table.LabelName", ScaleX, kNameRect[side],
                                PlayerSlots[side + 1].Name.GetText(), 5);
    Score[side] = MakeLabel("Games.Screen.Table.LabelPoint", ScaleX, kScoreRect[side], "0", 5);
    if (!NamePlate[side] || !Score[side]) return false;
  }

  RefereePicture = MakeInterfacePicture("sudya001.jpg", FloatRect().Set(20, 147, 120, 247));
  if (!RefereePicture) return false;
  FontProperty font;
  GetMenuString("Games.Refery.Items", "FontName", font.face.GetText());
  int size = 0;
  GetMenuInt("Games.Refery.Items", "FontSize", &size);
  font.size = static_cast<int>(size * ScaleX);
  font.bold = 1;
  font.device = Renderer ? Renderer->GetDevice() : nullptr;
  if (!MessageWriter.Create(font)) return false;
  GetMenuColor("Games.Refery.Items", "Color", &RefereeMessageColour);

  for (int i = 0; i < PowerPictures; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Data\\Textures\\Game\\Power%03d.tga", PowerPictures - i);
    Power[i] = MakePicture(String260(name), FloatRect().Set(904, 150, 1004, 250));
    if (!Power[i]) return false;
  }

  // The two notices share one rectangle, and so do the two hints below. DrawNotices and DrawHints
  // therefore draw at most one of each pair per call.
  PauseNotice = MakeLabel("Games.Screen.Pause", ScaleX, FloatRect().Set(0, 300, 1024, 384), nullptr, 5);
  LeftGameNotice = MakeLabel("Games.Screen.LeftGame", ScaleX, FloatRect().Set(0, 300, 1024, 384), nullptr, 5);
  HintF2 = MakeLabel("Interface.F2", ScaleX, FloatRect().Set(20, 718, 1024, 768), nullptr, 4);
  HintMessageControl = MakeLabel("Interface.MessageControl", ScaleX, FloatRect().Set(20, 718, 1024, 768), nullptr, 4);
  if (!PauseNotice || !LeftGameNotice || !HintF2 || !HintMessageControl) return false;

  MessageLineCount = 0;
  // Any time above 3.5 means that no message is running.
  RefereeMessageTimer = 4.0f;
  MessageLineHeight = 10.0f * ScaleY + static_cast<float>(font.size);
  HintF2Timer = HintMessageControlTimer = 0;
  SetPower(7500);
  // This must come before UpdateTable, which returns at once while the flag is false and would
  // leave the score texts and the tilt unset.
  created_ = true;
  UpdateTable();
  return true;
}

void GameScreen::Release() {
  for (int i = 0; i < 2; ++i) {
    Delete(NamePlate[i]);
    Delete(Score[i]);
    Delete(Portrait[i]);
    Delete(PlatePanel[i]);
    Delete(Corner[i]);
  }
  Delete(RefereePicture);
  for (Picture*& p : Power) Delete(p);
  Delete(PauseNotice);
  Delete(LeftGameNotice);
  Delete(HintF2);
  Delete(HintMessageControl);
  MessageWriter.Release();
  MessageLineCount = 0;
  created_ = false;
}

void GameScreen::Draw(int flag) {
  if (!created_) return;
  // Training hides the score table but keeps the power meter and the referee.
  if (!TrainingFlag) {
    Corner[0]->Draw(flag);
    Corner[1]->Draw(flag);
    for (int side = 0; side < 2; ++side) {
      PlatePanel[side]->Draw(flag);
      Portrait[side]->Draw(flag);
      NamePlate[side]->Draw(flag);
      Score[side]->Draw(flag);
    }
  }
  Power[PowerShown]->Draw(flag);
  if (MessageLineCount > 0) {
    RefereePicture->Draw(flag);
    for (int k = 0; k < MessageLineCount; ++k) {
      FloatRect line;
      float top = 147.0f * ScaleY + k * MessageLineHeight;
      line.Set(125.0f * ScaleX, top, 1024.0f * ScaleX, top + MessageLineHeight);
      MessageWriter.DrawText(MessageLines[k].GetText(), line, RefereeMessageColour, 1 | 4);
    }
  }
}

float GameScreen::Tilt(int points1, int points2, int pointsPerGame) {
  // In a game to 11, 10:7 weighs 14 against 7, so d is 0.7 and the tilt 14 units. 10:3 gives 1.1,
  // which is cut to 1 and so to the full 20.
  float d = (Weight(points1, pointsPerGame) - Weight(points2, pointsPerGame)) * 0.1f;
  if (d < -1) d = -1;
  if (d > 1) d = 1;
  return 20.0f * d;
}

void GameScreen::PlaceTilted(float g) {
  // The tilt is in design units; side 1 rises by it, side 2 sinks.
  for (int side = 0; side < 2; ++side) {
    // Screen y grows downward, so a negative shift lifts a plate. Portraits and corners stay where
    // they are.
    float dy = (side == 0 ? -g : g);
    PlatePanel[side]->SetRect(Scaled(FloatRect(kPlateRect[side]).Offset(0, dy)));
    NamePlate[side]->SetRect(Scaled(FloatRect(kNameRect[side]).Offset(0, dy)));
    Score[side]->SetRect(Scaled(FloatRect(kScoreRect[side]).Offset(0, dy)));
  }
}

int GameScreen::UpdateTable() {
  if (!created_) return 0;
  const char* format = BonusGame == 10 ? "%i%%" : "%i";
  for (int side = 0; side < 2; ++side)
    std::snprintf(Score[side]->caption.GetText(), 260, format, PlayerSlots[side + 1].Points);
  PlaceTilted(Tilt(PlayerSlots[1].Points, PlayerSlots[2].Points, Referee.PointsPerGame));
  return 0;
}

int GameScreen::PowerIndex(int v) {
  // Each band includes its lower bound and excludes its upper one: 7400 gives 2, 7399 gives 3.
  // Everything outside 4000 to 10799 gives 0.
  if (v >= 9100 && v < 10800) return 1;
  if (v >= 7400 && v < 9100) return 2;
  if (v >= 5700 && v < 7400) return 3;
  if (v >= 4000 && v < 5700) return 4;
  return 0;
}

void GameScreen::SetPower(int power) { PowerShown = PowerIndex(power); }

void GameScreen::ShowRefereeMessage(int result, int side) {
  // Result 0 leaves a message that is already showing untouched.
  if (result == 0 || !created_) return;
  RefereeMessageTimer = 0;
  // Picture and text start transparent, so a Draw before the next timer update does not flash them
  // at full strength.
  RefereePicture->SetAlpha(0);
  RefereeMessageColour &= 0x00FFFFFF;
  int count = 0;
  for (int line = 1; line <= MessageLinesMax; ++line) {
    char key[64];
    std::snprintf(key, sizeof key, "Games.Refery.Mes%d.Line%d", result, line);
    char text[260] = "";
    // The first missing line ends the message. With no line at all the count stays 0 and Draw
    // leaves out the picture too.
    if (!GetMenuString(key, "Text", text)) break;
    MessageLines[count++] = String260(text);
  }
  MessageLineCount = count;
  if (count == 0) return;
  // The first line names the player the decision is about: for a volley the receiver.
  int named = side == 1 || side == 2 ? side : 1;
  // Subtracting from 3 swaps sides 1 and 2; the line above has already turned any other value into
  // 1.
  if (result == REFERY_VOLLEY) named = 3 - named;
  MessageLines[0] = PlayerSlots[named].Name.Concat(", ").ConcatString(MessageLines[0]);
}

float GameScreen::MessageOpacity(float t) {
  // Half a second in, held until 3 s, half a second out: 0.25 and 3.25 both give 0.5. Past 3.5 the
  // result is negative, so the caller clamps it.
  if (t < 0.5f) return 2.0f * t;
  if (t <= 3.0f) return 1.0f;
  return 2.0f * (3.5f - t);
}

void GameScreen::UpdateRefereeMessage(float dt) {
  float t = RefereeMessageTimer;
  if (t > 3.5f) {
    RefereeMessageTimer = 4.0f;
    // Emptying the count is what takes the picture and the lines off the screen.
    MessageLineCount = 0;
    return;
  }
  float a = MessageOpacity(t);
  // The clamp also protects the conversion to unsigned below, which is undefined for a negative
  // float.
  if (a < 0) a = 0;
  if (a > 1) a = 1;
  if (RefereePicture) RefereePicture->SetAlpha(a);
  // Only the alpha byte is replaced and the menu's colour stays: an opacity of 0.5 gives 127.
  RefereeMessageColour = (RefereeMessageColour & 0x00FFFFFF) | (static_cast<unsigned>(a * 255.0f) << 24);
  // Time is added last, so the first update after a new message still works with time 0.
  RefereeMessageTimer += dt;
}

namespace {
// One hint's timer: fades out between 60 and 65 s, then parks at 70.
void FadeHint(Label* hint, float& timer, float dt) {
  // At 62.5 s the alpha is 0.5. Parking at 70 keeps a finished timer from growing.
  timer += dt;
  if (timer >= 65.0f) timer = 70.0f;
  else if (timer > 60.0f && hint) hint->SetAlpha(1.0f - (timer - 60.0f) * 0.2f);
}
}  // namespace

void GameScreen::UpdateFades(float dt) {
  FadeHint(HintF2, HintF2Timer, dt);
  // The second hint's own 65 s begin only when the first hint starts to fade.
  if (HintF2Timer >= 60.0f) FadeHint(HintMessageControl, HintMessageControlTimer, dt);
}

void GameScreen::DrawHints(int showF2) {
  if (!created_) return;
  if (showF2 && HintF2Timer < 65.0f) {
    HintF2->Draw(1);
    return;
  }
  // Where the F2 hint is not wanted its timer jumps past both limits: it is not drawn again, and
  // UpdateFades starts the second hint's time at once.
  if (!showF2 && HintF2Timer < 67.0f) HintF2Timer = 67.0f;
  if (HintMessageControlTimer < 65.0f) HintMessageControl->Draw(1);
}

void GameScreen::DrawNotices(int peerLeft, int paused) {
  if (!created_) return;
  // A peer who has left outranks a pause.
  if (peerLeft) LeftGameNotice->Draw(1);
  else if (paused) PauseNotice->Draw(1);
}
