/*
 * Builds a question from a picture, a label and two buttons and turns mouse and key input into an
 * answer. The button callbacks are static and receive only a control, so the input methods point
 * active_ at their dialog around the calls and clear it afterwards. In the global flavour the
 * callbacks write YesNoAnswer and YesNoOpen, which ProcessMouse copies back into the dialog. The
 * other flavour closes the dialog itself and then calls NewChampAnswer. All dialogs share the
 * answer, the active pointer and the last hover position.
 */
#include "gui/YesNo.h"

#include "app/Globals.h"
#include "gui/DialogBuilder.h"
#include "gui/DialogSound.h"

int YesNoAnswer = 2;
int YesNoOpen = 0;
void (*YesNo::NewChampAnswer)(YesNo*, int) = nullptr;
YesNo* YesNo::active_ = nullptr;
float YesNo::lastHoverX_ = -1;
float YesNo::lastHoverY_ = -1;

bool YesNo::Build(const char* labelSection, float labelScale, const char* yesSection, const char* noSection,
                  float buttonScale, bool newChamp) {
  // Starting from nothing lets a dialog be built again. If a later step fails, the controls made
  // so far stay until the next Build or Release, and the rest remain null, which the other methods
  // test for.
  Release();
  IDirect3DDevice8* device = DialogDevice();
  if (!device) return false;
  background = MakeDialogPicture(device, "yes_no001.tga", DesignRect(271, 265, 751, 493));
  if (!background) return false;
  question = MakeDialogLabel(device, labelSection, labelScale, DesignRect(271, 323, 751, 376), 5);
  if (!question) return false;
  // The flavour is fixed only by these callbacks. A dialog from CreateNewChamp must get its input
  // through the NewChamp methods: ProcessMouse would copy YesNoOpen, still 1, over the open that
  // AnswerNewChamp had cleared.
  yes = MakeDialogButton(device, yesSection, buttonScale, DesignRect(344, 416, 480, 459),
                         newChamp ? &YesNo::OnYesNewChamp : &YesNo::OnYes,
                         newChamp ? &YesNo::OnHoverNewChamp : &YesNo::OnHoverYes);
  if (!yes) return false;
  no = MakeDialogButton(device, noSection, buttonScale, DesignRect(543, 416, 678, 459),
                        newChamp ? &YesNo::OnNoNewChamp : &YesNo::OnNo,
                        newChamp ? &YesNo::OnHoverNewChamp : &YesNo::OnHoverNo);
  if (!no) return false;
  open = 0;
  return true;
}

bool YesNo::Create() {
  return Build("Interface.YesNo.Label", ScaleX, "Interface.YesNo.ButtonYes", "Interface.YesNo.ButtonNo", ScaleY,
               false);
}

bool YesNo::CreateNewChamp() {
  return Build("Interface.Championship.NewChamp.Label", ScaleX, "Interface.Championship.NewChamp.ButtonYes",
               "Interface.Championship.NewChamp.ButtonNo", ScaleX, true);
}

void YesNo::Show(String260 text) {
  if (question) question->caption = text;
  open = 1;
  // No starts out selected, so confirming at once answers No.
  if (yes) yes->selected = 0;
  if (no) no->selected = 1;
  YesNoAnswer = 2;
}

void YesNo::Draw(int) {
  if (!open) return;
  if (background) background->Draw(1);
  if (question) question->Draw(1);
  if (yes) yes->Draw(1);
  if (no) no->Draw(1);
}

int YesNo::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (!open) return 1;
  // The callbacks can only lower this flag, so it is raised before them and copied into open after
  // them.
  YesNoOpen = 1;
  active_ = this;
  if (yes) yes->ProcessMouse(input, hint);
  if (no) no->ProcessMouse(input, hint);
  active_ = nullptr;
  open = YesNoOpen;
  // Any answer but 1 counts as No, which leaves exactly one button selected.
  if (yes) yes->selected = YesNoAnswer == 1;
  if (no) no->selected = YesNoAnswer != 1;
  return 1;
}

void YesNo::OnYes(Control*, float, float) {
  PlayDialogSound();
  YesNoAnswer = 1;
  YesNoOpen = 0;
}

void YesNo::OnNo(Control*, float, float) {
  PlayDialogSound();
  if (active_ && active_->no) active_->no->selected = 1;
  YesNoAnswer = 2;
  YesNoOpen = 0;
}

namespace {
// Only a pointer that moved since the last hover sets the answer, so a mouse resting on Yes does
// not undo a change to No made by key. The sound is kept for a button that was not yet selected.
void Hover(Control* control, float x, float y, float* lastX, float* lastY, int answer) {
  if (x != *lastX || y != *lastY) {
    if (!control->selected) PlayDialogSound();
    YesNoAnswer = answer;
  } else {
    control->enabled = 0;
  }
  *lastX = x;
  *lastY = y;
}
}  // namespace

void YesNo::OnHoverYes(Control* control, float x, float y) { Hover(control, x, y, &lastHoverX_, &lastHoverY_, 1); }

void YesNo::OnHoverNo(Control* control, float x, float y) { Hover(control, x, y, &lastHoverX_, &lastHoverY_, 2); }

void YesNo::ProcessKeys(const FrameInput& input) {
  const unsigned char* pressed = input.KeyEvents2;
  const int length = FrameInput::KeyListLength;
  if (!open || !yes || !no) return;
  // Toggling comes before confirming: if both kinds of key are in the same list, the new choice is
  // the one confirmed.
  if (KeyListHas(pressed, length, {15, 203, 205})) {
    yes->selected = !yes->selected;
    no->selected = !no->selected;
    YesNoAnswer = yes->selected ? 1 : 2;
    PlayDialogSound();
  }
  if (KeyListHas(pressed, length, {28, 156, 57})) {
    open = 0;
    if (yes->selected) {
      PlayDialogSound();
      YesNoAnswer = 1;
      YesNoOpen = 0;
    } else {
      // OnNo reaches the button through active_, which is null outside the input methods.
      active_ = this;
      OnNo(no, 0, 0);
      active_ = nullptr;
    }
  } else if (KeyListHas(pressed, length, {1})) {
    PlayDialogSound();
    yes->selected = 0;
    no->selected = 1;
    YesNoAnswer = 2;
    YesNoOpen = 0;
    open = 0;
  }
}

void YesNo::AnswerNewChamp(int answer) {
  PlayDialogSound();
  YesNo* dialog = active_;
  // The dialog closes before the handler runs, so a handler that calls Show again is not undone
  // here.
  if (dialog) dialog->open = 0;
  if (NewChampAnswer) NewChampAnswer(dialog, answer);
}

void YesNo::OnYesNewChamp(Control*, float, float) { AnswerNewChamp(1); }

void YesNo::OnNoNewChamp(Control*, float, float) { AnswerNewChamp(0); }

void YesNo::OnHoverNewChamp(Control* control, float x, float y) {
  if (x != lastHoverX_ || y != lastHoverY_) {
    if (!control->selected) PlayDialogSound();
    // This flavour keeps its focus in the buttons alone: YesNoAnswer is not touched, and the
    // confirm key later reads yes->selected.
    if (active_ && active_->yes && active_->no) {
      active_->yes->selected = control == active_->yes;
      active_->no->selected = control == active_->no;
    } else {
      control->selected = 1;
    }
  } else {
    control->enabled = 0;
  }
  lastHoverX_ = x;
  lastHoverY_ = y;
}

int YesNo::ProcessMouseNewChamp(const FrameInput& input, Hint* hint) {
  active_ = this;
  if (yes) yes->ProcessMouse(input, hint);
  if (no) no->ProcessMouse(input, hint);
  active_ = nullptr;
  return 1;
}

void YesNo::ProcessKeysNewChamp(const FrameInput& input) {
  const unsigned char* pressed = input.KeyEvents2;
  const int length = FrameInput::KeyListLength;
  if (!open || !yes || !no) return;
  if (KeyListHas(pressed, length, {15, 203, 205})) {
    yes->selected = !yes->selected;
    no->selected = !no->selected;
    PlayDialogSound();
  }
  // AnswerNewChamp finds the dialog to close and to hand to the owner through this pointer.
  active_ = this;
  if (KeyListHas(pressed, length, {28, 156, 57})) {
    open = 0;
    AnswerNewChamp(yes->selected ? 1 : 0);
  } else if (KeyListHas(pressed, length, {1})) {
    open = 0;
    AnswerNewChamp(0);
  }
  active_ = nullptr;
}

void YesNo::Release() {
  delete background;
  background = nullptr;
  delete question;
  question = nullptr;
  delete yes;
  yes = nullptr;
  delete no;
  no = nullptr;
  open = 0;
}
