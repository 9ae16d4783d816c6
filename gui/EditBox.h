// The one-line text entry: names, passwords, key bindings, the chat line. Scan codes become
// characters through its own US, German-type and Russian tables (following the keyboard
// layout in use); the text is limited by its rectangle, its capacity and an optional mask.
#pragma once
#include "app/FrameInput.h"
#include "app/Timer.h"
#include "gui/Control.h"
#include "gui/EditBoxProperty.h"
#include "gui/Picture.h"
#include "gui/TextWriter.h"

struct CaretVertex {
  float x, y, z, rhw;
  DWORD color;
};

// Codes TranslateKey returns besides characters 32-255.
enum EditKey {
  EDIT_KEY_NONE = 0,
  EDIT_KEY_BACKSPACE = 8,
  EDIT_KEY_LEAVE = 27,
  EDIT_KEY_END = 335,
  EDIT_KEY_HOME = 336,
  EDIT_KEY_LEFT = 337,
  EDIT_KEY_RIGHT = 339,
  EDIT_KEY_DELETE = 346,
};

class EditBox : public Control {
 public:
  static constexpr DWORD kCaretFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
  static constexpr unsigned kMaxLength = 259;

  EditBox() = default;
  ~EditBox() override { Release(); }

  virtual bool Create(const EditBoxProperty& property);
  int Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Move(float dx, float dy) override;
  void SetPosition(float x, float y) override;
  void SetRect(const FloatRect& rect) override;
  void SetAlpha(float alpha) override;
  void Release() override;

  virtual int TranslateKey(const unsigned char* pressed, const unsigned char* repeat, int length);
  virtual void MeasureChars();
  virtual void FitText();
  virtual void Clear();

  // The text as Draw shows it (password characters, or the text itself).
  const char* DisplayText();
  const char* Mask() const { return mask_.GetText(); }
  int Caret() const { return caret_; }
  const CaretVertex* CaretLine() const { return caretLine_; }
  unsigned short Layout() const { return layout_; }
  Timer& CaretTimer() { return caretTimer_; }
  // The caret colour of the last Draw (0 when it drew none).
  DWORD LastCaretColor() const { return lastCaretColor_; }

  // The pure key table: the character (or EditKey code) of a scan code under a layout; 0 for
  // keys without one. Enter (28, 156) is not in the table.
  static int KeyCode(unsigned short layout, int scan, bool shift);

  String260 text;
  int focused = 0;

 private:
  float AdvanceOf(unsigned char c) const { return advance_[c]; }
  bool MaskAllows(unsigned char c) const;
  void Insert(unsigned char c);
  void Unfocus();
  void Focus();
  void ClampCaret();

  IDirect3DDevice8* device_ = nullptr;
  int caret_ = 0;
  float advance_[256] = {};
  CaretVertex caretLine_[2] = {};
  FloatRect textRect_;
  FloatRect textRectRel_;
  int scanPressed_ = 0;
  int scanRepeat_ = 0;
  Timer caretTimer_;
  double blinkPhase_ = 0;
  unsigned short layout_ = 0;
  String260 mask_;
  TextWriter* writer_ = nullptr;
  int passwordMode_ = 0;
  unsigned char passwordChar_ = '*';
  String260 passwordDisplay_;
  Picture* background_ = nullptr;
  DWORD focusedColor_ = 0xFFFFFFFF;
  DWORD normalColor_ = 0xFFFFFFFF;
  DWORD caretColor_ = 0xFFFFFFFF;
  LeaveCallback onLeave_ = nullptr;
  String260 defaultText_;
  DWORD lastCaretColor_ = 0;
};
