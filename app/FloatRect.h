// A rectangle of floats in the 1024 x 768 design space (or in screen pixels once scaled).
// Every setter keeps left <= right, top <= bottom, width = right - left, height = bottom - top.
#pragma once

class FloatRect {
 public:
  float left, top, right, bottom, width, height;

  FloatRect();
  FloatRect& Set(float x1, float y1, float x2, float y2);
  FloatRect& Assign(const FloatRect& other);
  // A copy moved by the origin rectangle's left and top.
  FloatRect OffsetByOrigin(const FloatRect& origin) const;
  // A copy with left/right times sx and top/bottom times sy.
  FloatRect Scale(float sx, float sy) const;
  FloatRect Offset(float dx, float dy) const;
};

static_assert(sizeof(FloatRect) == 24, "six floats");
