// A box picture, a check-mark picture and a caption; a press on the check mark toggles it.
#pragma once
#include "app/FrameInput.h"
#include "gui/CheckBoxProperty.h"
#include "gui/Control.h"
#include "gui/Label.h"
#include "gui/Picture.h"

class CheckBox : public Control {
 public:
  CheckBox() = default;
  ~CheckBox() override { Release(); }

  virtual bool Create(const CheckBoxProperty& property);
  int Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void Move(float dx, float dy) override;
  void SetPosition(float x, float y) override;
  void SetRect(const FloatRect& rect) override;
  void SetAlpha(float alpha) override;
  void Release() override;

  int checked = 0;
  Picture* box = nullptr;
  Picture* checkMark = nullptr;
  Label* captionLabel = nullptr;

 private:
  void DeleteParts();
  FloatRect checkRect_;
  FloatRect captionRect_;
};
