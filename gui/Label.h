// A caption drawn in the selected, enabled or disabled colour of the control's state.
#pragma once
#include "gui/Control.h"
#include "gui/Font.h"
#include "gui/LabelProperty.h"

class Label : public Control {
 public:
  Label() = default;
  ~Label() override { Release(); }

  virtual bool Create(const LabelProperty& property);
  int Draw(int flag) override;
  void Move(float dx, float dy) override;
  void SetPosition(float x, float y) override;
  void SetRect(const FloatRect& rect) override;
  void SetAlpha(float alpha) override;
  void Release() override;

  // The colour Draw uses in the current state.
  DWORD CurrentColor() const;
  Font& GetFont() { return font_; }

  String260 caption;
  DWORD enabledColor = 0xFFFFFFFF;
  DWORD disabledColor = 0xFFFFFFFF;
  DWORD selectedColor = 0xFFFFFFFF;
  unsigned alignment = 5;

 protected:
  IDirect3DDevice8* device_ = nullptr;
  Font font_;
};
