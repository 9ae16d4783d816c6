/*
 * Keeps a list of text rows, each with two optional icon indices, and shows the part of it that
 * starts at firstRow. Create measures the row height on which drawing, hit tests and paging
 * depend; AddItem fills the rows and AddItemIcon and AddItemIcon2 fill the two picture pools the
 * indices point into. Mouse, wheel and keys change selectedRow and firstRow. The scroll bar
 * mirrors firstRow: its value is read while the cursor is at the bar and written after wheel or
 * key scrolling.
 */
#include "gui/ListBox.h"

#include <cmath>

#include "gui/ControlColor.h"
#include "gui/Hint.h"

// These arrays live as long as the object: Release leaves them alone and only the destructor frees
// them. An icon index of -1 means no icon.
ListBox::ListBox()
    : rows(new String260[kMaxRows]),
      files1_(new String260[kMaxIcons]),
      icon1_(new int[kMaxRows]),
      files2_(new String260[kMaxIcons]),
      icon2_(new int[kMaxRows]) {
  for (int i = 0; i < kMaxRows; ++i) icon1_[i] = icon2_[i] = -1;
}

ListBox::~ListBox() {
  Release();
  delete[] rows;
  delete[] files1_;
  delete[] icon1_;
  delete[] files2_;
  delete[] icon2_;
}

void ListBox::DeleteParts() {
  delete background_;
  background_ = nullptr;
  delete highlight_;
  highlight_ = nullptr;
  delete scrollBar;
  scrollBar = nullptr;
  delete writer_;
  writer_ = nullptr;
  // Goes through the whole pool and not just the counted part, because Clear sets the counts to 0
  // but keeps the pictures.
  for (int i = 0; i < kMaxIcons; ++i) {
    delete pool1_[i];
    delete pool2_[i];
    pool1_[i] = pool2_[i] = nullptr;
  }
  pool1Count_ = pool2Count_ = 0;
}

bool ListBox::Create(const ListBoxProperty& p) {
  DeleteParts();
  if (!p.device) return false;
  device_ = p.device;
  rect.Assign(p.rect);
  visible = p.visible;
  textAreaRel_.Assign(p.textArea);
  textArea_.Assign(textAreaRel_.OffsetByOrigin(rect));
  leftMargin_ = p.leftMargin;
  rowSpacing_ = p.rowSpacing;
  alignment_ = p.alignment;
  textColor_ = p.textColor;
  markedColor_ = p.markedColor;
  colorMarked_ = p.colorMarkedRow;
  iconsShown_ = p.iconsShown;
  rowHints_ = p.rowHints;
  onSelect_ = p.onSelect;
  alpha_ = 1.0f;

  FontProperty fp = p.rowFont;
  fp.device = p.device;
  writer_ = new TextWriter();
  if (!writer_->Create(fp)) return false;
  float tw = 0, th = 0;
  writer_->GetFont().MeasureText("T", &tw, &th);
  rowHeight_ = th + rowSpacing_;
  // Only whole rows count: a text area 100 high with rows of 22 shows 4. A row height of 0 or less
  // gives no rows and avoids the division.
  visibleRows_ = rowHeight_ > 0 ? static_cast<int>(textArea_.height / rowHeight_) : 0;

  if (p.hasBackground) {
    PictureProperty bp = p.PicturePart();
    background_ = new Picture();
    if (!background_->Create(bp)) return false;
  }

  // The highlight spans the text area; its own rectangle gives only its height. Icons are
  // made from the same description.
  highlightRel_.Assign(p.highlightRect);
  iconTemplate_ = PictureProperty();
  iconTemplate_.device = p.device;
  iconTemplate_.material = p.highlightMaterial;
  iconTemplate_.blendMode = p.highlightBlendMode;
  iconTemplate_.textureFile = p.highlightFile;
  iconTemplate_.alphaTexture = p.highlightAlphaTexture;
  iconTemplate_.visible = 1;
  highlightRect_.Set(textArea_.left, textArea_.top, textArea_.right, textArea_.top + highlightRel_.height);
  iconTemplate_.rect.Assign(highlightRect_);
  if (p.hasHighlight) {
    highlight_ = new Picture();
    if (!highlight_->Create(iconTemplate_)) return false;
  }
  // The highlight's file is dropped from the template, since AddIcon loads each icon's own file
  // after creating the picture.
  iconTemplate_.textureFile.Assign("");

  scrollRect_.Assign(p.scrollBar.rect.OffsetByOrigin(rect));
  if (p.hasScrollBar) {
    ScrollBarProperty sp = p.scrollBar;
    sp.device = p.device;
    sp.rect.Assign(scrollRect_);
    scrollBar = new ScrollBar();
    if (!scrollBar->Create(sp)) return false;
    scrollBar->SetRange(0, 0);
  }
  HintText = p.HintText;
  hasHint = p.hasHint;
  TakeCallbacks(p, EVENT_ON_CREATE);
  // Empties the rows left from an earlier Create. Their icon indices need no reset here, as
  // AddItem overwrites both.
  for (int i = 0; i < rowCount; ++i) rows[i].Assign("");
  rowCount = 0;
  selectedRow = -1;
  firstRow = 0;
  markedRow = -1;
  active = 0;
  wheelKnown_ = false;
  FireCreate();
  return true;
}

void ListBox::UpdateRange() {
  if (!scrollBar) return;
  // The bar's range is the range of firstRow: 30 rows with 8 visible give 0 to 22, and a list that
  // fits gives 0.
  scrollBar->SetRange(0, rowCount > visibleRows_ ? static_cast<float>(rowCount - visibleRows_) : 0.0f);
}

// A full list ignores further rows without telling the caller. The icon indices are stored
// unchecked, so rows may be added before their pictures; Draw tests the indices.
void ListBox::AddItem(int icon1, String260 text, int icon2) {
  if (rowCount >= kMaxRows) return;
  rows[rowCount] = text;
  icon1_[rowCount] = icon1;
  icon2_[rowCount] = icon2;
  ++rowCount;
  UpdateRange();
}

// An icon's index is its order of successful adding. If Create fails the count stays put, and the
// next icon takes that index.
void ListBox::AddIcon(Picture** pool, String260* files, int* count, const String260& file) {
  if (*count >= kMaxIcons || !device_) return;
  Picture* pic = new Picture();
  if (!pic->Create(iconTemplate_)) {
    delete pic;
    return;
  }
  pic->GetTexture().Load(file.GetText());
  // Gives an icon added after SetAlpha the same alpha as the rest of the list.
  pic->SetAlpha(alpha_);
  // The slot can still hold a picture from before a Clear. It is deleted only now that its
  // replacement exists.
  delete pool[*count];
  pool[*count] = pic;
  files[*count] = file;
  ++*count;
}

void ListBox::AddItemIcon(String260 file) { AddIcon(pool1_, files1_, &pool1Count_, file); }

void ListBox::AddItemIcon2(String260 file) { AddIcon(pool2_, files2_, &pool2Count_, file); }

// The pool pictures stay allocated, but with both counts at 0 Draw ignores them until AddIcon
// replaces them.
void ListBox::Clear() {
  for (int i = 0; i < rowCount && i < kMaxRows; ++i) {
    rows[i].Assign("");
    icon1_[i] = icon2_[i] = -1;
  }
  for (int i = 0; i < pool1Count_; ++i) files1_[i].Assign("");
  for (int i = 0; i < pool2Count_; ++i) files2_[i].Assign("");
  rowCount = 0;
  pool1Count_ = pool2Count_ = 0;
  selectedRow = -1;
  firstRow = 0;
  if (scrollBar) scrollBar->SetRange(0, 0);
}

int ListBox::Draw(int flag) {
  if (!visible) return 0;
  if (background_) background_->Draw(1);
  if (scrollBar) scrollBar->Draw(1);
  // Pulls a selection past the end back to the last row; for an empty list this gives -1, no
  // selection.
  if (selectedRow > rowCount - 1) selectedRow = rowCount - 1;
  if (highlight_ && selectedRow >= firstRow && selectedRow >= 0 && selectedRow < firstRow + visibleRows_) {
    float h = highlightRel_.height;
    // Centres the highlight on its row: with a height of 30 and rows of 20 it starts 5 above the
    // row and ends 5 below.
    float top = (selectedRow - firstRow) * rowHeight_ + textArea_.top - (h - rowHeight_) / 2;
    FloatRect hr;
    hr.Set(textArea_.left, top, textArea_.right, top + h);
    highlight_->SetRect(hr);
    highlight_->Draw(1);
  }
  for (int row = firstRow; row < firstRow + visibleRows_ && row < rowCount; ++row) {
    if (row < 0) continue;
    float top = textArea_.top + (row - firstRow) * rowHeight_;
    FloatRect tr;
    tr.Set(textArea_.left + leftMargin_, top, textArea_.right, top + rowHeight_);
    DWORD color = colorMarked_ && row == markedRow ? markedColor_ : textColor_;
    if (writer_) writer_->DrawText(rows[row].GetText(), tr, color, alignment_);
    if (iconsShown_) {
      // An icon is half a row high and starts a quarter down, so in a row of 24 it takes the
      // middle 12.
      float side = rowHeight_ / 2;
      float iy = top + rowHeight_ / 4;
      // Icon indices come from stored data: only pictures that exist are drawn.
      int i1 = icon1_[row], i2 = icon2_[row];
      if (i1 >= 0 && i1 < pool1Count_ && pool1_[i1]) {
        FloatRect ir;
        ir.Set(textArea_.left + 5, iy, textArea_.left + 5 + side, iy + side);
        pool1_[i1]->SetRect(ir);
        pool1_[i1]->Draw(1);
      }
      if (i2 >= 0 && i2 < pool2Count_ && pool2_[i2]) {
        FloatRect ir;
        ir.Set(textArea_.right - 5 - side, iy, textArea_.right - 5, iy + side);
        pool2_[i2]->SetRect(ir);
        pool2_[i2]->Draw(1);
      }
    }
  }
  return FireDraw();
}

void ListBox::SelectAt(float x, float y) {
  if (rowHeight_ <= 0) return;
  // Truncated toward zero: a point just above the text area (a double click is looked up 3
  // pixels higher) still picks the first row.
  int offset = static_cast<int>((y - textArea_.top) / rowHeight_);
  int row = offset + firstRow;
  // The first test stops a far higher point from picking a hidden row: with rows of 20 and
  // firstRow 5, a point 30 above the area would give offset -1 and row 4.
  if (y < textArea_.top - rowHeight_ || row < 0 || row >= rowCount) return;
  selectedRow = row;
  // Called for every accepted hit, even on the row already selected, so holding the button down
  // repeats it.
  if (onSelect_) onSelect_(this, x, y, row);
}

// The lower limit must be applied last: 5 rows with 8 visible make maxFirst -3, which the second
// test turns into 0.
void ListBox::KeepViewInRows() {
  int maxFirst = rowCount - visibleRows_;
  if (firstRow > maxFirst) firstRow = maxFirst;
  if (firstRow < 0) firstRow = 0;
}

// Returns 1 when the scroll bar reported something or a hint was offered, not when a row was
// picked. The scroll bar goes first, so the row hint and the selection below use the updated
// firstRow.
int ListBox::ProcessMouse(const FrameInput& input, Hint* hint) {
  const unsigned char* pressed = input.MouseEvents2;
  const unsigned char* held = input.MouseEvents3;
  const unsigned char* click = input.MouseEvents0;
  const unsigned char* doubleClick = input.MouseEvents4;
  if (!visible) return 0;
  float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
  int wheelNow = input.WheelPos;
  // The first call after Create takes the current wheel position as its base; otherwise the list
  // would jump by whatever the wheel had counted before.
  if (!wheelKnown_) {
    lastWheel_ = wheelNow;
    wheelKnown_ = true;
  }
  int gave = 0;
  if (scrollBar) {
    gave |= scrollBar->ProcessMouse(input, hint);
    FloatRect sr;
    scrollBar->GetRect(&sr);
    // The bar's value counts only while the cursor is level with the bar and right of its left
    // edge. Elsewhere firstRow keeps what the wheel or keys gave it.
    if (x > sr.left && y >= sr.top && y <= sr.bottom) firstRow = static_cast<int>(scrollBar->value);
  }
  if (rowHints_ && rowHeight_ > 0 && x >= textArea_.left && x <= textArea_.right && y >= textArea_.top &&
      y <= textArea_.bottom) {
    int row = static_cast<int>((y - textArea_.top) / rowHeight_) + firstRow;
    if (row >= 0 && row < rowCount && row < firstRow + visibleRows_) {
      // Must be set before OfferHint below, which hands on the hint of the row now under the
      // cursor.
      HintText = rows[row];
      hasHint = 1;
    } else {
      HintText.Assign("");  // below the last row: no row's hint
    }
  } else if (rowHints_) {
    HintText.Assign("");
  }
  if (Inside(x, y)) {
    gave |= OfferHint(hint) ? 1 : 0;
    if (x >= textArea_.left && x <= textArea_.right && y >= textArea_.top && y <= textArea_.bottom &&
        wheelNow != lastWheel_) {
      // The factor is 1/120, so a change of 120 scrolls one row. A rising wheel position moves
      // toward the top: from 0 to 360 lowers firstRow by 3.
      firstRow += static_cast<int>((lastWheel_ - wheelNow) * 0.008333334f);
      KeepViewInRows();
      if (scrollBar) {
        scrollBar->value = static_cast<float>(firstRow);
        scrollBar->PlaceThumb();
      }
    }
    if (OnMouseOver) OnMouseOver(this, x, y);
    if (LeftButton(pressed) && !LeftButton(doubleClick)) {
      active = 1;
      SelectAt(x, y);
      if (OnPress) OnPress(this, x, y);
    }
    if (LeftButton(click) && OnClick) OnClick(this, x, y);
    if (LeftButton(held)) {
      active = 1;
      SelectAt(x, y);
      if (OnHold) OnHold(this, x, y);
    }
    // Comes after the press and hold branches, so when its lookup 3 pixels higher hits a row, that
    // row is the final selection.
    if (LeftButton(doubleClick)) {
      active = 1;
      SelectAt(x, y - 3);
      if (OnDoubleClick) OnDoubleClick(this, x, y);
    }
  } else if (LeftButton(pressed) || LeftButton(held) || LeftButton(doubleClick)) {
    // Pressing outside the list takes the keyboard from it, since ProcessKeys does nothing while
    // active is 0.
    active = 0;
  }
  // Stored even when the cursor is elsewhere, so wheel turns made outside the list do not scroll
  // it later.
  lastWheel_ = wheelNow;
  return gave ? 1 : 0;
}

// Moves the selection for one key code and scrolls just far enough to show it; other codes change
// nothing. With no selection (-1), 208 selects row 0, while 200 leaves it at -1.
void ListBox::Key(int key) {
  bool outside = selectedRow < firstRow || selectedRow >= firstRow + visibleRows_;
  if ((key == 200 || key == 208 || key == 207) && outside) {
    // If the selection was scrolled out of sight, the view is first centred on it: selected row 40
    // with 10 visible gives firstRow 35, and 208 then moves to row 41 inside that view.
    firstRow = selectedRow - visibleRows_ / 2;
    KeepViewInRows();
  }
  switch (key) {
    case 199:
      selectedRow = 0;
      firstRow = 0;
      break;
    case 200:
      if (selectedRow > 0) --selectedRow;
      if (selectedRow < firstRow) firstRow = selectedRow;
      break;
    case 208:
      if (selectedRow < rowCount - 1) ++selectedRow;
      // Stepping below the view makes the selection its last row: row 10 with 10 visible and
      // firstRow 0 gives firstRow 1.
      if (selectedRow >= firstRow + visibleRows_) firstRow = selectedRow - visibleRows_ + 1;
      break;
    case 207:
      selectedRow = rowCount - 1;
      if (selectedRow >= firstRow + visibleRows_) firstRow = selectedRow - visibleRows_ + 1;
      break;
    default:
      return;
  }
  // Needed for 200 without a selection, which has just set firstRow to -1.
  KeepViewInRows();
  if (scrollBar) {
    scrollBar->value = static_cast<float>(firstRow);
    scrollBar->PlaceThumb();
  }
}

void ListBox::ProcessKeys(const FrameInput& input) {
  const unsigned char* pressed = input.KeyEvents2;
  const unsigned char* repeat = input.KeyEvents1;
  const int length = FrameInput::KeyListLength;
  // The row check matters to Key, whose 199 case selects row 0 without looking at rowCount.
  if (!active || rowCount <= 0) return;
  // Both lists end at the first zero byte or at the full length. New presses are handled before
  // repeats.
  for (int i = 0; pressed && i < length && pressed[i]; ++i) Key(pressed[i]);
  for (int i = 0; repeat && i < length && repeat[i]; ++i) Key(repeat[i]);
}

void ListBox::PlaceParts() {
  textArea_.Assign(textAreaRel_.OffsetByOrigin(rect));
  if (background_) background_->SetRect(rect);
  if (scrollBar) scrollBar->SetPosition(scrollRect_.left, scrollRect_.top);
}

// The highlight and icons are not moved here, because Draw places them from textArea_ each time.
void ListBox::Move(float dx, float dy) {
  rect.Assign(rect.Offset(dx, dy));
  textArea_.Assign(textArea_.Offset(dx, dy));
  scrollRect_.Assign(scrollRect_.Offset(dx, dy));
  if (background_) background_->Move(dx, dy);
  if (scrollBar) scrollBar->Move(dx, dy);
}

void ListBox::SetPosition(float x, float y) { Move(x - rect.left, y - rect.top); }

// Move runs first because scrollRect_ is only ever shifted here, never derived again from rect.
// PlaceParts then fits the background to the new size.
void ListBox::SetRect(const FloatRect& r) {
  Move(r.left - rect.left, r.top - rect.top);
  rect.Assign(r);
  PlaceParts();
}

void ListBox::SetAlpha(float alpha) {
  alpha_ = alpha;
  if (background_) background_->SetAlpha(alpha);
  if (highlight_) highlight_->SetAlpha(alpha);
  if (scrollBar) scrollBar->SetAlpha(alpha);
  for (int i = 0; i < kMaxIcons; ++i) {
    if (pool1_[i]) pool1_[i]->SetAlpha(alpha);
    if (pool2_[i]) pool2_[i]->SetAlpha(alpha);
  }
  textColor_ = WithAlpha(textColor_, alpha);
  markedColor_ = WithAlpha(markedColor_, alpha);
}

// The rows and selection stay until Clear or the next Create. With device_ null, AddIcon does
// nothing in the meantime.
void ListBox::Release() {
  DeleteParts();
  device_ = nullptr;
}
