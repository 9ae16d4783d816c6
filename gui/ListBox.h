// Up to 200 rows of text, each with up to two small icons, a highlight under the selected
// row, and selection by mouse, wheel and keys.
#pragma once
#include "app/FrameInput.h"
#include "gui/Control.h"
#include "gui/ListBoxProperty.h"
#include "gui/Picture.h"
#include "gui/ScrollBar.h"
#include "gui/TextWriter.h"

// Declares a text list that takes its whole setup from one ListBoxProperty and is then driven
// through the Control methods. Texts and icon pictures are stored apart: AddItem takes a text with
// two icon numbers, while AddItemIcon and AddItemIcon2 take picture files. The public row numbers
// and the scroll bar pointer are shared with outside code, which can change them between calls.
class ListBox : public Control {
 public:
  static constexpr int kMaxRows = 200;
  static constexpr int kMaxIcons = 200;

  ListBox();
  ~ListBox() override;

  virtual bool Create(const ListBoxProperty& property);
  int Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Move(float dx, float dy) override;
  void SetPosition(float x, float y) override;
  void SetRect(const FloatRect& rect) override;
  void SetAlpha(float alpha) override;
  void Release() override;

  virtual void Clear();
  virtual void AddItem(int icon1, String260 text, int icon2);
  virtual void AddItemIcon(String260 file);
  virtual void AddItemIcon2(String260 file);

  float RowHeight() const { return rowHeight_; }
  int VisibleRows() const { return visibleRows_; }
  int Pool1Count() const { return pool1Count_; }
  int Pool2Count() const { return pool2Count_; }

  int firstRow = 0;
  // Rows count from 0, so the starting value -1 matches no row.
  int markedRow = -1;
  int selectedRow = -1;
  int active = 0;
  int rowCount = 0;
  ScrollBar* scrollBar = nullptr;
  // Has no default here, unlike scrollBar, so it must be assigned before anything reads it.
  String260* rows;  // kMaxRows texts

 private:
  void DeleteParts();
  // Pool, file list and counter are all arguments, so one routine can serve either icon pool.
  void AddIcon(Picture** pool, String260* files, int* count, const String260& file);
  void KeepViewInRows();
  void UpdateRange();
  void SelectAt(float x, float y);
  void Key(int key);
  void PlaceParts();

  FloatRect scrollRect_;
  FloatRect textArea_, textAreaRel_;
  FloatRect highlightRel_, highlightRect_;
  int visibleRows_ = 0;
  TextWriter* writer_ = nullptr;
  float leftMargin_ = 5;
  float rowHeight_ = 0;
  int lastWheel_ = 0;
  bool wheelKnown_ = false;
  Picture* background_ = nullptr;
  Picture* highlight_ = nullptr;
  int iconsShown_ = 0;
  float alpha_ = 1.0f;
  int colorMarked_ = 0;
  unsigned alignment_ = 4;
  float rowSpacing_ = 2;
  SelectCallback onSelect_ = nullptr;
  // The empty braces make every entry null, so an unfilled slot can be told from a picture.
  Picture* pool1_[kMaxIcons] = {};
  Picture* pool2_[kMaxIcons] = {};
  String260* files1_;
  int* icon1_;
  String260* files2_;
  int* icon2_;
  int pool1Count_ = 0;
  int pool2Count_ = 0;
  DWORD textColor_ = 0xFFFFFFFF;
  DWORD markedColor_ = 0xFFFFFFFF;
  PictureProperty iconTemplate_;
  int rowHints_ = 0;
  IDirect3DDevice8* device_ = nullptr;
};
