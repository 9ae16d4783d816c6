/*
 * Runs the network lobby, where the player picks match length and court, then joins a listed host
 * or hosts a match. Create builds the controls and installs two network hooks; control callbacks
 * and hooks reach the screen through MNetGame. NetLobbyFrame drives the session each frame: found
 * hosts come back through ShowHosts, and a started session requests the match screen. OnCreate and
 * OnJoin save the choices and request a waiting state, which NetLobbyFrame can send back to the
 * lobby. Only one of client and server is meant to run, so each switch ends one before starting
 * the other.
 */
#include "screens/NetGame.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "app/Globals.h"
#include "app/InputState.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "app/Timer.h"
#include "gui/Button.h"
#include "gui/DialogSound.h"
#include "gui/EditBox.h"
#include "gui/Label.h"
#include "gui/ListBox.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "net/NetLobby.h"
#include "net/SysLog.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "platform/win32/Rand15.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"
#include "screens/ScreenZastavka.h"

// Set by Create and cleared by Release of the same object, so it is null whenever no lobby is
// built. The callbacks below test it before every use.
NetGame* MNetGame = nullptr;
Timer LobbySeedTimer;

namespace {
IDirect3DDevice8* Device() { return Renderer ? Renderer->GetDevice() : nullptr; }
const char* const Section = "Interface.NetGame";
// Pointer position at the last ProcessMouse, which Hover compares with the current one. The -1
// start makes the first real position count as a move.
int lastCursorX = -1, lastCursorY = -1;

// World of each court: 0 the plain hall (world 1), k the hall of numbered game k.
constexpr int CourtWorld[NetGame::Courts] = {1, 2, 3, 4, 3, 2, 4, 4, 3, 2, 3, 2, 4};
// DrawScenerySigns reads this only in world 2, where bonus 3 (court 1) and bonus 2 (court 5) fix a
// sign. It is indexed by court like CourtWorld, so both tables must keep the same order.
constexpr int CourtBonus[NetGame::Courts] = {0, 3, 12, 8, 10, 2, 6, 9, 4, 11, 5, 1, 7};

int DrawnSign() { return Rand15() < 16384 ? -1 : 1; }  // below 16383.5: -1

// Takes design units and scales them to the screen. The caller owns the result; a picture whose
// Create fails is deleted here and null is returned, so callers need only test the pointer.
Picture* MakePicture(const String260& file, const FloatRect& design, int alpha = 0) {
  PictureProperty p;
  p.device = Device();
  p.textureFile = file;
  p.rect = design.Scale(ScaleX, ScaleY);
  p.alphaTexture = alpha;
  auto* picture = new Picture;
  if (!picture->Create(p)) {
    delete picture;
    return nullptr;
  }
  return picture;
}

// A null captionKey leaves the caption empty, as for the player name that Rename fills in later.
// The text, face, size and colour set beforehand are the fallbacks for settings the menu data does
// not supply.
Label* MakeLabel(const char* section, const char* captionKey, const FloatRect& design) {
  LabelProperty p;
  p.device = Device();
  p.rect = design.Scale(ScaleX, ScaleY);
  char text[260] = "", face[260] = "Arial";
  if (captionKey) GetMenuString(section, captionKey, text);
  GetMenuString(section, "FontName", face);
  p.caption = String260(text);
  p.face = String260(face);
  int size = 18;
  GetMenuInt(section, "FontSize", &size);
  // Fonts scale with the width factor alone and the result is truncated: size 18 at ScaleX 0.75 is
  // 13.5 and becomes 13.
  p.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor(section, "Color", &color);
  p.enabledColor = p.disabledColor = p.selectedColor = color;
  auto* label = new Label;
  if (!label->Create(p)) {
    delete label;
    return nullptr;
  }
  return label;
}

// The two boxes share this builder but name their font under different keys, hence faceKey.
// onLeave is where the caller attaches the range check for the typed number.
EditBox* MakeEdit(const char* section, const char* faceKey, const FloatRect& design, const char* text,
                  LeaveCallback onLeave) {
  EditBoxProperty p;
  p.device = Device();
  p.rect = design.Scale(ScaleX, ScaleY);
  p.textRect = FloatRect().Set(0, 0, 35, 30).Scale(ScaleX, ScaleY);
  p.initialText = String260(text);
  p.mask = String260("999");
  char face[260] = "Arial", hint[260] = "";
  GetMenuString(section, faceKey, face);
  p.face = String260(face);
  int size = 18;
  GetMenuInt(section, "FontSize", &size);
  p.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  GetMenuColor(section, "ColorEnable", &enable);
  GetMenuColor(section, "ColorDisable", &disable);
  p.focusedColor = p.caretColor = enable;
  p.normalColor = disable;
  if (GetMenuString(section, "HintText", hint)) {
    p.hasHint = 1;
    p.HintText = String260(hint);
  }
  p.onLeave = onLeave;
  auto* edit = new EditBox;
  if (!edit->Create(p)) {
    delete edit;
    return nullptr;
  }
  return edit;
}

// One halo file serves both the pressed and the hover state, and there is no normal face. The
// action is attached to OnHold, not to a click callback.
Button* MakeArrow(const char* halo, const FloatRect& design, MouseCallback onHold) {
  ButtonProperty p;
  p.device = Device();
  p.rect = design.Scale(ScaleX, ScaleY);
  p.hasPressed = p.hasHover = 1;
  p.pressedFile = p.hoverFile = InterfaceFolder.Concat(halo);
  p.pressedAlphaTexture = p.hoverAlphaTexture = 1;
  p.OnHold = onHold;
  auto* button = new Button;
  if (!button->Create(p)) {
    delete button;
    return nullptr;
  }
  return button;
}

void Click() { PlayClickSound(); }

// These callbacks carry no pointer to the screen, so they go through MNetGame and do nothing when
// it is null.
void JoinClick(Control*, float, float) { if (MNetGame) MNetGame->OnJoin(); }
void HostClick(Control*, float, float) { if (MNetGame) MNetGame->OnCreate(); }
void BackClick(Control*, float, float) { if (MNetGame) MNetGame->OnBack(); }
void PrevHold(Control*, float, float) { if (MNetGame) MNetGame->OnPrevCourt(); }
void NextHold(Control*, float, float) { if (MNetGame) MNetGame->OnNextCourt(); }
void SetsLeft(Control*) { if (MNetGame) MNetGame->CheckSets(); }
void PointsLeft(Control*) { if (MNetGame) MNetGame->CheckPoints(); }

// Installed as NetHostListHook, this passes the network side's host list to the current screen.
void HostsArrived(const std::vector<HostRecord>& hosts) { if (MNetGame) MNetGame->ShowHosts(hosts); }
void SessionJoined() { NextScreen = ScreenNetMatch; }

void ShowSplashCaption() {
  if (MScreenZastavka) MScreenZastavka->captionIndex = 4;
}

// Writes the text to the log even when there is no message box to show it. Once open, the box
// takes the lobby's mouse and keys ahead of the other controls.
void Tell(const char* text) {
  NetLog.Line(text);
  if (MMsgBox) MMsgBox->Show(String260(text), 0);
}
}  // namespace

// The world decides how many signs are random: three in world 1, up to two in world 2, one in
// world 3 and none otherwise. A court outside 0..12 is treated as world 1 with bonus 0.
void DrawScenerySigns(int court, int signs[3]) {
  int world = (court >= 0 && court < NetGame::Courts) ? CourtWorld[court] : 1;
  int bonus = (court >= 0 && court < NetGame::Courts) ? CourtBonus[court] : 0;
  switch (world) {
    case 1:
      signs[0] = DrawnSign();
      signs[1] = DrawnSign();
      signs[2] = DrawnSign();
      break;
    case 2:
      signs[1] = DrawnSign();
      signs[0] = 0;
      signs[2] = DrawnSign();
      // Two courts override the drawn middle sign: court 5 (bonus 2) gets 1 and court 1 (bonus 3)
      // gets -1. The draw above is still spent, so signs[2] comes from the same place in the
      // random sequence on every world 2 court.
      if (bonus == 2) signs[1] = 1;
      if (bonus == 3) signs[1] = -1;
      break;
    case 3:
      signs[0] = signs[1] = 1;
      signs[2] = DrawnSign();
      break;
    default:
      signs[0] = signs[1] = signs[2] = 1;
      break;
  }
}

// Fills the array by drawing again until an unused number turns up, so the result is a permutation
// of 1..6. The number of random draws therefore varies from call to call.
void DrawPictureOrder(int order[6]) {
  bool used[7] = {};
  for (int i = 0; i < 6; ++i) {
    int n;
    do {
      // The factor maps a draw to a whole number that is then clamped to 1..6. A draw of 10000
      // gives 2.14 and so 2; a draw of 3000 gives 0.64, truncates to 0 and is raised to 1.
      n = static_cast<int>(Rand15() * 0.00021362957);
      if (n < 1) n = 1;
      if (n > 6) n = 6;
    } while (used[n]);
    used[n] = true;
    order[i] = n;
  }
}

bool NetGame::Create() {
  // Release comes first so that a repeated Create does not leak the old controls. It must also
  // precede setting MNetGame, because Release clears that pointer and the hooks when they belong
  // to this object.
  Release();
  MNetGame = this;
  NetHostListHook = HostsArrived;
  NetJoinedHook = SessionJoined;
  background = MakeBackground("net_game001.jpg");
  // Each failed step returns false and leaves the parts already built in their members, where
  // Release or the destructor frees them.
  if (!background) return false;
  for (int k = 0; k < Courts; ++k) {
    char file[64];
    // The extra zero keeps the number three digits wide: k = 0 gives room001.jpg and k = 9 gives
    // room010.jpg.
    std::snprintf(file, sizeof file, "room\\room0%s%d.jpg", k + 1 < 10 ? "0" : "", k + 1);
    courtPictures[k] = MakePicture(InterfaceFolder.Concat(file), FloatRect().Set(356, 215, 514, 374));
    if (!courtPictures[k]) return false;
  }
  for (int i = 0; i < Portraits; ++i) {
    char file[64];
    std::snprintf(file, sizeof file, "we\\we00%d.jpg", i + 1);
    portraits[i] = MakePicture(InterfaceFolder.Concat(file), FloatRect().Set(128, 215, 283, 375));
    if (!portraits[i]) return false;
  }
  namePanel = MakeNamePanel("Interface.NetGame.NamePanel", FloatRect().Set(317, 42, 708, 112));
  sideCaptions[0] = MakeLabel("Interface.NetGame.NamePanels", "Caption1", FloatRect().Set(202, 159, 437, 198));
  sideCaptions[1] = MakeLabel("Interface.NetGame.NamePanels", "Caption2", FloatRect().Set(649, 159, 886, 198));
  setsCaption = MakeLabel("Interface.NetGame.LabelSet", "Caption", FloatRect().Set(155, 468, 383, 518));
  pointsCaption = MakeLabel("Interface.NetGame.LabelPoint", "Caption", FloatRect().Set(155, 543, 383, 594));
  playerName = MakeLabel("Interface.NetGame.LabelName", nullptr, FloatRect().Set(144, 395, 266, 437));
  if (!namePanel || !sideCaptions[0] || !sideCaptions[1] || !setsCaption || !pointsCaption || !playerName) return false;
  const char* property = "Interface.NetGame.Buttons.Property";
  joinButton = MakeMenuButton(property, "Interface.NetGame.Buttons.But1", FloatRect().Set(779, 630, 969, 750), JoinClick, true);
  hostButton = MakeMenuButton(property, "Interface.NetGame.Buttons.But3", FloatRect().Set(393, 630, 583, 750), HostClick, true);
  backButton = MakeMenuButton(property, "Interface.NetGame.Buttons.But2", FloatRect().Set(55, 630, 245, 750), BackClick, true);
  prevCourt = MakeArrow("arrow_halo001.tga", FloatRect().Set(369, 382, 433, 451), PrevHold);
  nextCourt = MakeArrow("arrow_halo002.tga", FloatRect().Set(435, 382, 499, 451), NextHold);
  setsEdit = MakeEdit("Interface.NetGame.EditSet", "FontSet", FloatRect().Set(441, 479, 478, 507), "3", SetsLeft);
  pointsEdit = MakeEdit("Interface.NetGame.EditPoint", "FontPoint", FloatRect().Set(441, 555, 478, 586), "21", PointsLeft);
  if (!joinButton || !hostButton || !backButton || !prevCourt || !nextCourt || !setsEdit || !pointsEdit) return false;
  // Hover handles the focus change and the move sound for these three buttons, so they keep no
  // mouse-over callback of their own.
  for (Button* b : {joinButton, hostButton, backButton}) b->OnMouseOver = nullptr;

  ListBoxProperty p;
  p.device = Device();
  p.rect = FloatRect().Set(625, 228, 886, 589).Scale(ScaleX, ScaleY);
  p.textArea = FloatRect().Set(6, 7, 260, 355).Scale(ScaleX, ScaleY);
  p.hasHighlight = 1;
  p.highlightRect = FloatRect().Set(0, 2, 260, 53).Scale(ScaleX, ScaleY);
  p.highlightFile = InterfaceFolder.Concat("sel001.tga");
  p.highlightAlphaTexture = 1;
  p.hasScrollBar = 1;
  p.scrollBar.device = Device();
  p.scrollBar.rect = FloatRect().Set(264, 18, 301, 349).Scale(ScaleX, ScaleY);
  p.scrollBar.thumbRect = FloatRect().Set(274, 49, 298, 281).Scale(ScaleX, ScaleY);
  p.scrollBar.thumbFile = InterfaceFolder.Concat("Slay001.tga");
  p.scrollBar.thumbAlphaTexture = 1;
  p.iconsShown = 1;
  p.leftMargin = 34 * ScaleX;  // the names start right of the rank icon
  const char* listSection = "Interface.NetGame.ListBoxProperty";
  char face[260] = "Arial", hint[260] = "";
  GetMenuString(listSection, "FontName", face);
  p.rowFont.face = String260(face);
  p.rowFont.device = Device();
  int size = 18;
  GetMenuInt(listSection, "FontSize", &size);
  p.rowFont.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor(listSection, "Color", &color);
  p.textColor = p.markedColor = color;
  if (GetMenuString(listSection, "HintText", hint)) {
    p.hasHint = 1;
    p.HintText = String260(hint);
  }
  hostList = new ListBox;
  if (!hostList->Create(p)) return false;
  AddRankIcons();
  // Runs last because it writes into the name label and edit boxes made above, replacing their
  // initial texts with the profile's values.
  Rename();
  return true;
}

void NetGame::Rename() {
  if (!PlayerProfil) return;
  portraitIndex = (PlayerProfil->Picture >= 0 && PlayerProfil->Picture < Portraits) ? PlayerProfil->Picture : 0;
  if (playerName) playerName->caption = String260(PlayerProfil->Name);
  char text[16];
  std::snprintf(text, sizeof text, "%d", PlayerProfil->NetSets);
  if (setsEdit) setsEdit->text = String260(text);
  std::snprintf(text, sizeof text, "%d", PlayerProfil->NetPoints);
  if (pointsEdit) pointsEdit->text = String260(text);
  court = PlayerProfil->NetCourt;
  // A court beyond the player's progress is reset to the plain hall: stored court 5 with
  // CompanyProgress 3 becomes 0.
  if (court < 0 || court >= Courts || court > PlayerProfil->CompanyProgress) court = 0;
  CheckSets();
  CheckPoints();
}

// Empty or non-numeric text reads as 0, which lies outside the range accepted by CheckSets and is
// replaced there. A missing box yields the default.
int NetGame::SetsValue() const { return setsEdit ? std::atoi(setsEdit->text.GetText()) : 3; }
int NetGame::PointsValue() const { return pointsEdit ? std::atoi(pointsEdit->text.GetText()) : 21; }

void NetGame::CheckSets() {
  int v = SetsValue();
  if ((v < 1 || v > 3) && setsEdit) setsEdit->text = String260("3");
}

// Accepts 1..100 and writes 21 over anything else, so 150 and an empty box both become 21. The box
// text is the only store of the value until it is saved.
void NetGame::CheckPoints() {
  int v = PointsValue();
  if ((v < 1 || v > 100) && pointsEdit) pointsEdit->text = String260("21");
}

// Steps through courts 0..last, where last is CompanyProgress clamped to 0..12. With progress 4,
// going back from court 0 wraps to 4; without a profile only court 0 is offered.
void NetGame::OnPrevCourt() {
  Click();
  int last = PlayerProfil ? std::min(std::max(PlayerProfil->CompanyProgress, 0), Courts - 1) : 0;
  court = court <= 0 ? last : court - 1;
}

void NetGame::OnNextCourt() {
  Click();
  int last = PlayerProfil ? std::min(std::max(PlayerProfil->CompanyProgress, 0), Courts - 1) : 0;
  // Testing with >= also brings a court above last back to 0.
  court = court >= last ? 0 : court + 1;
}

// Checks both boxes again because a button or key can act while a box still holds an unchecked
// number. The profile therefore receives only values in range.
void NetGame::SaveChoicesToProfile() {
  CheckSets();
  CheckPoints();
  if (!PlayerProfil) return;
  PlayerProfil->NetPoints = PointsValue();
  PlayerProfil->NetSets = SetsValue();
  PlayerProfil->NetCourt = court;
  PlayerProfil->SaveToFile();
}

void NetGame::OnCreate() {
  Click();
  CheckSets();
  CheckPoints();
  // The client and any earlier server are closed before the new server is opened. If opening
  // fails, a client is started again so that the lobby can go on listing hosts.
  EndClient();
  EndServer();
  if (!InitUdpServer()) {
    // Another program holds the game port: say so and stay in the lobby with a client again.
    Tell("This computer cannot host a game now:*the network port is in use by another program.");
    InitUdpClient();
    return;
  }
  HostInfo& info = NetServer.OwnInfo;
  // Clears what an earlier hosted match left behind. Portrait and court are then stored counting
  // from 1, while this screen counts them from 0.
  info = HostInfo{};
  CopyName(info.Name, sizeof info.Name, PlayerProfil ? PlayerProfil->Name : "");
  info.Portrait = portraitIndex + 1;
  info.Raketka = PlayerProfil ? PlayerProfil->Raketka : 0;
  info.Rang = PlayerProfil ? PlayerProfil->Rang : 1;
  info.Court = court + 1;
  info.FirstServer = Rand15() < 16384 ? 2 : 1;
  info.Sets = SetsValue();
  info.Points = PointsValue();

  Settings s;
  // The existing settings are loaded first, so saving changes only the match fields set here. They
  // receive the same values as the host info, which keeps the two in agreement.
  s.LoadOrCreate();
  s.GameSelection = court + 1;
  s.NetFirstServer = info.FirstServer;
  s.NetSets = info.Sets;
  s.NetPoints = info.Points;

  // Elapsed time is turned into hundredths before truncation, so 12.5 seeds with 1250. The first
  // number after seeding is discarded; the picture order is drawn next and the signs last, and
  // changing that order changes the result for a given seed.
  SeedRand15(static_cast<unsigned>(static_cast<int>(LobbySeedTimer.GetElapsed() * 100)));
  Rand15();
  int order[6];
  DrawPictureOrder(order);
  // The copy length is the destination's size, so that array must hold ints and no more than six
  // of them. The sixth number is also kept separately in NetServer.
  std::memcpy(info.PictureOrder, order, sizeof info.PictureOrder);
  NetServer.OwnSixthPicture = order[5];
  std::memcpy(s.PictureOrder, order, sizeof s.PictureOrder);

  int signs[3];
  DrawScenerySigns(court, signs);
  info.SceneryX = s.NetScenerySigns[0] = signs[0];
  info.SceneryZ = s.NetScenerySigns[1] = signs[1];
  info.SceneryEnd = s.NetScenerySigns[2] = signs[2];
  s.Save();

  SaveChoicesToProfile();
  NextScreen = ScreenNetHost;
  ShowSplashCaption();
}

// The choices are saved even when no row is selected, in which case the lobby stays open. The row
// number indexes hosts directly, which works because ShowHosts adds the rows in the same order.
void NetGame::OnJoin() {
  Click();
  SaveChoicesToProfile();
  int row = hostList ? hostList->selectedRow : -1;
  if (row < 0 || row >= static_cast<int>(hosts.size())) return;
  ChooseHost(hosts[static_cast<size_t>(row)].Address);
  NextScreen = ScreenNetJoin;
  Settings s;
  s.Load();
  if (PlayerProfil) s.Player1Raketka = PlayerProfil->Raketka;
  s.Save();
  ShowSplashCaption();
}

void NetGame::OnBack() {
  Click();
  SaveChoicesToProfile();
  NextScreen = ScreenMainMenu;
  EndClient();
}

void NetGame::ShowHosts(const std::vector<HostRecord>& list) {
  if (!hostList) return;
  // Records are compared byte by byte, so any differing byte, or a different count or order,
  // triggers a rebuild.
  bool same = list.size() == hosts.size();
  for (size_t i = 0; same && i < list.size(); ++i)
    same = std::memcmp(&list[i], &hosts[i], sizeof list[i]) == 0;
  if (same) return;  // nothing new: the list box keeps its rows and its selection
  int selected = hostList->selectedRow;
  hosts.assign(list.begin(), list.end());
  hostList->Clear();  // which empties its icons too
  AddRankIcons();
  for (const HostRecord& r : hosts) hostList->AddItem(r.Info.Rang, String260(r.Info.Name), -1);
  // The selection is kept by row number if that row still exists: row 2 survives in a list of
  // three but becomes -1 in a list of two.
  hostList->selectedRow = selected < static_cast<int>(hosts.size()) ? selected : -1;
}

// The order matters, since a host's rank is passed as the icon number when its row is added: ranks
// 0 and 1 show rang001, rank 4 shows rang004. Must be repeated after each Clear of the list.
void NetGame::AddRankIcons() {
  // Rank 0 shares the first icon.
  for (const char* icon : {"rang001.tga", "rang001.tga", "rang002.tga", "rang003.tga", "rang004.tga"})
    hostList->AddItemIcon(InterfaceFolder.Concat(icon));
}

// A moving pointer takes the focus for its button alone, with a sound only if that button was not
// focused already. A resting pointer leaves the focus alone, so Tab can move it away from the
// button under the pointer.
void NetGame::Hover(Button* hovered, const FrameInput& input) {
  if (!hovered) return;
  if (input.CursorX != lastCursorX || input.CursorY != lastCursorY) {
    if (!hovered->selected) PlayDialogSound();
    for (Button* b : {joinButton, backButton, hostButton})
      if (b) b->selected = b == hovered;
  } else {
    hovered->enabled = 0;  // only the keyboard focus shows while the pointer rests
  }
}

int NetGame::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (MMsgBox && MMsgBox->open) return MMsgBox->ProcessMouse(input, hint);
  for (Button* b : {joinButton, backButton, hostButton}) {
    if (!b) continue;
    // Set afresh each frame before the hit test, because Hover may have cleared it in an earlier
    // frame.
    b->enabled = 1;
    float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
    if (x >= b->rect.left && x < b->rect.right && y >= b->rect.top && y < b->rect.bottom) Hover(b, input);
  }
  // Stored only after the loop; storing it earlier would make Hover see every pointer as resting.
  lastCursorX = input.CursorX;
  lastCursorY = input.CursorY;
  for (Control* c : std::initializer_list<Control*>{joinButton, backButton, hostButton, prevCourt, nextCourt,
                                                      setsEdit, pointsEdit, hostList})
    if (c) c->ProcessMouse(input, hint);
  return 1;
}

void NetGame::ProcessKeys(const FrameInput& input) {
  if (MMsgBox && MMsgBox->open) {
    MMsgBox->ProcessKeys(input);
    return;
  }
  for (Control* c : std::initializer_list<Control*>{joinButton, backButton, hostButton, setsEdit, pointsEdit, hostList})
    if (c) c->ProcessKeys(input);
  // A control's key handler may already have requested another screen. Stopping here keeps the
  // same key press from acting a second time below.
  if (NextScreen != ScreenNetGame) return;  // a button already acted
  // While a number is being typed, Tab and Enter do not reach the buttons. Escape is not held back
  // and still leaves the lobby.
  bool typing = (setsEdit && setsEdit->focused) || (pointsEdit && pointsEdit->focused);
  if (input.Pressed(DIK_TAB) && !typing) {
    Button* order[3] = {joinButton, backButton, hostButton};
    int at = -1;
    for (int i = 0; i < 3; ++i)
      if (order[i] && order[i]->selected) at = i;
    for (Button* b : order)
      if (b) b->selected = 0;
    // The focus goes join, back, host and round again. With nothing focused, at is -1 and the
    // index is 0, the join button; from host, (2 + 1) % 3 is also 0.
    Button* next = order[(at + 1) % 3];
    if (next) next->selected = 1;
    PlayDialogSound();
  }
  if ((input.Pressed(DIK_RETURN) || input.Pressed(DIK_NUMPADENTER)) && !typing) {
    if (joinButton && joinButton->selected) OnJoin();
    else if (backButton && backButton->selected) OnBack();
    else if (hostButton && hostButton->selected) OnCreate();
  }
  if (input.Pressed(DIK_ESCAPE)) OnBack();
}

void NetGame::Draw(int flag) {
  if (background) background->Draw(flag);
  if (namePanel) namePanel->Draw(flag);
  for (Button* b : {joinButton, backButton, hostButton})
    if (b) b->Draw(flag);
  if (court >= 0 && court < Courts && courtPictures[court]) courtPictures[court]->Draw(flag);
  if (prevCourt) prevCourt->Draw(flag);
  if (nextCourt) nextCourt->Draw(flag);
  for (Label* l : sideCaptions)
    if (l) l->Draw(flag);
  if (setsCaption) setsCaption->Draw(flag);
  if (pointsCaption) pointsCaption->Draw(flag);
  // No range check is needed here because portraitIndex starts at 0 and Rename keeps it within the
  // array.
  if (portraits[portraitIndex]) portraits[portraitIndex]->Draw(flag);
  if (playerName) playerName->Draw(flag);
  if (setsEdit) setsEdit->Draw(flag);
  if (pointsEdit) pointsEdit->Draw(flag);
  if (hostList) hostList->Draw(flag);
  // Drawn last so that an open message box lies over the controls.
  if (MMsgBox) MMsgBox->Draw(flag);
}

// May run repeatedly, since every pointer is nulled after its delete. The hooks and MNetGame are
// cleared only if they belong to this object, so destroying another instance does not disconnect
// the current lobby.
void NetGame::Release() {
  if (MNetGame == this) {
    NetHostListHook = nullptr;
    NetJoinedHook = nullptr;
  }
  auto drop = [](auto*& p) {
    delete p;
    p = nullptr;
  };
  drop(background);
  drop(namePanel);
  drop(sideCaptions[0]);
  drop(sideCaptions[1]);
  drop(setsCaption);
  drop(pointsCaption);
  drop(setsEdit);
  drop(pointsEdit);
  drop(playerName);
  drop(joinButton);
  drop(backButton);
  drop(hostButton);
  for (Picture*& p : courtPictures) drop(p);
  drop(prevCourt);
  drop(nextCourt);
  drop(hostList);
  for (Picture*& p : portraits) drop(p);
  hosts.clear();
  if (MNetGame == this) MNetGame = nullptr;
}

// Handles the lobby and its two waiting states; other screens are left untouched. Returning to the
// lobby sets both CurrentScreen and NextScreen, so no screen change stays pending.
void NetLobbyFrame(int currentScreen, const FrameInput& input) {
  switch (currentScreen) {
    case ScreenNetGame:
      NetSessionStep();
      return;
    case ScreenNetHost:
      if (input.Pressed(DIK_ESCAPE)) {
        CurrentScreen = NextScreen = ScreenNetGame;
        EndServer();
        InitUdpClient();
        return;
      }
      if (!NetSessionStep()) {  // the host's session ended: back to the lobby with a client
        CurrentScreen = NextScreen = ScreenNetGame;
        InitUdpClient();
      }
      return;
    case ScreenNetJoin:
      // Escape and a refused join take the same way back, but only the refusal is logged. The
      // client is ended and started anew before the lobby resumes.
      if (input.Pressed(DIK_ESCAPE) || NetJoinFailed()) {
        if (!input.Pressed(DIK_ESCAPE)) NetLog.Line("The chosen host did not accept the join");
        CurrentScreen = NextScreen = ScreenNetGame;
        EndClient();
        InitUdpClient();
        return;
      }
      // The request is sent again on each frame spent waiting. The wait ends through
      // SessionJoined, which requests the match screen, or through the branch above.
      SendJoinRequest();
      return;
    default:
      return;
  }
}
