/*
 * Keeps a rectangle's edges sorted and its size in step by sending each change through Set, the
 * one place that computes width and height.
 */
#include "app/FloatRect.h"

FloatRect::FloatRect() : left(0), top(0), right(0), bottom(0), width(0), height(0) {}

FloatRect& FloatRect::Set(float x1, float y1, float x2, float y2) {
  left = x1 < x2 ? x1 : x2;
  right = x1 < x2 ? x2 : x1;
  top = y1 < y2 ? y1 : y2;
  bottom = y1 < y2 ? y2 : y1;
  width = right - left;
  height = bottom - top;
  return *this;
}

FloatRect& FloatRect::Assign(const FloatRect& other) {
  return Set(other.left, other.top, other.right, other.bottom);
}

FloatRect FloatRect::OffsetByOrigin(const FloatRect& origin) const { return Offset(origin.left, origin.top); }

FloatRect FloatRect::Scale(float sx, float sy) const {
  FloatRect r;
  // Sorting in Set keeps the result valid for a negative factor: left 1 and right 3 times -1
  // become left -3 and right -1.
  r.Set(left * sx, top * sy, right * sx, bottom * sy);
  return r;
}

FloatRect FloatRect::Offset(float dx, float dy) const {
  FloatRect r;
  r.Set(left + dx, top + dy, right + dx, bottom + dy);
  return r;
}
