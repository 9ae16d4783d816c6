// A label with normal, pressed and hover faces. It shows the hover face and the enabled
// colour while the pointer is over it, the pressed face while the left button is down on
// it, and once a mouse press has armed it, Enter presses it too.
#pragma once
#include "app/FrameInput.h"
#include "gui/ButtonProperty.h"
#include "gui/Label.h"
#include "gui/Picture.h"

class Button : public Label {
 public:
  Button() = default;
  ~Button() override { Release(); }

  bool Create(const LabelProperty& property) override;
  virtual bool Create(const ButtonProperty& property);
  int Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Move(float dx, float dy) override;
  void SetPosition(float x, float y) override;
  void SetRect(const FloatRect& rect) override;
  void SetAlpha(float alpha) override;
  void Release() override;

  int armed = 0;
  Picture* normalFace = nullptr;
  Picture* pressedFace = nullptr;
  Picture* hoverFace = nullptr;

 private:
  void DeleteFaces();
  int captionInOwnRect_ = 1;
  FloatRect textRect_;
};
