// The training session's object: its overlay and end menu, its five models, the per-frame
// frame of the lesson and the progress it writes into the profile. The steps themselves are in
// match/LessonScripts.cpp.
#include "match/TrainingGame.h"

#include <cmath>
#include <cstdio>

#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/DialogBuilder.h"
#include "gui/DialogSound.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "gui/TextWriter.h"
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "platform/handrix/Handrix.h"
#include "scene/GameModel.h"
#include "sound/tonbrel/client/CreateTonbrelSound.h"

int NextLesson = 1;
int NextStep = 1;
float GunSpeed = kGunSpeed;
float ServeTarget[3] = {400, 10, -1650};
float GunAimFrom[3] = {0, 0, -1};
float GunAimTo[3] = {0, 0, -1};
float GunTurnTime = 0;
float AimScale = 1;
int SpinKeysPressed = 0;
unsigned TrainingTextColor = 0xFFFFFFFF;

const float kGunStraight[3] = {0.07475f, 0, -0.9972f};
const float kGunWide[3] = {0.18747f, 0, -0.98227f};
const float kGunLob[3] = {0.05089f, 0.49748f, -0.86598f};

int LessonStepCount(int lesson) {
  static const int kSteps[kLessonCount] = {11, 8, 5, 6, 6, 10};
  return lesson >= 1 && lesson <= kLessonCount ? kSteps[lesson - 1] : 0;
}

namespace {

template <class T>
void Delete(T*& p) {
  delete p;
  p = nullptr;
}

void ReleaseSound(ITonbrelSound*& sound) {
  if (sound) sound->Release();
  sound = nullptr;
}

int ScaledSize(const char* section) {
  int size = 0;
  GetMenuInt(section, "FontSize", &size);
  return static_cast<int>(size * ScaleX);
}

// A model of the lesson: loaded through the loader, or a bare frame without a device.
GameModel* LessonModel(const char* file) {
  auto* m = new GameModel();
  if (ModelLoader && MatchDevice && !m->Load(ModelLoader, file)) {
    MatchLog("Training: the model %s could not be loaded", file);
    delete m;
    return nullptr;
  }
  return m;
}

// The machine and its stand keep the x of their model files, stand at the far end and face
// the player.
void PlaceAtFarEnd(GameModel* m, float y) {
  D3DXVECTOR3 p, f, u;
  m->GetFrame(&p, &f, &u);
  p.y = y;
  p.z = 1400;
  f.z = -f.z;
  if (f.x == 0 && f.y == 0 && f.z == 0) f = D3DXVECTOR3(0, 0, -1);
  m->SetFrame(&p, &f, &u);
}

// A button of the end menu: look from the shared property section, caption and hint from its
// own key.
Button* MenuButton(IDirect3DDevice8* device, const char* key, float l, float t, float r, float b,
                   MouseCallback onPress) {
  const char* look = "Games.Training.MsgMenu.Buttons.Property";
  ButtonProperty p;
  p.device = device;
  GetMenuString(look, "FontName", p.face.GetText());
  p.size = ScaledSize(look);
  p.bold = 1;
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  GetMenuColor(look, "ColorEnable", &enable);
  GetMenuColor(look, "ColorDisable", &disable);
  p.enabledColor = p.selectedColor = enable;
  p.disabledColor = disable;
  GetMenuString(key, "Caption", p.caption.GetText());
  p.rect.Assign(DesignRect(l, t, r, b));
  p.textRect.Assign(p.rect);
  p.hasPressed = p.hasHover = 1;
  p.pressedFile = InterfaceFolder.Concat("but_halo002.tga");
  p.hoverFile = InterfaceFolder.Concat("but_halo001.tga");
  p.pressedAlphaTexture = p.hoverAlphaTexture = 1;
  p.visible = 1;
  p.OnMouseOver = TrainingGame::OnButtonHover;
  auto* button = new Button();
  if (!button->Create(p)) {
    delete button;
    return nullptr;
  }
  char hint[260] = "";
  if (GetMenuString(key, "HintText", hint)) {
    button->hasHint = 1;
    button->HintText = String260(hint);
  }
  button->OnPress = onPress;
  return button;
}

float HoverX = -1, HoverY = -1;  // the pointer as the end menu's hover last saw it

}  // namespace

TrainingGame::TrainingGame() = default;

TrainingGame::~TrainingGame() { Release(); }

bool TrainingGame::Create() {
  Release();
  IDirect3DDevice8* device = MatchDevice;
  if (device) {
    ButtonProperty title;
    title.device = device;
    GetMenuString("Games.Training.Label", "FontName", title.face.GetText());
    title.size = ScaledSize("Games.Training.Label");
    unsigned colour = 0xFFFFFFFF;
    GetMenuColor("Games.Training.Label", "Color", &colour);
    title.enabledColor = title.disabledColor = title.selectedColor = colour;
    title.alignment = 5;
    title.rect.Assign(DesignRect(0, 0, 1024, 70));
    title.textRect.Assign(title.rect);
    TitleButton = new Button();
    if (!TitleButton->Create(title)) return false;

    FontProperty pen;
    pen.device = device;
    GetMenuString("Games.Training.Items", "FontName", pen.face.GetText());
    pen.size = ScaledSize("Games.Training.Items");
    TrainingTextColor = 0xFFFFFFFF;
    GetMenuColor("Games.Training.Items", "Color", &TrainingTextColor);
    TextPen = new TextWriter();
    if (!TextPen->Create(pen)) return false;
    LineHeight = 10 * ScaleY + pen.size;
  }

  Settings settings;
  settings.Load();
  Lesson = settings.TrainingExercise;
  if (Lesson < 1 || Lesson > kLessonCount) {
    MatchLog("Training: exercise %d in the settings is outside 1..6; lesson 1 is taken", Lesson);
    Lesson = 1;
  }
  Step = 1;
  LoadLessonText();
  NextLesson = Lesson;
  NextStep = Step;
  if (Lesson == 1) MatchReady = 1;

  Aim = LessonModel("aim002.eff");
  VerticalAim = LessonModel("aim_v001.eff");
  FlatAim = LessonModel("aim_g001.eff");
  Gun = LessonModel("gun001.EFF");
  GunStand = LessonModel("gun_d001.EFF");
  if (!Aim || !VerticalAim || !FlatAim || !Gun || !GunStand) return false;
  AimShown = 0;
  GunShown = 0;
  {
    D3DXVECTOR3 p(0, 10, 700), f, u;
    D3DXVECTOR3 ignored;
    FlatAim->GetFrame(&ignored, &f, &u);
    FlatAim->SetFrame(&p, &f, &u);
  }
  PlaceAtFarEnd(GunStand, -760);
  PlaceAtFarEnd(Gun, 340);

  if (device) {
    MenuPanel = MakeDialogPicture(device, "tren_mess001.jpg", DesignRect(129, 194, 897, 576));
    TrainerPicture = MakeDialogPicture(device, "trenr001.jpg", DesignRect(14, 72, 104, 156));
    if (!MenuPanel || !TrainerPicture) return false;
    MenuPanel->SetBlendMode(0);
    MenuLabel = MakeDialogLabel(device, "Games.Training.MsgMenu.Label", ScaleX, DesignRect(0, 217, 1024, 251), 5);
    if (!MenuLabel) return false;
    GetMenuString("Games.Training.MsgMenu.Label", "Caption", MenuLabel->caption.GetText());
    NextButton = MenuButton(device, "Games.Training.MsgMenu.Buttons.But3", 655, 511, 853, 551, OnNext);
    RepeatButton = MenuButton(device, "Games.Training.MsgMenu.Buttons.But2", 415, 511, 613, 551, OnRepeat);
    ExitButton = MenuButton(device, "Games.Training.MsgMenu.Buttons.But1", 179, 511, 372, 551, OnExit);
    if (!NextButton || !RepeatButton || !ExitButton) return false;
    SelectOnly(NextButton);

    // The interface's move sound becomes the menu's own; a failing creation throws.
    madeSounds_ = true;
    if (!LoadTonbrelSound(SoundMove, MainWindow, "move")) return false;
    if (!LoadTonbrelSound(HitSound, MainWindow, "Sound1")) return false;
    HitSound->SetVolume(OtherSoundVolume);
  }

  MoveAllowed = Lesson == 1 && Step == 1 ? 0 : 1;
  StepTime = 0;
  AimScale = 1;
  GunSpeed = kGunSpeed;
  SpinKeysPressed = 0;
  FrameInput none;
  LessonScript(0, none);
  return true;
}

void TrainingGame::Release() {
  Delete(TextPen);
  Delete(TitleButton);
  Delete(Aim);
  Delete(NextButton);
  Delete(RepeatButton);
  Delete(ExitButton);
  Delete(MenuPanel);
  Delete(MenuLabel);
  Delete(TrainerPicture);
  Delete(Gun);
  Delete(GunStand);
  Delete(VerticalAim);
  Delete(FlatAim);
  // The move sound is the interface's, remade by Create; the result table may have released
  // it already.
  if (madeSounds_) ReleaseSound(SoundMove);
  ReleaseSound(HitSound);
  madeSounds_ = false;
}

void TrainingGame::LoadLessonText() {
  LineCount = 0;
  for (int n = 1; n <= kLessonLines; ++n) {
    char key[96], text[260] = "";
    std::snprintf(key, sizeof key, "Games.Training.Lesson%d.Step%d.Line%d", Lesson, Step, n);
    if (!GetMenuString(key, "Text", text)) break;
    Lines[LineCount++] = String260(text);
  }
  char key[64], subject[260] = "";
  std::snprintf(key, sizeof key, "Games.Training.Lesson%d.Subject", Lesson);
  GetMenuString(key, "Text", subject);
  if (TitleButton) TitleButton->caption = String260(subject);
}

void TrainingGame::SyncStepGlobals() {
  // A saved lesson is used only within the lesson tables: a damaged record must not make the
  // end menu write a progress the player never reached.
  if (Lesson < 1 || Lesson > kLessonCount) {
    MatchLog("Training: saved lesson %d is outside 1..6; lesson 1 is taken", Lesson);
    Lesson = 1, Step = 1;
  }
  const int last = LessonStepCount(Lesson) + 1;  // the end-menu step
  if (!(Step >= 1 && Step <= last) && !(Lesson == kLessonCount && Step == 100)) {
    MatchLog("Training: saved step %d of lesson %d is outside its table; step 1 is taken", Step, Lesson);
    Step = 1;
  }
  NextLesson = Lesson;
  NextStep = Step;
  // The machine's speed is not kept with the lesson: the lob series of lesson 5 is slower.
  GunSpeed = Lesson == 5 && Step == 5 ? kLobSpeed : kGunSpeed;
}

const FrameInput& TrainingGame::Remaining(const FrameInput& input) {
  if (!clickUsed_ && !keysUsed_) return input;
  remaining_ = input;
  if (clickUsed_) remaining_.MouseEvents2[0] = 0;
  if (keysUsed_) remaining_.KeyEvents2[0] = 0;
  return remaining_;
}

bool TrainingGame::LeftClicked(const FrameInput& input) {
  if (clickUsed_ || !LeftButton(input.MouseEvents2)) return false;
  clickUsed_ = true;
  return true;
}

void TrainingGame::EachModel(void (*f)(Model*)) {
  for (GameModel* m : {Aim, Gun, GunStand, VerticalAim, FlatAim})
    if (m) f(m);
}

void TrainingGame::KeepAimScale(float worldFactor) {
  // World 1's drawing scale replaces a model's scale: the floor target's pulse is put back.
  if (Aim) Aim->SetScale(worldFactor * AimScale, worldFactor * AimScale, worldFactor * AimScale);
}

// ---------------------------------------------------------------------------------------
// The script's frame.

void TrainingGame::LessonScript(float dt, const FrameInput& input) {
  clickUsed_ = keysUsed_ = false;
  if (!(dt >= 0)) dt = 0;
  if (dt > 0.3f) dt = 0.29f;
  if (FlashTime > 0.295f) {
    FlashTime += dt;
    if (FlashTime > 0.6f) FlashTime = 0;
  }
  StepTime += dt;
  if (NextStep != Step || NextLesson != Lesson) {
    Lesson = NextLesson;
    Step = NextStep;
    LoadLessonText();
  }
  if (MenuOpen) return;
  if (Lesson >= 2) LessonRallyState = RALLY_PLAY;

  RunStep(dt, input);

  if (AimShown && Aim) {
    const float twoPi = 6.2831853f;
    if (StepTime > twoPi) StepTime -= twoPi;
    D3DXVECTOR3 p, f, u;
    Aim->GetFrame(&p, &f, &u);
    if (Lesson == 1) {
      p = D3DXVECTOR3(ServeTarget[0], ServeTarget[1], ServeTarget[2]);
      // The target stays on the side of the serve until the ball is out of play.
      if (BallInPlay) p.x = -p.x;
    }
    const float a = 2 * dt, c = std::cos(a), s = std::sin(a);
    D3DXVECTOR3 turned(f.x * c + f.z * s, f.y, -f.x * s + f.z * c);
    const float at[3] = {p.x, p.y, p.z};
    if (RacketOn(at, kOnTargetDistance)) {
      AimScale = 0.4f + 0.05f * std::sin(10 * StepTime);
    } else {
      AimScale = 0.8f;
      StepTime = 0;
    }
    D3DXVECTOR3 up(0, 1, 0);
    Aim->SetFrame(&p, &turned, &up);
    Aim->SetScale(AimScale, AimScale, AimScale);
  }
  if (Lesson >= 2) GunShown = 1;
  D3DXVECTOR3 p, f, u;
  if (Lesson == 3 && Step == 3 && VerticalAim) {
    VerticalAim->GetFrame(&p, &f, &u);
    p = D3DXVECTOR3(ShotCount >= 6 ? -500.0f : 500.0f, 10, 685);
    VerticalAim->SetFrame(&p, &f, &u);
  }
  if (Lesson == 5 && Step == 3 && FlatAim) {
    FlatAim->GetFrame(&p, &f, &u);
    p = D3DXVECTOR3(0, 10, ShotCount >= 6 ? 1100.0f : 300.0f);
    FlatAim->SetFrame(&p, &f, &u);
  }
  if (!BallInPlay) {
    // The simulated ball waits out of reach; the drawn ball stays where the step showed it.
    Ball.Position[0] = 0, Ball.Position[1] = 10000, Ball.Position[2] = 0;
  }
}

int TrainingGame::HitTarget(float x, float, float z) {
  D3DXVECTOR3 p, f, u;
  if (Lesson == 3 && Step == 3 && VerticalAim) {
    VerticalAim->GetFrame(&p, &f, &u);
    if (std::fabs(x - p.x) < 200 && std::fabs(z - p.z) < 650) return FlashTime = 0.3f, 1;
  }
  if (Lesson == 5 && Step == 3 && FlatAim) {
    FlatAim->GetFrame(&p, &f, &u);
    if (std::fabs(x - p.x) < 650 && std::fabs(z - p.z) < 200) return FlashTime = 0.3f, 1;
  }
  return 0;
}

void TrainingGame::PlayHit() {
  if (GameSound && GameSound->TableSound) GameSound->TableSound->Stop();
  Sound(HitSound, true);
}

void TrainingGame::Sound(ITonbrelSound* sound, bool other) {
  if (!sound) return;
  if (other) {
    if (!OtherSoundOn) return;
    sound->SetVolume(OtherSoundVolume);
  } else {
    if (!GameSoundOn) return;
    sound->SetVolume(GameSoundVolume);
  }
  sound->Play();
}

bool TrainingGame::RacketOn(const float* target, float distance) const {
  if (!PlayerRaketka) return false;
  D3DXVECTOR3 p, f, u;
  PlayerRaketka->GetFrame(&p, &f, &u);
  const float dx = p.x - target[0], dz = p.z - target[2];
  return dx * dx + dz * dz < distance * distance;
}

void TrainingGame::RacketAt(float x, float y, float z) {
  if (!PlayerRaketka) return;
  D3DXVECTOR3 p(x, y, z), f, u, old;
  PlayerRaketka->GetFrame(&old, &f, &u);
  PlayerRaketka->SetFrame(&p, &f, &u);
}

// ---------------------------------------------------------------------------------------
// Drawing.

void TrainingGame::Draw3D() {
  // World 1 draws the lesson's models at one tenth of their size, and their normals shrink
  // with them: unnormalized, the light would wash every model out to full brightness (and a
  // lit target would look just like its flash). The rackets and the ball are drawn the same way.
  const bool tenth = World == 1 && MatchDevice;
  if (tenth) MatchDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
  if (AimShown && Aim) Aim->RenderIfVisible(0);
  if (GunShown) {
    if (Gun) Gun->RenderIfVisible(0);
    if (GunStand) GunStand->RenderIfVisible(0);
  }
  GameModel* target = nullptr;
  if (Lesson == 3 && Step == 3) target = VerticalAim;
  if (Lesson == 5 && Step == 3) target = FlatAim;
  if (target) {
    // During a hit's flash the target is drawn unlit: flat and bright.
    const bool flash = FlashTime >= 0.3f;
    if (flash && MatchDevice) MatchDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    target->RenderIfVisible(0);
    if (flash && MatchDevice) MatchDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
  }
  if (tenth) MatchDevice->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
}

void TrainingGame::DrawOverlay() {
  if (TitleButton) TitleButton->Draw(1);
  if (TrainerPicture && LineCount > 0 && !MenuOpen) TrainerPicture->Draw(1);
  if (MenuOpen) {
    if (MenuPanel) MenuPanel->Draw(1);
    if (MenuLabel) MenuLabel->Draw(1);
    for (Button* b : {NextButton, RepeatButton, ExitButton})
      if (b) b->Draw(1);
  }
  if (!TextPen) return;
  const float left = (MenuOpen ? 159 : 116) * ScaleX, top = (MenuOpen ? 251 : 81) * ScaleY;
  for (int i = 0; i < LineCount && i < kLessonLines; ++i) {
    FloatRect r;
    r.Set(left, top + i * LineHeight, 1024 * ScaleX, top + (i + 1) * LineHeight);
    TextPen->DrawText(Lines[i].GetText(), r, TrainingTextColor, 4);
  }
}

// ---------------------------------------------------------------------------------------
// The end menu.

void TrainingGame::SelectOnly(Button* button) {
  for (Button* b : {NextButton, RepeatButton, ExitButton})
    if (b) b->selected = b == button ? 1 : 0;
}

void TrainingGame::OpenMenu() {
  MenuOpen = 1;
  AimShown = 0;
  MoveAllowed = 1;
  BallInPlay = 0;
  NextStep = Step + 1;
  // A press that armed a button before the menu closed last time must not let Enter act on it.
  for (Button* b : {NextButton, RepeatButton, ExitButton})
    if (b) b->armed = 0;
}

int TrainingGame::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (!MenuOpen) return 1;
  for (Button* b : {NextButton, RepeatButton, ExitButton}) {
    if (b) b->ProcessMouse(input, hint);
    if (!MenuOpen) break;  // a button closed the menu: the others do not see this press
  }
  return 1;
}

void TrainingGame::ProcessKeys(const FrameInput& input) {
  if (!MenuOpen) return;
  // One Enter acts once: when an armed button took it, the menu's own Enter test is skipped.
  const int before = menuActions_;
  for (Button* b : {NextButton, RepeatButton, ExitButton}) {
    if (b) b->ProcessKeys(input);
    if (menuActions_ != before) return;
  }
  const unsigned char* keys = input.KeyEvents2;
  const int n = FrameInput::KeyListLength;
  if (KeyListHas(keys, n, {DIK_TAB})) {
    if (ExitButton && ExitButton->selected) SelectOnly(RepeatButton);
    else if (RepeatButton && RepeatButton->selected) SelectOnly(NextButton);
    else SelectOnly(ExitButton);
    PlayDialogSound();
  }
  if (KeyListHas(keys, n, {DIK_RETURN, DIK_NUMPADENTER})) {
    if (NextButton && NextButton->selected) OnNext(NextButton, 0, 0);
    else if (RepeatButton && RepeatButton->selected) OnRepeat(RepeatButton, 0, 0);
    else if (ExitButton && ExitButton->selected) OnExit(ExitButton, 0, 0);
  }
}

void TrainingGame::OnButtonHover(Control* control, float x, float y) {
  class TrainingGame* t = ::TrainingGame;
  if (!t || !control) return;
  if (x != HoverX || y != HoverY) {
    if (!control->selected) PlayDialogSound();
    t->SelectOnly(static_cast<Button*>(control));
  } else {
    control->enabled = 0;  // a resting pointer does not keep the highlight
  }
  HoverX = x;
  HoverY = y;
}

class TrainingGame* TrainingGame::BeginMenuAction() {
  class TrainingGame* t = ::TrainingGame;
  if (!t || !t->MenuOpen) return nullptr;
  t->menuActions_ += 1;
  t->clickUsed_ = true;  // the click is used up
  PlayDialogSound();
  NextStep = 1;
  return t;
}

void TrainingGame::OnRepeat(Control*, float, float) {
  class TrainingGame* t = BeginMenuAction();
  if (!t) return;
  if (t->Lesson == 1) {
    t->MoveAllowed = 1;
    NextStep = 2;
    t->RacketAt(-324, 100, -1508);
  } else if (t->Lesson == 3 || t->Lesson == 5) {
    NextStep = 2;
  }
  t->ShotCount = 0;
  t->MenuOpen = 0;
  t->SelectOnly(t->NextButton);
}

void TrainingGame::Leave(int nextLesson) {
  NextLesson = nextLesson;
  if (NextLesson > kLessonCount) {
    NextLesson = kLessonCount;
    NextStep = 100;
    LineCount = 0;
  }
  if (!PlayerProfil) return;
  // The progress only grows; a value outside the lessons (a damaged profile) counts as the
  // nearest lesson.
  int reached = PlayerProfil->Training;
  reached = reached < 1 ? 1 : (reached > kLessonCount ? kLessonCount : reached);
  if (NextLesson > reached) reached = NextLesson;
  PlayerProfil->Training = reached;
  PlayerProfil->SaveToFile();
}

void TrainingGame::OnNext(Control* control, float x, float y) {
  class TrainingGame* t = ::TrainingGame;
  if (!t || !t->MenuOpen) return;
  OnRepeat(control, x, y);
  t->Leave(NextLesson + 1);
  if (NextStep == 100) {
    // Every lesson is done: the training ends (the menu stays open, so nothing plays on).
    RallyState = RALLY_LEAVE;
    t->MenuOpen = 1;
  }
}

void TrainingGame::OnExit(Control*, float, float) {
  class TrainingGame* t = BeginMenuAction();
  if (!t) return;
  RallyState = RALLY_LEAVE;
  t->Leave(NextLesson + 1);
}

// ---------------------------------------------------------------------------------------

void TrainingFrame(float dt, const FrameInput& input) {
  class TrainingGame* t = TrainingGame;
  if (!t) {
    CameraFollow(dt);
    PlayerControl(dt, input);
    return;
  }
  t->LessonScript(dt, input);
  const FrameInput& rest = t->Remaining(input);
  t->ProcessMouse(rest, CursorHint);
  t->ProcessKeys(rest);
  // The end menu pauses the lesson; leaving ends the match here.
  if (t->MenuOpen || RallyState == RALLY_LEAVE) return;
  RallyState = t->LessonRallyState;
  if (t->BallInPlay) {
    t->InPlayTime += dt;
    if (t->InPlayTime > kBallInPlayTime) {
      t->BallInPlay = 0;
      ShowMark = 0;
      PlayerModel.Reset();
    }
    BallStep(dt, 0);
    t->LessonRallyState = RallyState;
  }
  CameraFollow(dt);
  PlayerControl(dt, t->Remaining(input));
  RallyState = RALLY_TRAINING;
}
