// The yes/no question. The global flavour (the shell's MYesNo and the match's continue
// question) reports through YesNoAnswer and YesNoOpen; the NewChamp flavour of the
// championship screens reports to its owner through NewChampAnswer.
#pragma once
#include "app/FrameInput.h"
#include "app/String260.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Picture.h"

extern int YesNoAnswer;  // 1 Yes, 2 No: the focused or chosen answer
extern int YesNoOpen;    // 1 while a global-flavour question is unanswered

class YesNo {
 public:
  YesNo() = default;
  ~YesNo() { Release(); }
  YesNo(const YesNo&) = delete;
  YesNo& operator=(const YesNo&) = delete;

  bool Create();
  bool CreateNewChamp();
  void Show(String260 question);
  void Draw(int flag);
  int ProcessMouse(const FrameInput& input, Hint* hint);
  void ProcessKeys(const FrameInput& input);
  int ProcessMouseNewChamp(const FrameInput& input, Hint* hint);
  void ProcessKeysNewChamp(const FrameInput& input);
  void Release();

  static void OnYes(Control* control, float x, float y);
  static void OnNo(Control* control, float x, float y);
  static void OnHoverYes(Control* control, float x, float y);
  static void OnHoverNo(Control* control, float x, float y);
  static void OnYesNewChamp(Control* control, float x, float y);
  static void OnNoNewChamp(Control* control, float x, float y);
  static void OnHoverNewChamp(Control* control, float x, float y);

  // The NewChamp owner's handler: called with the dialog and 1 (Yes) or 0 (No) after the
  // dialog closed; it sets the asking screen's confirmation field.
  static void (*NewChampAnswer)(YesNo* dialog, int answer);

  Picture* background = nullptr;
  Label* question = nullptr;
  Button* yes = nullptr;
  Button* no = nullptr;
  int open = 0;

 private:
  bool Build(const char* labelSection, float labelScale, const char* yesSection, const char* noSection,
             float buttonScale, bool newChamp);
  static void AnswerNewChamp(int answer);
  static YesNo* active_;
  static float lastHoverX_, lastHoverY_;
};
