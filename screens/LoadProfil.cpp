/*
 * Keeps a list of profile files in step with a vector of their file names, and turns the chosen
 * row into a profile that is entered or deleted. Relist fills both, ShowSelected shows the
 * selected row, and ReadChosen copies its record into pending_, where it waits while questions are
 * asked. The buttons only start an action. DialogTakesInput finishes it on a later call, steered
 * by askingDelete_, askingPassword_ and deletePending_. Both input steps must call it before
 * touching the list or buttons. Leaving the screen means setting NextScreen, which the interface
 * manager takes up on its next frame.
 */
#include "screens/LoadProfil.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/InputBox.h"
#include "gui/Label.h"
#include "gui/ListBox.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "gui/YesNo.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "platform/win32/Kernel.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"
#include "screens/Profiles.h"
#include "screens/RingMenu.h"
#include "screens/StartMenu.h"

#include <strings.h>

#include <cstdio>

// Indexed by rank minus one, so rank 3 reads Rangi[2]; LoadProfil::Create fills it from the menu
// strings.
String260 Rangi[4];
LoadProfil* MLoadProfil = nullptr;

namespace {

const char* kSection = "Interface.LoadProfil";

String260 Caption(const char* section) {
  char text[260] = "";
  GetMenuString(section, "Caption", text);
  return StarsToLineBreaks(String260(text));
}

// The button callbacks receive a control and a position but no screen, so these functions reach
// the screen through MLoadProfil and do nothing while it is null.
void OnLoadClick(Control*, float, float) { if (MLoadProfil) MLoadProfil->OnLoad(); }
void OnBackClick(Control*, float, float) { if (MLoadProfil) MLoadProfil->OnBack(); }
void OnDeleteClick(Control*, float, float) { if (MLoadProfil) MLoadProfil->OnDelete(); }

// The last pointer position, shared by the three buttons so that passing from one to another
// counts as movement. Starting at -1 makes the first hover inside the window count as movement
// too.
float g_lastX = -1, g_lastY = -1;
void OnHover(Control* control, float x, float y) {
  if (!MLoadProfil) return;
  Button* group[3] = {MLoadProfil->load, MLoadProfil->back, MLoadProfil->remove};
  HoverFocus(control, group, 3, x, y, &g_lastX, &g_lastY);
}

}  // namespace

// Builds the controls from design coordinates and menu strings. It releases the old ones first, so
// it can be called again. A false return may leave some controls built; they stay in the members,
// where Release or the destructor frees them. The list starts without rows, which Relist adds.
bool LoadProfil::Create() {
  Release();
  std::string s = kSection;
  background = MakeBackground("load_profil001.jpg");
  namePanel = MakeNamePanel((s + ".NamePanel").c_str(), FloatRect().Set(301, 44, 726, 109));
  Lab1 = MakeLabel((s + ".Lab1").c_str(), FloatRect().Set(150, 448, 389, 487));
  Lab2 = MakeLabel((s + ".Lab2").c_str(), FloatRect().Set(150, 525, 389, 563));
  if (!background || !namePanel || !Lab1 || !Lab2) return false;
  Lab1->caption = String260("");
  Lab2->caption = String260("");
  for (int i = 0; i < 7; ++i) {
    char file[64];
    // File numbers start at 1 and the array at 0: portraits[0] is we001.jpg and portraits[6] is
    // we007.jpg.
    std::snprintf(file, sizeof file, "we\\we00%d.jpg", i + 1);
    portraits[i] = MakePicture(file, FloatRect().Set(164, 192, 373, 398), false);
    if (!portraits[i]) return false;
  }
  const std::string list = s + ".ListBoxProperty";
  ListBoxProperty p;
  p.device = Renderer ? Renderer->GetDevice() : nullptr;
  p.rect = FloatRect().Set(622, 175, 888, 592).Scale(ScaleX, ScaleY);
  p.textArea = FloatRect().Set(7, 20, 259, 410).Scale(ScaleX, ScaleY);
  p.hasHighlight = 1;
  p.highlightFile = InterfaceFolder.Concat("sel001.tga");
  p.highlightAlphaTexture = 1;
  p.highlightRect = FloatRect().Set(1, -5, 265, 55).Scale(ScaleX, ScaleY);
  p.hasScrollBar = 1;
  p.scrollBar.rect = FloatRect().Set(268, 59, 299, 358).Scale(ScaleX, ScaleY);
  p.scrollBar.thumbRect = FloatRect().Set(0, 0, 30, 30).Scale(ScaleX, ScaleY);
  p.scrollBar.trackRect = FloatRect().Set(268, 20, 299, 280).Scale(ScaleX, ScaleY);
  p.scrollBar.thumbFile = InterfaceFolder.Concat("Slay001.tga");
  p.scrollBar.thumbAlphaTexture = 1;
  p.iconsShown = 1;
  GetMenuString(list.c_str(), "FontName", p.rowFont.face.GetText());
  int size = 0;
  GetMenuInt(list.c_str(), "FontSize", &size);
  p.rowFont.size = static_cast<int>(size * ScaleX);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor(list.c_str(), "Color", &color);
  p.textColor = p.markedColor = color;
  char hint[260] = "";
  if (GetMenuString(list.c_str(), "HintText", hint)) {
    p.hasHint = 1;
    p.HintText = String260(hint);
  }
  p.leftMargin = 30 * ScaleX;
  List = new ListBox;
  if (!List->Create(p)) return false;
  // The order of these icons matters: Relist passes rank minus one as the icon index, so
  // rang001.tga has to be added first.
  for (int r = 1; r <= 4; ++r) {
    char file[32];
    std::snprintf(file, sizeof file, "rang00%d.tga", r);
    List->AddItemIcon(InterfaceFolder.Concat(file));
  }
  // The lock is the first icon of the second set, hence the 0 that Relist passes for a profile
  // with a password and the -1 for one without.
  List->AddItemIcon2(InterfaceFolder.Concat("lock001.tga"));
  List->active = 1;
  load = MakeOkButton((s + ".Buttons.Property").c_str(), (s + ".Buttons.But1").c_str());
  back = MakeBackButton((s + ".Buttons.Property").c_str(), (s + ".Buttons.But2").c_str());
  remove = MakeMenuButton((s + ".BDelete").c_str(), (s + ".BDelete").c_str(), FloatRect().Set(383, 663, 642, 718),
                          OnDeleteClick, true);
  if (!load || !back || !remove) return false;
  // MakeOkButton and MakeBackButton leave OnClick null, so it is set here; the delete button
  // already got its callback when it was made.
  load->OnClick = OnLoadClick;
  back->OnClick = OnBackClick;
  load->OnMouseOver = back->OnMouseOver = remove->OnMouseOver = OnHover;
  // Load starts with the focus, so Enter loads the chosen row and the first Tab moves to Back.
  load->selected = 1;
  for (int r = 0; r < 4; ++r) {
    char key[16], text[260] = "";
    std::snprintf(key, sizeof key, "Rang%d", r + 1);
    GetMenuString((s + ".Rangs").c_str(), key, text);
    Rangi[r] = String260(text);
  }
  ShowSelected();
  return true;
}

// Clears and refills the rows together with rowFiles_, because the other methods use one index for
// both. The returned count includes files that get no row, either because their listed name is
// empty or because the list is full. Zero therefore means that UserFiles returned nothing, not
// merely that the list is empty.
int LoadProfil::Relist() {
  if (Utility) Utility->Checkpoint("List->Clear()");
  if (List) List->Clear();
  rowFiles_.clear();
  int count = 0;
  if (Utility) Utility->Checkpoint("FindFirstFile");
  for (const std::string& file : UserFiles()) {
    ++count;
    std::string name = ListedName(file);
    if (name.empty()) continue;
    if (Utility) Utility->Checkpoint("p.LoadFromFile(s1)");
    PlayerInfo p;
    // Only "<name>.dat" is a profile; any other file lists with an empty record's values.
    if (EndsWithDat(file)) p.LoadFromFile(name.c_str());
    if (Utility) Utility->Checkpoint("List->AddItems(s1,k1,k2)");
    // The file name is stored only when its row is added. Storing it for a row that did not fit
    // would break the shared index.
    if (List && List->rowCount < ListBox::kMaxRows) {
      List->AddItem(ClampField(p.Rang, 1, 4) - 1, String260(name.c_str()), p.UsePassword ? 0 : -1);
      rowFiles_.push_back(file);
    }
  }
  if (Utility) Utility->Checkpoint("Repaint()");
  if (List) List->selectedRow = List->rowCount > 0 ? 0 : -1;
  ShowSelected();
  return count;
}

// Blanks the labels and portrait before checking the selection, so an empty list or an invalid row
// leaves nothing of the previous profile on display. The record is read from its file again, since
// the rows hold just the name and icons.
void LoadProfil::ShowSelected() {
  portraitShown = 0;
  if (Lab1) Lab1->caption = String260("");
  if (Lab2) Lab2->caption = String260("");
  if (!List || List->selectedRow < 0 || List->selectedRow >= List->rowCount) return;
  const char* name = List->rows[List->selectedRow].GetText();
  if (!name[0]) return;
  if (Lab1) Lab1->caption = String260(name);
  PlayerInfo p;
  if (EndsWithDat(rowFiles_[List->selectedRow])) p.LoadFromFile(name);
  if (Lab2) Lab2->caption = Rangi[ClampField(p.Rang, 1, 4) - 1];
  // Picture counts from 0 while portraitShown counts from 1, keeping 0 for no portrait. Picture 6
  // gives 7, and Draw then uses portraits[6].
  portraitShown = ClampField(p.Picture, 0, 6) + 1;
}

void LoadProfil::ShowMessage(const char* key) {
  if (MMsgBox) MMsgBox->Show(Caption(key), 0);
}

// Empties pending_ and pendingFile_ first and sets pendingFile_ only after a successful read. A
// failed read therefore leaves no file name behind for DeleteProfil to act on.
bool LoadProfil::ReadChosen() {
  if (!List || List->selectedRow < 0 || List->selectedRow >= List->rowCount) return false;
  const std::string& file = rowFiles_[List->selectedRow];
  std::string name = ListedName(file);
  pending_ = PlayerInfo();
  pendingFile_.clear();
  // The row's own file must be the profile "<name>.dat" and readable.
  if (!EndsWithDat(file) || !ProfileFileExists(name.c_str()) || !pending_.LoadFromFile(name.c_str())) {
    ShowMessage("Interface.MsgBox.Unreadable");
    return false;
  }
  pendingFile_ = file;
  return true;
}

void LoadProfil::OnLoad() {
  PlayClickSound();
  // Clears any deletion in progress, so that a correct password given after this click enters the
  // profile.
  deletePending_ = 0;
  if (!ReadChosen()) return;
  if (pending_.UsePassword) {
    askingPassword_ = 1;
    if (MInputBox) MInputBox->Show(Caption("Interface.InputBox.Msg1"));
    return;
  }
  EnterProfile(pending_);
}

void LoadProfil::OnBack() {
  PlayClickSound();
  NextScreen = ScreenStartMenu;
}

// Only asks the question. The row is read, and its password requested, in DialogTakesInput once
// the answer is yes.
void LoadProfil::OnDelete() {
  PlayClickSound();
  if (!List || List->selectedRow < 0) return;
  askingDelete_ = 1;
  if (MYesNo) MYesNo->Show(Caption("Interface.YesNo.Msg2"));
}

// Relies on ReadChosen having filled pending_ and pendingFile_; with an empty file name nothing is
// deleted and the failure message appears. The list is rebuilt in either case. When no files
// remain, the start menu is rebuilt and becomes the next screen.
void LoadProfil::DeleteProfil() {
  std::string path = "Users\\" + pendingFile_;
  bool deleted = !pendingFile_.empty() && DeleteFile(path.c_str());
  ShowMessage(deleted ? "Interface.MsgBox.Msg13" : "Interface.MsgBox.NotDeleted");
  // The current profile may be the one deleted: it must not write its file back.
  if (deleted && PlayerProfil && strcasecmp(PlayerProfil->Name, pending_.Name) == 0) *PlayerProfil = PlayerInfo();
  pendingFile_.clear();
  deletePending_ = 0;
  if (Relist() == 0) {
    NextScreen = ScreenStartMenu;
    if (MStartMenu) MStartMenu->Rebuild();
  }
}

// Returns true when a dialog used this step's input, including the step that closes it, so the
// same click or key does not also reach the screen. Deleting a profile with a password runs in
// stages: yes clears askingDelete_ and sets deletePending_ and askingPassword_, then the closed
// input box leads to the password check and to DeleteProfil. Without deletePending_ the same check
// leads to EnterProfile.
bool LoadProfil::DialogTakesInput(const FrameInput& input, Hint* hint, bool mouse) {
  if (askingDelete_) {
    if (FeedYesNo(input, hint, mouse)) return true;
    askingDelete_ = 0;
    // An answer other than 1 drops the request before pending_ is touched.
    if (YesNoAnswer == 1 && ReadChosen()) {
      if (pending_.UsePassword) {
        deletePending_ = 1;
        askingPassword_ = 1;
        if (MInputBox) MInputBox->Show(Caption("Interface.InputBox.Msg1"));
      } else {
        DeleteProfil();
      }
    }
    return true;
  }
  if (askingPassword_) {
    if (FeedInputBox(input, hint, mouse)) return true;
    askingPassword_ = 0;
    if (!pending_.CheckPassword(InputBoxText())) {
      deletePending_ = 0;
      ShowMessage("Interface.MsgBox.Msg4");
    } else if (deletePending_) {
      DeleteProfil();
    } else {
      EnterProfile(pending_);
    }
    return true;
  }
  return FeedMsgBox(input, hint, mouse);
}

int LoadProfil::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (DialogTakesInput(input, hint, true)) return 1;
  if (input.Pressed(DIK_ESCAPE)) {
    NextScreen = ScreenStartMenu;
    return 1;
  }
  // ShowSelected reads a file, so it runs only when the selected row has changed. The list gets
  // the input before the buttons, so a button callback sees the row as the list left it.
  int before = List ? List->selectedRow : -1;
  if (List) List->ProcessMouse(input, hint);
  for (Button* b : {load, back, remove})
    if (b) b->ProcessMouse(input, hint);
  if (List && List->selectedRow != before) ShowSelected();
  return 1;
}

void LoadProfil::ProcessKeys(const FrameInput& input) {
  if (DialogTakesInput(input, nullptr, false)) return;
  if (input.Pressed(DIK_ESCAPE)) {
    NextScreen = ScreenStartMenu;
    return;
  }
  int before = List ? List->selectedRow : -1;
  if (List) List->ProcessKeys(input);
  Button* group[3] = {load, back, remove};
  if (input.Pressed(DIK_TAB)) {
    // With no button focused the index is -1 and Tab goes to 0, Load; from 2, Delete, it wraps
    // around to 0.
    int at = FocusedIndex(group, 3);
    FocusOnly(group, 3, (at + 1) % 3);
    PlayMoveSound();
  }
  // Enter acts on Load or Back here; index 2 has no branch, and deletion begins in the delete
  // button's click callback.
  if (EnterPressed(input)) {
    int at = FocusedIndex(group, 3);
    if (at == 0) OnLoad();
    else if (at == 1) NextScreen = ScreenStartMenu;
  }
  if (List && List->selectedRow != before) ShowSelected();
}

void LoadProfil::Draw(int flag) {
  if (background) background->Draw(1);
  if (namePanel) namePanel->Draw(1);
  if (List) List->Draw(1);
  if (load) load->Draw(1);
  if (back) back->Draw(1);
  if (remove) remove->Draw(1);
  if (Lab1) Lab1->Draw(1);
  if (Lab2) Lab2->Draw(1);
  if (portraitShown >= 1 && portraitShown <= 7 && portraits[portraitShown - 1]) portraits[portraitShown - 1]->Draw(1);
  // The dialogs are drawn last so that they cover the controls of the screen.
  if (MInputBox) MInputBox->Draw(1);
  if (MMsgBox) MMsgBox->Draw(1);
  if (MYesNo) MYesNo->Draw(1);
}

// Sets each pointer to null after deleting it, because Create, the destructor and outside callers
// may all run this on the same object.
void LoadProfil::Release() {
  delete background;
  background = nullptr;
  delete namePanel;
  namePanel = nullptr;
  delete List;
  List = nullptr;
  for (Button** b : {&load, &back, &remove}) {
    delete *b;
    *b = nullptr;
  }
  delete Lab1;
  Lab1 = nullptr;
  delete Lab2;
  Lab2 = nullptr;
  for (Picture*& p : portraits) {
    delete p;
    p = nullptr;
  }
  portraitShown = 0;
}
