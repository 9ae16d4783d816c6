// The options screen: the display mode from the renderer's list, the six game options, the two
// sound groups and three sliders (game-sound and other-sound volume, illumination). The
// sound globals follow the sliders at once; OK stores everything and returns to the main
// menu, Apply stores it and asks the frame loop to rebuild the device in the new mode.
#pragma once
#include "app/FrameInput.h"
#include "gui/Screen.h"

class Picture;
class Label;
class Button;
class CheckBox;
class ScrollBar;
class ListBox;
class Control;

class OptionsMenu : public Screen {
 public:
  OptionsMenu() = default;
  ~OptionsMenu() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Writes the screen into the settings record (and the sound globals) and saves it.
  void Save();
  static void OnApply(Control* control, float x, float y);
  static void OnOk(Control* control, float x, float y);
  static void OnHover(Control* control, float x, float y);

  // A stored value -5000..+5000 as the slider shows it, and back.
  static float SliderOf(int stored) { return static_cast<float>(stored + 5000); }
  static int StoredOf(float slider) { return static_cast<int>(slider) - 5000; }

  ListBox* modes = nullptr;
  CheckBox* options[6] = {};
  CheckBox* gameSound = nullptr;
  CheckBox* otherSound = nullptr;
  ScrollBar* gameSlider = nullptr;
  ScrollBar* otherSlider = nullptr;
  ScrollBar* lightSlider = nullptr;
  Button* ok = nullptr;
  Button* apply = nullptr;
  Label* optionLabels[6] = {};
  Label* gameLabel = nullptr;
  Label* otherLabel = nullptr;
  Picture* halo = nullptr;
  bool haloShown = false;

 private:
  Picture* background = nullptr;
  Button* namePanel = nullptr;
  Label* headings[3] = {};
  Label* lightLabel = nullptr;
  unsigned optionEnable_ = 0xFFFFFFFF, optionDisable_ = 0xFFFFFFFF;
  unsigned gameEnable_ = 0xFFFFFFFF, gameDisable_ = 0xFFFFFFFF;
  unsigned otherEnable_ = 0xFFFFFFFF, otherDisable_ = 0xFFFFFFFF;
};

extern OptionsMenu* MOptions;
