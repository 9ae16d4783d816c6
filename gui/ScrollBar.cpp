/*
 * Runs a slider around one number, value, from which PlaceThumb derives the thumb's rectangle
 * after clamping it. Dragging, wheel, arrow buttons and step keys all go through StepBy, whose
 * unit is the value covered by one pixel of the bar's length. A new range or rectangle therefore
 * needs the step computed again. ProcessMouse also decides whether the bar is active, which
 * ProcessKeys requires.
 */
#include "gui/ScrollBar.h"

#include <cmath>

#include "app/InputState.h"

void ScrollBar::DeleteParts() {
  delete track;
  delete thumb;
  delete decrement;
  delete increment;
  track = thumb = nullptr;
  decrement = increment = nullptr;
}

// A range of 0 to 100 on a bar 200 pixels long gives 0.5 per step. The length is that of the whole
// bar, not of the thumb's track. A bar without length gets 0, which avoids the division and makes
// stepping do nothing.
void ScrollBar::ComputeStep() {
  float length = horizontal_ ? rect.width : rect.height;
  step_ = length > 0 ? std::fabs(maximum_ - minimum_) / length : 0;
}

// On failure the parts made so far stay until the next Create or Release deletes them.
bool ScrollBar::Create(const ScrollBarProperty& p) {
  DeleteParts();
  selected = 0;
  if (!p.device) return false;
  rect.Assign(p.rect);

  PictureProperty tp;
  tp.device = p.device;
  tp.textureFile = p.thumbFile;
  tp.blendMode = p.thumbBlendMode;
  tp.material = p.thumbMaterial;
  tp.alphaTexture = p.thumbAlphaTexture;
  tp.visible = 1;
  tp.rect.Assign(p.thumbRect.OffsetByOrigin(rect));
  thumb = new Picture();
  if (!thumb->Create(tp)) return false;
  TakeCallbacks(p, EVENT_ON_CREATE);

  if (p.hasTrack) {
    PictureProperty bp = p.PicturePart();
    track = new Picture();
    if (!track->Create(bp)) return false;
  }
  decRel_.Assign(p.decrement.rect);
  incRel_.Assign(p.increment.rect);
  if (p.hasDecrement) {
    ButtonProperty bp = p.decrement;
    bp.device = p.device;
    decrement = new Button();
    if (!decrement->Create(bp)) return false;
    // The button was created with its relative rectangle; this moves it to its screen place.
    // decRel_ is kept so that PlaceParts can do the same later.
    decrement->SetRect(decRel_.OffsetByOrigin(rect));
  }
  if (p.hasIncrement) {
    ButtonProperty bp = p.increment;
    bp.device = p.device;
    increment = new Button();
    if (!increment->Create(bp)) return false;
    increment->SetRect(incRel_.OffsetByOrigin(rect));
  }
  HintText = p.HintText;
  hasHint = p.hasHint;
  visible = p.visible;
  // May lie outside the range: PlaceThumb below clamps it, so 150 in a range of 0 to 100 becomes
  // 100.
  value = p.initialValue;
  maximum_ = p.maximum;
  minimum_ = p.minimum;
  horizontal_ = p.horizontal;
  active = 0;
  thumbRel_.Assign(p.thumbRect);
  trackRel_.Assign(p.trackRect);
  trackRect_.Assign(trackRel_.OffsetByOrigin(rect));
  thumbRect_.Assign(thumbRel_.OffsetByOrigin(rect));
  ComputeStep();
  PlaceThumb();
  lastWheel_ = 0;
  wheelKnown_ = false;
  FireCreate();
  return true;
}

void ScrollBar::SetRange(float minimum, float maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  ComputeStep();
  PlaceThumb();
}

// With a range of 0 to 100, value 25, a track from 100 to 300 and a thumb 20 high, the top becomes
// 50 + 100 - 10 = 140, which centres the thumb on 150. An empty range puts it at the track's
// start. The lower limit is checked last, so it wins if the maximum is below the minimum.
void ScrollBar::PlaceThumb() {
  if (value > maximum_) value = maximum_;
  if (value < minimum_) value = minimum_;
  float range = maximum_ - minimum_;
  float fraction = range != 0 ? (value - minimum_) / range : 0;
  float w = thumbRect_.width, h = thumbRect_.height;
  if (horizontal_) {
    float left = fraction * trackRect_.width + trackRect_.left - w / 2;
    thumbRect_.Set(left, thumbRect_.top, left + w, thumbRect_.top + h);
  } else {
    float top = fraction * trackRect_.height + trackRect_.top - h / 2;
    thumbRect_.Set(thumbRect_.left, top, thumbRect_.left + w, top + h);
  }
  if (thumb) thumb->SetRect(thumbRect_);
}

void ScrollBar::StepBy(float steps) {
  value += steps * step_;
  PlaceThumb();
}

int ScrollBar::Draw(int flag) {
  if (!visible) return 0;
  // value is public and may have been changed since the last call, so it is clamped and the thumb
  // placed again before drawing.
  PlaceThumb();
  if (track) track->Draw(1);
  if (decrement) decrement->Draw(1);
  if (increment) increment->Draw(1);
  if (thumb) thumb->Draw(1);
  return FireDraw();
}

int ScrollBar::ProcessMouse(const FrameInput& input, Hint* hint) {
  const unsigned char* pressed = input.MouseEvents2;
  const unsigned char* held = input.MouseEvents3;
  const unsigned char* repeat = input.MouseEvents1;
  const unsigned char* click = input.MouseEvents0;
  const unsigned char* doubleClick = input.MouseEvents4;
  if (!visible) return 0;
  int cx = input.CursorX, cy = input.CursorY;
  float x = static_cast<float>(cx), y = static_cast<float>(cy);
  int wheelNow = input.WheelPos;
  if (!wheelKnown_) {
    // The wheel position is a running total: the first frame only learns where it stands.
    lastWheel_ = wheelNow;
    wheelKnown_ = true;
  }
  // Letting go ends a drag wherever the pointer is, before this frame's movement could be applied.
  if (!LeftButton(held)) selected = 0;

  int gave = 0;
  Button* arrows[2] = {decrement, increment};
  for (int i = 0; i < 2; ++i) {
    Button* a = arrows[i];
    if (!a) continue;
    gave |= a->ProcessMouse(input, hint);
    FloatRect ar;
    a->GetRect(&ar);
    // Tested against the arrow's own rectangle, so an arrow may lie outside the bar. It steps once
    // on the press and again on each repeat.
    if (x >= ar.left && x <= ar.right && y >= ar.top && y <= ar.bottom && (LeftButton(pressed) || LeftButton(repeat)))
      StepBy(i == 0 ? -1.0f : 1.0f);
  }

  // Done before the Inside test, so a drag goes on when the pointer leaves the bar.
  if (selected) {
    float moved = horizontal_ ? x - refX_ : y - refY_;
    StepBy(moved);
    // The reference point follows the thumb, not the pointer. Once the thumb is stopped at an end,
    // the pointer must come back to the grabbed spot before it moves again. If the track is
    // shorter than the bar, later frames make up the distance the thumb lags behind.
    refX_ = thumbRect_.left + grabX_;
    refY_ = thumbRect_.top + grabY_;
  }

  if (Inside(x, y)) {
    gave |= OfferHint(hint) ? 1 : 0;
    if (!selected) {
      // Uses the held state, so a button pressed elsewhere and slid onto the thumb also grabs it.
      if (LeftButton(held) && x >= thumbRect_.left && x <= thumbRect_.right && y >= thumbRect_.top &&
          y <= thumbRect_.bottom) {
        selected = 1;
        grabX_ = x - thumbRect_.left;
        grabY_ = y - thumbRect_.top;
        refX_ = x;
        refY_ = y;
      }
      // A wheel total that grows by 120 gives -12 steps, which is -6 in value at 0.5 per step. The
      // wheel is ignored during a drag.
      if (wheelNow != lastWheel_) StepBy((lastWheel_ - wheelNow) * 0.1f);
    }
    if (OnMouseOver) OnMouseOver(this, x, y);
    if (LeftButton(pressed) && !LeftButton(doubleClick)) {
      active = 1;
      if (OnPress) OnPress(this, x, y);
    }
    if (LeftButton(click) && OnClick) OnClick(this, x, y);
    if (LeftButton(held) && OnHold) OnHold(this, x, y);
    if (LeftButton(doubleClick)) {
      active = 1;
      if (OnDoubleClick) OnDoubleClick(this, x, y);
    }
  } else if (LeftButton(pressed) || LeftButton(repeat) || LeftButton(doubleClick)) {
    // A press outside the bar takes the keys away from it.
    active = 0;
  }
  // Updated with the pointer outside too, so wheel turns made elsewhere do not arrive as one jump
  // when it enters.
  lastWheel_ = wheelNow;
  return gave ? 1 : 0;
}

void ScrollBar::ProcessKeys(const FrameInput& input) {
  const unsigned char* pressed = input.KeyEvents2;
  const unsigned char* repeat = input.KeyEvents1;
  const int length = FrameInput::KeyListLength;
  if (!active) return;
  int less = horizontal_ ? 203 : 200, more = horizontal_ ? 205 : 208;
  // The key lists end at a zero or at their full length, and a null list is skipped.
  for (int i = 0; pressed && i < length && pressed[i]; ++i) {
    int k = pressed[i];
    if (k == 199) {
      value = minimum_;
      PlaceThumb();
    } else if (k == 207) {
      value = maximum_;
      PlaceThumb();
    } else if (k == less) {
      StepBy(-1);
    } else if (k == more) {
      StepBy(1);
    }
  }
  for (int i = 0; repeat && i < length && repeat[i]; ++i) {
    if (repeat[i] == less) StepBy(-1);
    else if (repeat[i] == more) StepBy(1);
  }
}

void ScrollBar::PlaceParts() {
  trackRect_.Assign(trackRel_.OffsetByOrigin(rect));
  FloatRect t = thumbRel_.OffsetByOrigin(rect);
  // Restores the thumb's place across the bar and its size; PlaceThumb then corrects only the
  // position along it.
  thumbRect_.Assign(t);
  if (track) track->SetRect(rect);
  if (decrement) decrement->SetRect(decRel_.OffsetByOrigin(rect));
  if (increment) increment->SetRect(incRel_.OffsetByOrigin(rect));
  ComputeStep();
  PlaceThumb();
}

// Everything shifts by the same amount, so neither step nor value needs computing again.
void ScrollBar::Move(float dx, float dy) {
  rect.Assign(rect.Offset(dx, dy));
  trackRect_.Assign(trackRect_.Offset(dx, dy));
  thumbRect_.Assign(thumbRect_.Offset(dx, dy));
  if (track) track->Move(dx, dy);
  if (thumb) thumb->Move(dx, dy);
  if (decrement) decrement->Move(dx, dy);
  if (increment) increment->Move(dx, dy);
}

void ScrollBar::SetPosition(float x, float y) {
  rect.Set(x, y, x + rect.width, y + rect.height);
  PlaceParts();
}

void ScrollBar::SetRect(const FloatRect& r) {
  rect.Assign(r);
  PlaceParts();
}

void ScrollBar::SetAlpha(float alpha) {
  if (track) track->SetAlpha(alpha);
  if (thumb) thumb->SetAlpha(alpha);
  if (decrement) decrement->SetAlpha(alpha);
  if (increment) increment->SetAlpha(alpha);
}

// Keeps value, range and rectangles. The other methods test the parts for null, so they can still
// be called.
void ScrollBar::Release() {
  DeleteParts();
  selected = 0;
  active = 0;
}
