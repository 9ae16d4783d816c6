// A table of up to 10 columns: row 0 is the header, then up to 198 body rows; each cell holds
// a text and optionally a picture the owner keeps.
#pragma once
#include "app/FrameInput.h"
#include "gui/Control.h"
#include "gui/GridProperty.h"
#include "gui/Picture.h"
#include "gui/ScrollBar.h"
#include "gui/TextWriter.h"

class Grid : public Control {
 public:
  static constexpr int kColumns = 10;
  static constexpr int kRows = 200;   // the cell arrays
  static constexpr int kMaxRows = 199;  // rows the table takes, the header included

  Grid();
  ~Grid() override;

  virtual bool Create(const GridProperty& property);
  int Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void SetCallback(CreateCallback, int) override {}
  void SetCallback(DrawCallback, int) override {}
  void SetCallback(MouseCallback, int) override {}
  void Move(float dx, float dy) override;
  void SetPosition(float x, float y) override;
  void GetRect(FloatRect* out) override;
  void SetRect(const FloatRect&) override {}
  void SetAlpha(float alpha) override;
  void Release() override;

  virtual void AddRow();
  virtual void SetCell(int column, int row, String260 text, Picture* picture);

  const char* CellText(int column, int row) const;
  int VisibleBodyRows() const;

  int rowCount = 0;
  int firstBodyRow = 1;
  int mouseOn = 1;
  ScrollBar* scrollBar = nullptr;

 private:
  FloatRect Cell(int column, float top, float height) const;
  void DrawCell(int column, int row, const FloatRect& cell, TextWriter* writer, DWORD color, bool header);
  void UpdateRange();

  Picture* background_ = nullptr;
  TextWriter* body_ = nullptr;
  TextWriter* header_ = nullptr;
  Picture** pictures_;  // column-major, kColumns x kRows
  String260* texts_;    // column-major, kColumns x kRows
  FloatRect table_;
  int columnCount_ = 2;
  float leftMargin_ = 0, rightMargin_ = 0;
  float widths_[kColumns] = {};
  float headerWidths_[kColumns] = {};
  float rowHeight_ = 40, headerHeight_ = 60;
  int lastWheel_ = 0;
  bool wheelKnown_ = false;
  DWORD bodyColors_[kColumns] = {};
  DWORD headerColors_[kColumns] = {};
  unsigned alignments_[kColumns] = {};
  float alpha_ = 1.0f;
};
