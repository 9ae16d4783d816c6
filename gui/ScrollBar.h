// A slider: a thumb along a track holding a value between a minimum and a maximum, moved by
// dragging, the wheel, optional arrow buttons and (while active) the keys.
#pragma once
#include "app/FrameInput.h"
#include "gui/Button.h"
#include "gui/Control.h"
#include "gui/Picture.h"
#include "gui/ScrollBarProperty.h"

class ScrollBar : public Control {
 public:
  ScrollBar() = default;
  ~ScrollBar() override { Release(); }

  virtual bool Create(const ScrollBarProperty& property);
  int Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Move(float dx, float dy) override;
  void SetPosition(float x, float y) override;
  void SetRect(const FloatRect& rect) override;
  void SetAlpha(float alpha) override;
  void Release() override;
  virtual void SetRange(float minimum, float maximum);

  // Clamps the value and puts the thumb where it belongs.
  void PlaceThumb();
  float Minimum() const { return minimum_; }
  float Maximum() const { return maximum_; }
  float Step() const { return step_; }
  const FloatRect& ThumbRect() const { return thumbRect_; }
  bool Dragging() const { return selected != 0; }

  float value = 0;
  int active = 0;
  Picture* track = nullptr;
  Picture* thumb = nullptr;
  Button* decrement = nullptr;
  Button* increment = nullptr;

 private:
  void DeleteParts();
  void PlaceParts();
  void ComputeStep();
  void StepBy(float steps);

  FloatRect thumbRect_, trackRect_;
  FloatRect decRel_, incRel_, thumbRel_, trackRel_;
  float maximum_ = 0, minimum_ = 0;
  float refX_ = 0, refY_ = 0;  // the point on the bar that follows the pointer while dragging
  int lastWheel_ = 0;
  bool wheelKnown_ = false;
  float grabX_ = 0, grabY_ = 0;
  int horizontal_ = 0;
  float step_ = 0;
};
