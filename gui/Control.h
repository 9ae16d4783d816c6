// The base of every control: rectangle, visibility, enabled and selected states, the tooltip
// text and seven event callbacks, and the operations screens call every frame.
#pragma once
#include "app/FrameInput.h"
#include "app/FloatRect.h"
#include "app/String260.h"
#include "gui/ControlCallbacks.h"
#include "gui/ControlProperty.h"

class Hint;

// The mouse lists are one byte per button (byte 0 the left one); bit 7 marks the event.
inline bool LeftButton(const unsigned char* list) { return list && (list[0] & 0x80) != 0; }

class Control {
 public:
  Control() = default;
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Each control's Create takes its own property class; the base has none.
  virtual int Draw(int flag) = 0;
  // The frame's mouse lists (pressed, held, repeat, click, double click), pointer and wheel.
  // Returns 1 when this control gave its hint text to the hint this frame.
  virtual int ProcessMouse(const FrameInput& input, Hint* hint);
  // The frame's key lists (pressed, held, repeat, released), each read up to
  // FrameInput::KeyListLength or a zero.
  virtual void ProcessKeys(const FrameInput& input);
  virtual void SetCallback(CreateCallback callback, int event);
  virtual void SetCallback(DrawCallback callback, int event);
  virtual void SetCallback(MouseCallback callback, int event);
  virtual void Move(float dx, float dy) = 0;
  virtual void SetPosition(float x, float y) = 0;
  virtual void GetRect(FloatRect* out);
  virtual void SetRect(const FloatRect& rect) = 0;
  virtual void SetAlpha(float alpha) = 0;
  virtual void Release() = 0;

  CreateCallback OnCreate = nullptr;
  DrawCallback OnDraw = nullptr;
  MouseCallback OnMouseOver = nullptr;
  MouseCallback OnHold = nullptr;
  MouseCallback OnClick = nullptr;
  MouseCallback OnDoubleClick = nullptr;
  FloatRect rect;
  MouseCallback OnPress = nullptr;
  int visible = 1;
  int enabled = 1;
  int selected = 0;
  int hasHint = 0;
  String260 HintText;

 protected:
  // The shared mouse rules of pictures and labels.
  int BaseProcessMouse(const FrameInput& input, Hint* hint);
  bool Inside(float x, float y) const {
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
  }
  // Gives the hint text to the hint when this control offers one; true when it did.
  bool OfferHint(Hint* hint);
  // Copies the callbacks of a property (events from..6).
  void TakeCallbacks(const ControlProperty& p, int fromEvent);
  void ClearCallbacks();
  void FireCreate() {
    if (OnCreate) OnCreate(this);
  }
  int FireDraw() { return OnDraw ? OnDraw(this) : 0; }
};
