// The mouse pointer and the tooltip. Controls under the pointer offer their hint text every
// frame; once the pointer has rested 0.2 s the text is shown in a panel beside it, kept
// inside the screen's right and bottom edges.
#pragma once
#include "app/FloatRect.h"
#include "app/String260.h"
#include "app/Timer.h"
#include "gui/HintProperty.h"
#include "gui/Picture.h"
#include "gui/TextWriter.h"

class Hint {
 public:
  static constexpr float kRestSeconds = 0.2f;

  Hint() = default;
  virtual ~Hint() { Release(); }
  Hint(const Hint&) = delete;
  Hint& operator=(const Hint&) = delete;

  virtual bool Create(const HintProperty& property);
  virtual void Release();
  virtual void Draw(int flag);
  virtual void SetText(const char* text);
  virtual void SetPosition(float x, float y);

  // Whether the last Draw showed the tooltip, and where.
  bool TooltipShown() const { return tooltipDrawn_; }
  const FloatRect& TooltipBox() const { return shownBox_; }
  const char* Text() const { return text_.GetText(); }
  int FontSize() const { return fontSize_; }
  Timer& RestTimer() { return restTimer_; }

  int shown = 0;
  Picture* pointer = nullptr;
  Picture* panel = nullptr;
  Picture* halo = nullptr;

 private:
  void DeleteParts();
  FloatRect box_;
  FloatRect shownBox_;
  Timer restTimer_;
  int resting_ = 0;
  int offered_ = 0;
  float restTime_ = 0;
  int fontSize_ = 0;
  FloatRect pointerRect_;
  String260 text_;
  int screenW_ = 0, screenH_ = 0;
  float lastX_ = 0, lastY_ = 0;
  TextWriter* writer_ = nullptr;
  DWORD textColor_ = 0xFFFFFFFF;
  bool tooltipDrawn_ = false;
};
