// The key bindings screen: a key or a mouse button for each of the thirteen match actions and
// the two speed sliders of the racket control. It edits a working copy in its own row order;
// Apply writes it into the profile (and saves the profile), which is what the match reads.
#pragma once
#include "app/FrameInput.h"
#include "gui/Screen.h"

class Picture;
class Label;
class Button;
class EditBox;
class ScrollBar;
class Control;

class ControlMenu : public Screen {
 public:
  static constexpr int Rows = 13;
  // The profile's KeyBindings element each screen row edits.
  static const int RowElement[Rows];
  // The defaults in screen-row order (the profile's defaults in its own order).
  static const int DefaultKeyBindings[Rows];

  ControlMenu() = default;
  ~ControlMenu() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Loads the working copy and the sliders from the profile.
  void Shaw();
  // Writes the working copy into the profile and saves it; refused (the message box shows
  // why, nothing changes) while a row is unassigned. True when applied.
  bool Apply();
  // The defaults into the working copy and both sliders (the profile waits for Apply).
  void Default();

  // Slider value 0..10000 of a speed factor 0.5..2.0, and back (in float, so a round trip
  // keeps its value).
  static int SliderFromFactor(float factor);
  static float FactorFromSlider(float value);
  // The binding a frame's input gives a focused row: the first pressed key unless a reserved
  // one (F1-F4, grave, Enter, keypad minus and plus) is pressed too; then mouse button 0
  // (240) unless `ignoreLeftPress`, then mouse button 1 (241), a later rule winning. -1: none.
  static int CaptureCode(const FrameInput& input, bool ignoreLeftPress);
  // After row `row` took its code, every other row holding it becomes unassigned (255).
  static void RemoveDuplicates(int* bindings, int row);

  static void OnApply(Control* control, float x, float y);
  static void OnBack(Control* control, float x, float y);
  static void OnDefault(Control* control, float x, float y);
  static void OnHover(Control* control, float x, float y);

  int CurrentKeyBindings[Rows] = {0x20, 0x1E, 0x1F, 0x11, 0x02, 0x03, 0x04, 0x05, 0x06, 0x39, 0x1D, 0xF1, 0xF0};
  EditBox* keyFields[Rows] = {};
  ScrollBar* mouseRate = nullptr;
  ScrollBar* keyRate = nullptr;
  Button* apply = nullptr;
  Button* back = nullptr;
  Button* defaults = nullptr;

 private:
  int FocusedRow() const;

  Picture* background = nullptr;
  Label* namePanel = nullptr;
  Label* headings[5] = {};
  Label* labels[Rows] = {};
  char bindingsMessage_[260] = "";
  // The click that focused a field this frame is not a binding.
  bool ignoreLeftPress_ = false;
};

extern ControlMenu* MControl;
