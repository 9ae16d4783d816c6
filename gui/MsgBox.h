// The message box: a text over one of three backgrounds, closed with OK, Enter or Space.
#pragma once
#include "app/FrameInput.h"
#include "app/String260.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/ModalDialog.h"
#include "gui/Picture.h"

// The kind of background shown last: 0 plain, 1 the referee, 2 the career intro.
extern int MsgBoxKind;

class MsgBox : public ModalDialog {
 public:
  MsgBox() = default;
  ~MsgBox() override { Release(); }

  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // '*' in the text becomes a line break.
  void Show(String260 text, int kind);
  static void OnOk(Control* control, float x, float y);

  Picture* backgrounds[3] = {nullptr, nullptr, nullptr};
  Label* text = nullptr;
  Button* ok = nullptr;
  int open = 0;

 private:
  static MsgBox* active_;
};
