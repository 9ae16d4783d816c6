/*
 * Shows a scrollable table of texts and pictures under a fixed header row. Cells are stored column
 * by column, at column * kRows + row, and row 0 is the header, so rowCount includes it. Adding
 * rows updates the scroll bar's range, ProcessMouse turns the bar's value into firstBodyRow, and
 * Draw shows the rows from there on. Cell positions are worked out from table_ at each draw, and
 * rect is kept equal to it.
 */
#include "gui/Grid.h"

#include <cmath>

#include "gui/ControlColor.h"

Grid::Grid() : pictures_(new Picture*[kColumns * kRows]()), texts_(new String260[kColumns * kRows]) {
  table_.Set(100, 100, 200, 200);
  rect.Assign(table_);
}

Grid::~Grid() {
  Release();
  delete[] pictures_;
  delete[] texts_;
}

// On failure the parts already made stay until the next Release, which Create itself and the
// destructor call.
bool Grid::Create(const GridProperty& p) {
  Release();
  if (!p.device) return false;
  table_.Assign(p.rect);
  rect.Assign(table_);
  visible = p.visible;
  // The count is held within 0 to kColumns because it bounds the loops over the per-column arrays.
  columnCount_ = p.columnCount < 0 ? 0 : (p.columnCount > kColumns ? kColumns : p.columnCount);
  leftMargin_ = p.leftMargin;
  rightMargin_ = p.rightMargin;
  for (int c = 0; c < columnCount_; ++c) {
    widths_[c] = p.columnWidths[c];
    headerWidths_[c] = p.headerWidths[c];
    bodyColors_[c] = p.bodyColors[c];
    headerColors_[c] = p.headerColors[c];
    alignments_[c] = p.alignments[c];
  }
  rowHeight_ = p.rowHeight;
  headerHeight_ = p.headerHeight;
  if (p.hasBackground) {
    PictureProperty bp = p.background;
    bp.device = p.device;
    bp.visible = p.visible;
    bp.rect.Assign(table_);
    background_ = new Picture();
    if (!background_->Create(bp)) return false;
  }
  FontProperty bf = p.bodyFont, hf = p.headerFont;
  bf.device = hf.device = p.device;
  body_ = new TextWriter();
  header_ = new TextWriter();
  if (!body_->Create(bf) || !header_->Create(hf)) return false;
  if (p.hasScrollBar) {
    ScrollBarProperty sp = p.scrollBar;
    sp.device = p.device;
    sp.visible = p.visible;
    sp.rect.Assign(p.scrollBar.rect.OffsetByOrigin(table_));
    scrollBar = new ScrollBar();
    if (!scrollBar->Create(sp)) return false;
    UpdateRange();
  }
  for (int c = 0; c < kColumns; ++c) pictures_[c * kRows] = nullptr;
  // The next ProcessMouse takes the wheel position it finds as its starting point, so earlier
  // turning does not scroll the table.
  wheelKnown_ = false;
  return true;
}

// Only whole rows count: a height of 200 with a header of 20 and rows of 25 gives 180 / 25, so 7.
// A row height of zero or less gives 0.
int Grid::VisibleBodyRows() const {
  return rowHeight_ > 0 ? static_cast<int>((table_.height - headerHeight_) / rowHeight_) : 0;
}

// The extra 1 is the header row. With rowCount 20 and 7 visible rows the top value is 12;
// ProcessMouse makes that firstBodyRow 13, and Draw shows rows 13 to 19, the last seven.
void Grid::UpdateRange() {
  if (!scrollBar) return;
  float top = static_cast<float>(rowCount - VisibleBodyRows() - 1);
  scrollBar->SetRange(0, top > 0 ? top : 0);
}

void Grid::AddRow() {
  if (rowCount >= kMaxRows) return;
  for (int c = 0; c < kColumns; ++c) {
    texts_[c * kRows + rowCount].Assign("");
    pictures_[c * kRows + rowCount] = nullptr;
  }
  ++rowCount;
  UpdateRange();
}

// Missing rows up to the given one are added empty, so row 5 in an empty grid creates rows 0 to 5.
// The picture is only pointed to: the grid never deletes it, so it must live as long as the cell
// uses it.
void Grid::SetCell(int column, int row, String260 text, Picture* picture) {
  // Cells outside the table are ignored (adding rows could never reach them).
  if (column < 0 || column >= kColumns || row < 0 || row >= kMaxRows) return;
  while (rowCount <= row) AddRow();
  texts_[column * kRows + row] = text;
  pictures_[column * kRows + row] = picture;
}

const char* Grid::CellText(int column, int row) const {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return "";
  return texts_[column * kRows + row].GetText();
}

// With the table at 100, columns 50 and 80 wide and margins 4 and 6, column 1 runs from 154 to
// 224.
FloatRect Grid::Cell(int column, float top, float height) const {
  float before = 0;
  for (int c = 0; c < column; ++c) before += widths_[c];
  FloatRect r;
  r.Set(table_.left + leftMargin_ + before, top, table_.left + before + widths_[column] - rightMargin_, top + height);
  return r;
}

void Grid::DrawCell(int column, int row, const FloatRect& cell, TextWriter* writer, DWORD color, bool header) {
  Picture* pic = pictures_[column * kRows + row];
  if (pic) {
    FloatRect pr;
    pic->GetRect(&pr);
    // A picture wider than the cell is squeezed to its width; a narrower one keeps its size at the
    // left edge.
    float left = cell.left, right = pr.width > cell.width ? cell.right : cell.left + pr.width;
    float top, bottom;
    float limit = header ? headerHeight_ : rowHeight_;
    if (pr.height > limit) {
      top = cell.top;
      bottom = cell.bottom;
    } else {
      // A picture 12 high in a cell 20 high from 100 runs from 104 to 116.
      top = cell.top + (cell.height - pr.height) / 2;
      bottom = top + pr.height;
    }
    FloatRect fitted;
    fitted.Set(left, top, right, bottom);
    pic->SetRect(fitted);
    pic->Draw(1);
  }
  if (writer) writer->DrawText(texts_[column * kRows + row].GetText(), cell, color, alignments_[column]);
}

int Grid::Draw(int) {
  if (!visible) return 0;
  if (background_) background_->Draw(1);
  if (scrollBar) scrollBar->Draw(1);
  int last = VisibleBodyRows() + firstBodyRow;
  if (last > rowCount) last = rowCount;
  if (rowCount > 0) {
    for (int c = 0; c < columnCount_; ++c) {
      FloatRect cell = Cell(c, table_.top, headerHeight_);
      // A header width above 10 replaces the column's own width, centred on the same middle: 40 in
      // a cell from 154 to 224 gives 169 to 209.
      if (headerWidths_[c] > 10) {
        float mid = (cell.left + cell.right) / 2;
        cell.Set(mid - headerWidths_[c] / 2, cell.top, mid + headerWidths_[c] / 2, cell.bottom);
      }
      DrawCell(c, 0, cell, header_, headerColors_[c], true);
    }
  }
  // Row 0 is skipped here because it was drawn as the header. Row firstBodyRow lies directly below
  // the header.
  for (int row = firstBodyRow < 1 ? 1 : firstBodyRow; row < last; ++row) {
    float top = table_.top + headerHeight_ + (row - firstBodyRow) * rowHeight_;
    for (int c = 0; c < columnCount_; ++c) DrawCell(c, row, Cell(c, top, rowHeight_), body_, bodyColors_[c], false);
  }
  return 0;
}

int Grid::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (!mouseOn) return 0;
  if (!scrollBar) return 1;
  int wheelNow = input.WheelPos;
  if (!wheelKnown_) {
    lastWheel_ = wheelNow;
    wheelKnown_ = true;
  }
  scrollBar->ProcessMouse(input, hint);
  // Value 0 means row 1, the first below the header. This is read before the wheel step, so a
  // wheel turn reaches firstBodyRow on the next call.
  firstBodyRow = static_cast<int>(scrollBar->value) + 1;
  FloatRect sr;
  scrollBar->GetRect(&sr);
  if (wheelNow != lastWheel_ && sr.height > 0) {
    // A rising wheel position scrolls up. A fall of 120 with a range of 12 and a bar 144 high adds
    // 120 * 0.1 * 12 / 144 = 1 row.
    scrollBar->value += (lastWheel_ - wheelNow) * 0.1f * std::fabs(static_cast<float>(rowCount - VisibleBodyRows() - 1)) / sr.height;
    scrollBar->PlaceThumb();
  }
  lastWheel_ = wheelNow;
  return 1;
}

void Grid::Move(float dx, float dy) {
  table_.Assign(table_.Offset(dx, dy));
  rect.Assign(table_);
  if (background_) background_->Move(dx, dy);
  if (scrollBar) scrollBar->Move(dx, dy);
}

void Grid::SetPosition(float x, float y) { Move(x - table_.left, y - table_.top); }

void Grid::GetRect(FloatRect* out) {
  if (out) out->Assign(table_);
}

// Cell pictures are not touched and keep their own alpha.
void Grid::SetAlpha(float alpha) {
  alpha_ = alpha;
  if (background_) background_->SetAlpha(alpha);
  if (scrollBar) scrollBar->SetAlpha(alpha);
  for (int c = 0; c < kColumns; ++c) {
    bodyColors_[c] = WithAlpha(bodyColors_[c], alpha);
    headerColors_[c] = WithAlpha(headerColors_[c], alpha);
  }
}

// Pointers are cleared after deletion, so a repeated call does nothing. Texts, cell pictures and
// rowCount stay as they are.
void Grid::Release() {
  delete background_;
  background_ = nullptr;
  delete body_;
  body_ = nullptr;
  delete header_;
  header_ = nullptr;
  delete scrollBar;
  scrollBar = nullptr;
}
