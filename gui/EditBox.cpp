/*
 * Edits one line of text from keyboard scan codes and draws it with a blinking caret. ProcessKeys
 * pulls codes from TranslateKey one by one, changes the text at caret_ and mostly ends in FitText,
 * which trims the text to its rectangle and rebuilds the caret line that Draw shows. Keys count
 * only while focused is set: Focus sets it, and a leave key, a press outside or a move clears it.
 * Character widths are cached per keyboard layout, and a mask can limit both the characters and
 * the length. Owners may write the text directly, so the caret is clamped before use.
 */
#include "gui/EditBox.h"

#include <cstring>

#include "gui/ControlColor.h"
#include "gui/Hint.h"
#include "gui/KeyboardLayout.h"

namespace {

// US layout, unshifted and shifted, for scan codes 0-57 (0 = no character).
const char kUsPlain[58] = {0,   0,   '1', '2', '3', '4', '5', '6', '7', '8',  '9', '0', 0,   0,   0,
                           0,   'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o',  'p', '[', ']', 0,   0,
                           'a', 's', 'd', 'f', 'g', 'h', 'j', 'k', 'l', ';',  '\'', 0,  0,   0,   'z',
                           'x', 'c', 'v', 'b', 'n', 'm', ',', '.', '/', 0,    0,   0,   ' '};
const char kUsShift[58] = {0,   0,   '!', '@', '#', '$', '%', '^', '7', '*', '(', ')', 0,   0,   0,
                           0,   'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', '}', 0,   0,
                           'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', '"', 0,   0,   0,   'Z',
                           'X', 'C', 'V', 'B', 'N', 'M', '<', '>', '?', 0,   0,   0,   ' '};

// Russian letters (Windows-1251, lower case) of the letter keys; capitals are 32 lower.
int RussianLetter(int scan) {
  static const unsigned char row1[12] = {233, 246, 243, 234, 229, 237, 227, 248, 249, 231, 245, 250};  // 16-27
  static const unsigned char row2[11] = {244, 251, 226, 224, 239, 240, 238, 235, 228, 230, 253};       // 30-40
  static const unsigned char row3[9] = {255, 247, 241, 236, 232, 242, 252, 225, 254};                 // 44-52
  if (scan >= 16 && scan <= 27) return row1[scan - 16];
  if (scan >= 30 && scan <= 40) return row2[scan - 30];
  if (scan >= 44 && scan <= 52) return row3[scan - 44];
  return 0;
}

// All five identifiers leave 7 in their low ten bits, the part of a Windows language identifier
// that names the primary language.
bool GermanType(unsigned short layout) {
  return layout == 1031 || layout == 2055 || layout == 3079 || layout == 4103 || layout == 5127;
}

bool IsShift(unsigned char scan) { return scan == 42 || scan == 54; }

// A mask is one permitted character repeated, and its length becomes the text limit: "9999" admits
// up to four digits, while "99-99" is refused and Create then works without a mask.
bool ValidMask(const char* m) {
  if (!m[0]) return false;
  char c = m[0];
  if (c != '#' && c != '9' && c != 'A' && c != 'X') return false;
  for (const char* p = m; *p; ++p)
    if (*p != c) return false;
  return true;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

int EditBox::KeyCode(unsigned short layout, int scan, bool shift) {
  // The editing keys come before the range check because most of their scan codes lie beyond the
  // 58 table entries.
  switch (scan) {
    case 1: return EDIT_KEY_LEAVE;
    case 14: return EDIT_KEY_BACKSPACE;
    case 199: return EDIT_KEY_HOME;
    case 207: return EDIT_KEY_END;
    case 203: return EDIT_KEY_LEFT;
    case 205: return EDIT_KEY_RIGHT;
    case 211: return EDIT_KEY_DELETE;
    default: break;
  }
  if (scan < 0 || scan >= 58) return 0;
  if (layout == 1049) {
    // Scan 16 gives 233, or 201 with shift. A key without a Russian letter returns 0 here and
    // falls through to the US table.
    int r = RussianLetter(scan);
    if (r) return shift ? r - 32 : r;
  } else if (GermanType(layout)) {
    // Only these five keys are overridden; the others use the US table.
    switch (scan) {
      case 21: return shift ? 'Z' : 'z';
      case 44: return shift ? 'Y' : 'y';
      case 26: return shift ? 220 : 252;
      case 39: return shift ? 214 : 246;
      case 40: return shift ? 196 : 228;
      default: break;
    }
  }
  return static_cast<unsigned char>(shift ? kUsShift[scan] : kUsPlain[scan]);
}

bool EditBox::Create(const EditBoxProperty& p) {
  delete background_;
  background_ = nullptr;
  delete writer_;
  writer_ = nullptr;
  if (!p.device) return false;
  device_ = p.device;
  caret_ = 0;
  // The leave callback stays null until Create has succeeded, so a failed Create leaves none
  // behind.
  onLeave_ = nullptr;

  FontProperty fp;
  fp.face = p.face;
  fp.device = p.device;
  fp.size = p.size;
  fp.bold = p.bold;
  fp.italic = 0;
  writer_ = new TextWriter();
  if (!writer_->Create(fp)) return false;

  focused = 0;
  visible = p.visible;
  rect.Assign(p.rect);
  textRectRel_.Assign(p.textRect);
  textRect_.Assign(textRectRel_.OffsetByOrigin(rect));
  focusedColor_ = p.focusedColor;
  normalColor_ = p.normalColor;
  caretColor_ = p.caretColor;

  mask_.Assign(ValidMask(p.mask.GetText()) ? p.mask.GetText() : "");
  passwordMode_ = p.passwordMode;
  passwordChar_ = p.passwordChar;
  defaultText_ = p.defaultText;
  // This needs writer_ and has to precede the fitting of the initial text, which adds up the
  // cached advances.
  MeasureChars();
  TakeCallbacks(p, EVENT_ON_DRAW);

  if (p.hasBackground) {
    PictureProperty bp = p.PicturePart();
    background_ = new Picture();
    if (!background_->Create(bp)) return false;
  }
  HintText = p.HintText;
  hasHint = p.hasHint;
  caretTimer_.Restart();

  // The initial text is cut where it would reach the rectangle's width, then checked
  // against the mask.
  const unsigned char* init = reinterpret_cast<const unsigned char*>(p.initialText.GetText());
  // The terminator can land at index kMaxLength, so that constant has to stay below 260.
  char buf[260];
  size_t n = 0;
  float sum = 0;
  for (; init[n] && n < kMaxLength; ++n) {
    // Each character counts its advance plus 1, and reaching the width already stops the copy.
    // With width 50 and advances of 9 the fifth character makes the sum 50, so four are kept.
    sum += AdvanceOf(init[n]) + 1;
    if (sum >= textRect_.width) break;
    buf[n] = static_cast<char>(init[n]);
  }
  buf[n] = 0;
  size_t maskLen = mask_.Length();
  if (maskLen) {
    if (n > maskLen) buf[maskLen] = 0;
    // One forbidden character empties the whole text: with mask "9999", "12a4" becomes "".
    for (size_t i = 0; buf[i]; ++i)
      if (!MaskAllows(static_cast<unsigned char>(buf[i]))) {
        buf[0] = 0;
        break;
      }
  }
  text.Assign(buf);
  onLeave_ = p.onLeave;
  FireCreate();
  return true;
}

// Remembers the layout it measured for; TranslateKey measures again once the current one differs.
void EditBox::MeasureChars() {
  layout_ = CurrentKeyboardLanguage();
  // Every code gets its advance from the font's full table, so texts that owners write
  // directly (any byte) measure safely too.
  for (int c = 0; c < 256; ++c) advance_[c] = writer_ ? writer_->GetFont().Advance(static_cast<unsigned char>(c)) : 0;
}

// 'A' admits everything except digits, punctuation and spaces included, and 'X' admits any
// character.
bool EditBox::MaskAllows(unsigned char c) const {
  if (!mask_.Length()) return true;
  char m = mask_.GetText()[0];
  if (m == '#' || m == '9') return IsDigit(c);
  if (m == 'A') return !IsDigit(c);
  return true;
}

// Returns the next key's code, taking the pressed list before the repeat list. The two scan
// positions are members so that successive calls continue where the last one stopped; ProcessKeys
// resets them each frame. Shift is looked up in the repeat list and applies to every key of the
// frame.
int EditBox::TranslateKey(const unsigned char* pressed, const unsigned char* repeat, int length) {
  if (CurrentKeyboardLanguage() != layout_) MeasureChars();
  bool shift = false;
  if (repeat)
    for (int i = 0; i < length && repeat[i]; ++i)
      if (IsShift(repeat[i])) shift = true;
  while (true) {
    int scan = 0;
    if (pressed && scanPressed_ < length && pressed[scanPressed_]) {
      scan = pressed[scanPressed_++];
    } else if (repeat && scanRepeat_ < length && repeat[scanRepeat_]) {
      scan = repeat[scanRepeat_++];
    } else {
      return 0;
    }
    // These keys are skipped rather than returned as 0, because 0 would end the caller's loop.
    if (IsShift(static_cast<unsigned char>(scan)) || scan == 58) continue;
    if (scan == 28 || scan == 156) {
      // Focus is dropped before the callback, which therefore sees the box already left. The 0
      // returned afterwards stops the rest of the frame's keys.
      focused = 0;
      caretTimer_.Restart();
      blinkPhase_ = 0;
      if (onLeave_) onLeave_(this);
      return 0;
    }
    return KeyCode(layout_, scan, shift);
  }
}

void EditBox::ClampCaret() {
  int len = static_cast<int>(text.Length());
  if (caret_ > len) caret_ = len;
  if (caret_ < 0) caret_ = 0;
}

void EditBox::Insert(unsigned char c) {
  size_t len = text.Length();
  if (len >= kMaxLength) return;
  char* t = text.GetText();
  // The count includes the terminator: with "abc" and the caret at 2, two bytes move up. The caret
  // must already lie within the text, or the count would be wrong.
  std::memmove(t + caret_ + 1, t + caret_, len - caret_ + 1);
  t[caret_] = static_cast<char>(c);
  ++caret_;
}

void EditBox::ProcessKeys(const FrameInput& input) {
  const unsigned char* pressed = input.KeyEvents2;
  const unsigned char* repeat = input.KeyEvents1;
  const int length = FrameInput::KeyListLength;
  if (!focused) return;
  scanPressed_ = scanRepeat_ = 0;
  while (true) {
    int code = TranslateKey(pressed, repeat, length);
    // Zero ends the frame's input, whether the lists ran out, a leave key was met or the key has
    // no character.
    if (code == 0) return;
    // Both the caret and the length are refreshed on each pass, since the previous key may have
    // changed the text.
    ClampCaret();
    char* t = text.GetText();
    int len = static_cast<int>(text.Length());
    switch (code) {
      case EDIT_KEY_BACKSPACE:
        if (caret_ > 0) {
          // With "abcd" and the caret at 2, three bytes ("cd" and the terminator) move to index 1,
          // giving "acd" with the caret at 1.
          std::memmove(t + caret_ - 1, t + caret_, len - caret_ + 1);
          --caret_;
          FitText();
        }
        break;
      case EDIT_KEY_LEAVE:
        focused = 0;
        break;
      case EDIT_KEY_END:
        caret_ = len;
        FitText();
        break;
      case EDIT_KEY_HOME:
        caret_ = 0;
        FitText();
        break;
      case EDIT_KEY_LEFT:
        if (caret_ > 0) --caret_;
        FitText();
        break;
      case EDIT_KEY_RIGHT:
        if (caret_ < len) ++caret_;
        FitText();
        break;
      case EDIT_KEY_DELETE:
        // The count again covers the terminator. The caret stays put and the text only gets
        // shorter, so the caret line needs no rebuilding.
        if (caret_ < len) std::memmove(t + caret_, t + caret_ + 1, len - caret_);
        break;
      default: {
        unsigned char c = static_cast<unsigned char>(code);
        if (mask_.Length()) {
          // A text as long as the mask, or a character the mask refuses, ends the frame's input,
          // so keys queued behind it are dropped too.
          if (static_cast<size_t>(len) >= mask_.Length()) return;
          if (!MaskAllows(c)) return;
        }
        // A full text takes nothing more this frame.
        if (static_cast<size_t>(len) >= kMaxLength) return;
        Insert(c);
        FitText();
        break;
      }
    }
  }
}

// Drops at most one character per call, which suffices when the text fitted before a single
// insertion. The character lost is the last one, not necessarily the one just typed.
void EditBox::FitText() {
  ClampCaret();
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text.GetText());
  size_t len = text.Length();
  float measure = 0;
  if (passwordMode_) {
    // Password text is measured with room for one more character: at width 50 and advance 10, four
    // characters already reach the limit and are cut to three.
    measure = (len + 1) * AdvanceOf(passwordChar_);
  } else {
    for (size_t i = 0; i < len; ++i) measure += AdvanceOf(t[i]) + 1;
  }
  if (measure >= textRect_.width && len > 0) {
    text.GetText()[len - 1] = 0;
    --caret_;
    ClampCaret();
  }
  float x = textRect_.left;
  if (passwordMode_) {
    x += AdvanceOf(passwordChar_) * caret_;
  } else {
    for (int i = 0; i < caret_; ++i) x += AdvanceOf(t[i]);
  }
  // The line is stored in absolute coordinates, so it is valid only until the text rectangle
  // moves.
  caretLine_[0] = {x, textRect_.top, 0.5f, 1.0f, caretColor_};
  caretLine_[1] = {x, textRect_.bottom, 0.5f, 1.0f, caretColor_};
}

// In password mode the default text is still shown in the clear. Other text is masked in a
// separate buffer, leaving the real text untouched; the returned pointer refers to a member and is
// not to be freed.
const char* EditBox::DisplayText() {
  if (passwordMode_ && text != defaultText_) {
    size_t len = text.Length();
    char* d = passwordDisplay_.GetText();
    for (size_t i = 0; i < len && i < kMaxLength; ++i) d[i] = static_cast<char>(passwordChar_);
    d[len < kMaxLength ? len : kMaxLength] = 0;
    return d;
  }
  return text.GetText();
}

int EditBox::Draw(int flag) {
  lastCaretColor_ = 0;
  if (!visible) return 0;
  const char* shown = DisplayText();
  if (background_) background_->Draw(1);
  if (writer_) writer_->DrawText(shown, textRect_, focused ? focusedColor_ : normalColor_, 4);
  if (focused && device_) {
    blinkPhase_ += caretTimer_.GetLap();
    DWORD color = caretColor_;
    // The caret has its own colour up to phase 0.5 and the dark one after that. The first frame
    // past 0.7 is still dark but resets the phase, so 0.75 starts a new cycle. This test must come
    // first because such a phase also exceeds 0.5.
    if (blinkPhase_ > 0.7) {
      color = 0xFF010101;
      blinkPhase_ = 0;
      caretTimer_.Restart();
    } else if (blinkPhase_ > 0.5) {
      color = 0xFF010101;
    }
    caretLine_[0].color = caretLine_[1].color = color;
    lastCaretColor_ = color;
    device_->SetTexture(0, nullptr);
    device_->SetVertexShader(kCaretFVF);
    // The caret passes the depth test whatever was drawn before it; the usual comparison is set
    // again afterwards for later drawing.
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, caretLine_, sizeof(CaretVertex));
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  }
  return FireDraw();
}

void EditBox::Focus() {
  focused = 1;
  caretTimer_.Restart();
  blinkPhase_ = 0;
  FitText();
}

void EditBox::Unfocus() {
  focused = 0;
  caretTimer_.Restart();
}

int EditBox::ProcessMouse(const FrameInput& input, Hint* hint) {
  const unsigned char* pressed = input.MouseEvents2;
  const unsigned char* held = input.MouseEvents3;
  const unsigned char* click = input.MouseEvents0;
  const unsigned char* doubleClick = input.MouseEvents4;
  if (!visible) return 0;
  float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
  int gave = 0;
  if (Inside(x, y)) {
    gave = OfferHint(hint) ? 1 : 0;
    if (OnMouseOver) OnMouseOver(this, x, y);
    if (LeftButton(pressed) && !LeftButton(doubleClick)) {
      // Focus comes before OnPress, so the callback finds the box focused and its own focus change
      // would stand.
      Focus();
      if (OnPress) OnPress(this, x, y);
    }
    if (LeftButton(click) && OnClick) OnClick(this, x, y);
    if (LeftButton(held) && OnHold) OnHold(this, x, y);
    if (LeftButton(doubleClick)) {
      // The press branch above skips double clicks, so focus has to be set here as well.
      Focus();
      if (OnDoubleClick) OnDoubleClick(this, x, y);
    }
  } else if (LeftButton(pressed) || LeftButton(held) || LeftButton(doubleClick)) {
    // A press elsewhere leaves the box (a pointer that merely rests elsewhere does not, or
    // a box focused by its owner could never be typed into).
    if (focused && onLeave_) onLeave_(this);
    // This follows the leave callback, so a Focus call made inside that callback does not last.
    Unfocus();
  }
  return gave;
}

void EditBox::Move(float dx, float dy) {
  rect.Assign(rect.Offset(dx, dy));
  textRect_.Assign(textRectRel_.OffsetByOrigin(rect));
  // Losing focus hides the caret line, which still holds the old coordinates; the next Focus
  // rebuilds it. The leave callback is not called.
  Unfocus();
  if (background_) background_->Move(dx, dy);
}

void EditBox::SetPosition(float x, float y) {
  rect.Set(x, y, x + rect.width, y + rect.height);
  textRect_.Assign(textRectRel_.OffsetByOrigin(rect));
  Unfocus();
  if (background_) background_->SetRect(rect);
}

void EditBox::SetRect(const FloatRect& r) {
  rect.Assign(r);
  textRect_.Assign(textRectRel_.OffsetByOrigin(rect));
}

void EditBox::SetAlpha(float alpha) {
  if (background_) background_->SetAlpha(alpha);
  // The alpha byte is replaced, not multiplied, so repeated fades do not add up. Alpha should stay
  // within 0 to 1: 0.5 gives 127, while a value above 1 overflows the byte.
  focusedColor_ = WithAlpha(focusedColor_, alpha);
  normalColor_ = WithAlpha(normalColor_, alpha);
}

void EditBox::Clear() {
  text.Assign("");
  caret_ = 0;
}

// The text is left as it is, while the cleared pointers make a second call harmless.
void EditBox::Release() {
  device_ = nullptr;
  visible = 0;
  enabled = 0;
  ClearCallbacks();
  onLeave_ = nullptr;
  delete background_;
  background_ = nullptr;
  delete writer_;
  writer_ = nullptr;
}
