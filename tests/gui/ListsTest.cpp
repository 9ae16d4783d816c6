// Scroll bars (thumb, step, keys, wheel, drag), list boxes (rows, scrolling, key navigation,
// icons) and grids (rows, cells, visible rows, header widths).
#include <string>

#include "GuiFixture.h"
#include "gui/Grid.h"
#include "gui/ListBox.h"
#include "gui/ScrollBar.h"

using guitest::KeyFrame;
using guitest::MouseFrame;
using guitest::Rect;
using guitest::SendKeys;
using guitest::SendMouse;

namespace {

// Drives real scroll bars, list boxes and grids one input frame at a time and checks their public
// state after each frame. Bar, List and Table fill in the properties for a known geometry, and
// MakeList sizes a list to an exact number of visible rows. Controls remember the wheel total, the
// drag, the selection and the active flag, so the frames and case tables inside a test mostly
// build on one another and must keep their order. Only the icon test and the grid tests draw,
// between BeginFrame and ReadBack.
ScrollBarProperty Bar(IDirect3DDevice8* device, float min, float max, float value, int horizontal) {
  ScrollBarProperty p;
  p.device = device;
  p.horizontal = horizontal;
  if (horizontal) {
    // Screen position of the bar; the track and thumb below are relative to it. The thumb is
    // centred on the value's point, so at the minimum it covers 90..110, half of it before the
    // bar's left edge.
    p.rect = Rect(100, 100, 300, 120);
    p.trackRect = Rect(0, 0, 200, 20);
    p.thumbRect = Rect(0, 0, 20, 20);
  } else {
    p.rect = Rect(100, 100, 120, 300);
    p.trackRect = Rect(0, 0, 20, 200);
    p.thumbRect = Rect(0, 0, 20, 20);
  }
  p.minimum = min;
  p.maximum = max;
  p.initialValue = value;
  return p;
}

TEST(ScrollBarTest, ThumbFollowsTheValueWithinTheRange) {
  REQUIRE_DEVICE();
  struct Case {
    float min, max, value;
    float thumbLeft, clamped;
  } cases[] = {
      {0, 10000, 5000, 190, 5000}, {0, 0, 40, 90, 0},        {0, 10000, 12000, 290, 10000},
      {0, 10000, -5, 90, 0},       {100, 200, 150, 190, 150}, {-50, 50, 0, 190, 0},
  };
  // Expected thumb left is 100 + 200 * (value - min) / (max - min) - 10: 5000 of 0..10000 gives
  // 100 + 100 - 10 = 190. Values outside the range are clamped first, so 12000 becomes 10000 and
  // gives 290. An empty range pins the thumb to the start at 90.
  for (const Case& c : cases) {
    ScrollBar bar;
    ASSERT_TRUE(bar.Create(Bar(device, c.min, c.max, c.value, 1)));
    EXPECT_FLOAT_EQ(bar.ThumbRect().left, c.thumbLeft) << c.min << ".." << c.max << " at " << c.value;
    EXPECT_FLOAT_EQ(bar.value, c.clamped);
    EXPECT_FLOAT_EQ(bar.ThumbRect().width, 20);
  }
  ScrollBar bar;
  ASSERT_TRUE(bar.Create(Bar(device, 0, 10000, 0, 1)));
  EXPECT_FLOAT_EQ(bar.Step(), 50);  // value per pixel of the 200-pixel bar
  // SetRange has to recompute the step: 1000 / 200 pixels = 5.
  bar.SetRange(0, 1000);
  EXPECT_FLOAT_EQ(bar.Step(), 5);
}

TEST(ScrollBarTest, KeysMoveItOnlyWhileActive) {
  REQUIRE_DEVICE();
  ScrollBar bar;
  ASSERT_TRUE(bar.Create(Bar(device, 0, 200, 100, 0)));  // vertical, step 1
  // The codes are DirectInput key codes: 208 Down, 200 Up, 203 Left, 205 Right, 207 End, 199 Home.
  SendKeys(bar, KeyFrame().Press({208}));
  EXPECT_FLOAT_EQ(bar.value, 100);  // inactive
  // The press lands on the track, below the thumb at y 190..210. It makes the bar active but
  // leaves the value at 100, as the first case relies on.
  SendMouse(bar, MouseFrame::At(110, 250).Press());
  ASSERT_EQ(bar.active, 1);
  struct Case {
    KeyFrame keys;
    float value;
  } cases[] = {
      {KeyFrame().Press({208}), 101},       {KeyFrame().Press({200, 200}), 99},
      {KeyFrame().Repeat({208, 208}), 101}, {KeyFrame().Press({203, 205}), 101},  // left/right: not this bar
      {KeyFrame().Press({207}), 200},       {KeyFrame().Press({199}), 0},
      {KeyFrame().Repeat({207}), 0},  // End and Home only when pressed
  };
  // All cases act on the same bar, so each value starts from the one before: 100, 101, 99, 101,
  // 101, 200, 0, 0. Two equal codes in one frame count as two steps.
  for (const Case& c : cases) {
    SendKeys(bar, c.keys);
    EXPECT_FLOAT_EQ(bar.value, c.value);
  }
  // A press outside the bar takes the active state away.
  SendMouse(bar, MouseFrame::At(500, 500).Press());
  EXPECT_EQ(bar.active, 0);
}

TEST(ScrollBarTest, DraggingKeepsTheGrabbedPointUnderThePointerAndTheWheelSteps) {
  REQUIRE_DEVICE();
  ScrollBar bar;
  ASSERT_TRUE(bar.Create(Bar(device, 0, 200, 0, 1)));  // thumb 90..110, step 1
  SendMouse(bar, MouseFrame::At(95, 110).Wheel(960));     // the wheel's running total is only learnt
  EXPECT_FLOAT_EQ(bar.value, 0);
  // Grabs the thumb 15 pixels from its left edge (105 - 90). The wheel total stays at 960 during
  // the drag so that only the pointer moves the value.
  SendMouse(bar, MouseFrame::At(105, 110).Press().Hold().Wheel(960));
  ASSERT_TRUE(bar.Dragging());
  // The thumb's left edge goes to 145 - 15 = 130 and its centre to 140, which is 40 pixels along
  // the bar and so value 40.
  SendMouse(bar, MouseFrame::At(145, 110).Hold().Wheel(960));
  EXPECT_FLOAT_EQ(bar.value, 40);
  EXPECT_FLOAT_EQ(bar.ThumbRect().left, 130);
  SendMouse(bar, MouseFrame::At(400, 110).Hold().Wheel(960));  // past the end: clamped
  EXPECT_FLOAT_EQ(bar.value, 200);
  // The grabbed point waits at the end (thumb 290 + grab 15): the way back counts from there.
  SendMouse(bar, MouseFrame::At(380, 110).Hold().Wheel(960));
  EXPECT_FLOAT_EQ(bar.value, 200);
  // 285 - 15 = 270 for the left edge, centre 280, value 180: the bar follows again once the
  // grabbed point is back in range.
  SendMouse(bar, MouseFrame::At(285, 110).Hold().Wheel(960));
  EXPECT_FLOAT_EQ(bar.value, 180);
  // A frame without Hold ends the drag; the value stays at 180.
  SendMouse(bar, MouseFrame::At(150, 110).Wheel(960));  // released
  EXPECT_FALSE(bar.Dragging());
  float v = bar.value;
  SendMouse(bar, MouseFrame::At(150, 110).Wheel(840));  // one notch towards the user
  // One notch moves 12 steps, and a falling total raises the value: 180 becomes 192, still below
  // the maximum of 200, so clamping does not hide the step.
  EXPECT_FLOAT_EQ(bar.value, v + 12);
}

TEST(ScrollBarTest, ArrowsStepOnAPressAndWhileTheButtonRepeats) {
  REQUIRE_DEVICE();
  ScrollBarProperty p = Bar(device, 0, 200, 100, 1);  // step 1
  p.hasDecrement = p.hasIncrement = 1;
  // Arrow rectangles are relative to the bar: this one covers x 80..100 on the screen, the other
  // 300..320.
  p.decrement.rect = Rect(-20, 0, 0, 20);  // left of the bar
  p.increment.rect = Rect(200, 0, 220, 20);
  p.increment.hasHint = 1;
  p.increment.HintText = "More";
  ScrollBar bar;
  ASSERT_TRUE(bar.Create(p));
  struct Case {
    MouseFrame mouse;
    float value;
  } cases[] = {
      {MouseFrame::At(310, 110).Press(), 101},  {MouseFrame::At(310, 110).Hold(), 101},
      {MouseFrame::At(310, 110).Repeat(), 102}, {MouseFrame::At(90, 110).Press(), 101},
      {MouseFrame::At(85, 110).Repeat(), 100},  {MouseFrame::At(350, 110).Press(), 100},
  };
  // The cases run on one bar from 100: the press at 310 gives 101, Hold alone changes nothing,
  // Repeat gives 102, and the left arrow goes back to 101 and 100. At 350 the pointer is past both
  // arrows.
  for (const Case& c : cases) {
    SendMouse(bar, c.mouse);
    EXPECT_FLOAT_EQ(bar.value, c.value);
  }
  HintProperty hp;
  hp.device = device;
  hp.pointerRect = Rect(0, 0, 30, 30);
  Hint hint;
  ASSERT_TRUE(hint.Create(hp));
  // No button is down here; resting on the arrow is enough for its text to reach the hint and for
  // the call to return 1.
  EXPECT_EQ(SendMouse(bar, MouseFrame::At(310, 110), &hint), 1);  // the arrow's hint counts
  EXPECT_STREQ(hint.Text(), "More");
}

ListBoxProperty List(IDirect3DDevice8* device, int fontSize = 16) {
  ListBoxProperty p;
  p.device = device;
  p.rect = Rect(100, 100, 400, 400);
  p.textArea = Rect(0, 0, 280, 0);
  p.rowFont.size = fontSize;
  p.hasScrollBar = 1;
  // Starts with an empty range; the list widens it as rows are added.
  p.scrollBar = Bar(device, 0, 0, 0, 0);
  p.scrollBar.rect = Rect(280, 0, 300, 300);
  p.iconsShown = 1;
  return p;
}

// A list showing exactly `visible` rows of `rows`.
void MakeList(ListBox& list, IDirect3DDevice8* device, int rows, int visible) {
  ListBoxProperty p = List(device);
  // The row height depends on the font, so a throwaway list is created first just to measure it.
  ListBox probe;
  ASSERT_TRUE(probe.Create(p));
  float rowH = probe.RowHeight();
  // The extra half row keeps rounding from losing the last row: for 4 visible rows the area is 4.5
  // rows high, and the partial row does not count.
  p.textArea = Rect(0, 0, 280, rowH * visible + rowH / 2);
  ASSERT_TRUE(list.Create(p));
  ASSERT_EQ(list.VisibleRows(), visible);
  // An icon index of -1 means that the row has no icon.
  for (int i = 0; i < rows; ++i) list.AddItem(-1, ("Row " + std::to_string(i)).c_str(), -1);
}

TEST(ListBoxTest, RowsAndScrollRange) {
  REQUIRE_DEVICE();
  ListBox list;
  MakeList(list, device, 3, 4);
  EXPECT_GT(list.RowHeight(), 10);
  EXPECT_FLOAT_EQ(list.scrollBar->Maximum(), 0);  // fewer rows than fit
  // Tries to reach 250 rows, but the list stops at 200; the later calls are ignored. The scroll
  // range is then 200 - 4 = 196.
  for (int i = 3; i < 250; ++i) list.AddItem(-1, "more", -1);
  EXPECT_EQ(list.rowCount, 200);
  EXPECT_FLOAT_EQ(list.scrollBar->Maximum(), 196);
  // Moves both fields off their reset values so that Clear is seen to restore them.
  list.selectedRow = 5;
  list.firstRow = 3;
  list.Clear();
  EXPECT_EQ(list.rowCount, 0);
  EXPECT_EQ(list.selectedRow, -1);
  EXPECT_EQ(list.firstRow, 0);
  EXPECT_FLOAT_EQ(list.scrollBar->Maximum(), 0);
}

TEST(ListBoxTest, KeyNavigationKeepsTheSelectionInView) {
  REQUIRE_DEVICE();
  ListBox list;
  MakeList(list, device, 10, 4);
  SendKeys(list, KeyFrame().Press({208}));
  EXPECT_EQ(list.selectedRow, -1);  // not active yet
  // One pixel below the list's top edge at 100, so the press makes the list active and selects row
  // 0 as well.
  SendMouse(list, MouseFrame::At(150, 101).Press());
  ASSERT_EQ(list.active, 1);
  ASSERT_EQ(list.selectedRow, 0);
  struct Case {
    const char* what;
    KeyFrame keys;
    int selected, first;
  } cases[] = {
      {"Up at the top", KeyFrame().Press({200}), 0, 0},
      {"Down x3 stays in view", KeyFrame().Press({208, 208, 208}), 3, 0},
      {"Down scrolls one row", KeyFrame().Press({208}), 4, 1},
      {"repeated Down", KeyFrame().Repeat({208, 208}), 6, 3},
      {"End", KeyFrame().Press({207}), 9, 6},
      {"Down at the bottom", KeyFrame().Press({208}), 9, 6},
      {"Up inside the view", KeyFrame().Press({200}), 8, 6},
      {"Home", KeyFrame().Press({199}), 0, 0},
  };
  // Each case continues from the last. With 4 visible rows, Down from row 3 to 4 moves the view
  // from 0..3 to 1..4, and two repeats more give 3..6. End selects row 9 and shows 6..9, the last
  // full view of 10 rows. The scroll bar's value has to equal firstRow after every key.
  for (const Case& c : cases) {
    SendKeys(list, c.keys);
    EXPECT_EQ(list.selectedRow, c.selected) << c.what;
    EXPECT_EQ(list.firstRow, c.first) << c.what;
    EXPECT_FLOAT_EQ(list.scrollBar->value, static_cast<float>(list.firstRow)) << c.what;
  }
  // A selection scrolled out of view is first brought back to the middle.
  list.selectedRow = 8;
  list.firstRow = 0;
  // Row 8 is outside the view 0..3, so the view first moves to 6..9; Up then selects row 7, which
  // is already visible.
  SendKeys(list, KeyFrame().Press({200}));
  EXPECT_EQ(list.selectedRow, 7);
  EXPECT_EQ(list.firstRow, 6);
}

// Last row reported through onSelect. It outlives each test, so it is set to -1 wherever a missing
// callback must be noticed.
int gSelected = -1;
void OnSelect(Control*, float, float, int row) { gSelected = row; }

TEST(ListBoxTest, WheelScrollsOneRowPerNotchAndTheMouseSelects) {
  REQUIRE_DEVICE();
  ListBox list;
  MakeList(list, device, 10, 4);
  // The first total, 1200, is only the starting point and must not scroll.
  SendMouse(list, MouseFrame::At(150, 110).Wheel(1200));
  EXPECT_EQ(list.firstRow, 0);
  struct Case {
    int wheel, first;
  } cases[] = {{1080, 1}, {840, 3}, {0, 6}, {600, 1}, {2000, 0}};
  // The totals are compared with the previous frame: 1200 to 1080 is one notch down, to 840 two
  // more (row 3), to 0 seven more, clamped to 10 - 4 = 6. Going up to 600 is five notches back to
  // row 1, and 2000 is clamped to row 0.
  for (const Case& c : cases) {
    SendMouse(list, MouseFrame::At(150, 110).Wheel(c.wheel));
    EXPECT_EQ(list.firstRow, c.first) << c.wheel;
  }
  SendMouse(list, MouseFrame::At(600, 110).Wheel(-5000));  // outside: no scrolling
  EXPECT_EQ(list.firstRow, 0);
  ListBoxProperty p = List(device);
  p.textArea = Rect(0, 0, 280, list.RowHeight() * 4.5f);
  p.onSelect = OnSelect;
  ASSERT_TRUE(list.Create(p));
  for (int i = 0; i < 10; ++i) list.AddItem(-1, "r", -1);
  list.firstRow = 2;
  float rowH = list.RowHeight();
  // 1.5 row heights below the top is the second visible row; with firstRow at 2 that is row 3.
  SendMouse(list, MouseFrame::At(150, static_cast<int>(100 + rowH * 1.5f)).Press());
  EXPECT_EQ(gSelected, 3);
  // With the button held the selection follows the pointer: the fourth visible row is 3 + 2 = 5.
  SendMouse(list, MouseFrame::At(150, static_cast<int>(100 + rowH * 3.5f)).Hold());
  EXPECT_EQ(list.selectedRow, 5);
  gSelected = -1;
  SendMouse(list, MouseFrame::At(150, static_cast<int>(100 + rowH * 9.5f)).Press());  // row 11 does not exist
  EXPECT_EQ(gSelected, -1);
}

TEST(ListBoxTest, RowHintsEndWithTheRowsAndTheTopPixelsPickTheFirstRow) {
  REQUIRE_DEVICE();
  ListBox list;
  ListBoxProperty p = List(device);
  ListBox probe;
  ASSERT_TRUE(probe.Create(p));
  float rowH = probe.RowHeight();
  p.textArea = Rect(0, 0, 280, rowH * 4 + rowH / 2);
  // Makes HintText follow the row under the pointer.
  p.rowHints = 1;
  p.onSelect = OnSelect;
  ASSERT_TRUE(list.Create(p));
  for (int i = 0; i < 3; ++i) list.AddItem(-1, ("Row " + std::to_string(i)).c_str(), -1);
  SendMouse(list, MouseFrame::At(150, static_cast<int>(100 + rowH * 2.5f)));
  EXPECT_STREQ(list.HintText.GetText(), "Row 2");
  // This spot is inside the text area, which has room for 4 rows, but only 3 exist; the old hint
  // must be cleared, not kept.
  SendMouse(list, MouseFrame::At(150, static_cast<int>(100 + rowH * 3.5f)));  // no fourth row
  EXPECT_STREQ(list.HintText.GetText(), "");

  // A double click is looked up 3 pixels higher: in the top pixels it is the first row.
  gSelected = -1;
  // 101 - 3 = 98 lies above the list's top edge at 100, so without a limit the lookup would leave
  // the list instead of giving row 0.
  SendMouse(list, MouseFrame::At(150, 101).Double());
  EXPECT_EQ(gSelected, 0);
  EXPECT_EQ(list.selectedRow, 0);
}

TEST(ListBoxTest, IconIndicesOutsideThePoolsAreNotDrawn) {
  REQUIRE_DEVICE();
  ListBox list;
  MakeList(list, device, 0, 4);
  list.AddItemIcon("data\\textures\\interface\\backdrop.tga");
  EXPECT_EQ(list.Pool1Count(), 1);
  list.AddItem(0, "valid", -1);
  // The first pool holds one picture and none was added to the second, so both 7 and 3 are out of
  // range; adding such a row must still work.
  list.AddItem(7, "past the pool", 3);
  list.AddItem(-2, "negative", -9);
  // Clear empties the picture pool along with the rows, so index 0, valid before, has no picture
  // behind it in the next row.
  list.Clear();
  list.AddItem(0, "after Clear the pool is empty", 0);
  guitest::Env::Get().BeginFrame(0xFF000000);
  list.Draw(1);  // must not touch pictures that do not exist
  guitest::Env::Get().ReadBack();
  EXPECT_EQ(list.Pool1Count(), 0);
}

GridProperty Table(IDirect3DDevice8* device) {
  GridProperty p;
  p.device = device;
  p.rect = Rect(100, 100, 500, 300);
  p.columnCount = 3;
  // The three widths add up to the grid's 400 pixels; column 1 therefore covers x 200..350 on the
  // screen.
  p.columnWidths[0] = 100;
  p.columnWidths[1] = 150;
  p.columnWidths[2] = 150;
  p.rowHeight = 20;
  p.headerHeight = 40;
  p.hasScrollBar = 1;
  p.scrollBar = Bar(device, 0, 0, 0, 0);
  p.scrollBar.rect = Rect(400, 0, 420, 200);
  return p;
}

TEST(GridTest, RowsCellsAndScrolling) {
  REQUIRE_DEVICE();
  Grid grid;
  ASSERT_TRUE(grid.Create(Table(device)));
  // (200 - 40) / 20 = 8 rows fit under the header.
  EXPECT_EQ(grid.VisibleBodyRows(), 8);
  // The arguments are column, then row. Writing to row 3 creates the rows before it, so rowCount
  // becomes 4 and the untouched cells read as empty text.
  grid.SetCell(1, 3, "cell", nullptr);
  EXPECT_EQ(grid.rowCount, 4);
  EXPECT_STREQ(grid.CellText(1, 3), "cell");
  EXPECT_STREQ(grid.CellText(0, 3), "");
  grid.SetCell(0, 250, "beyond", nullptr);  // outside the table: ignored, no endless loop
  grid.SetCell(10, 1, "beyond", nullptr);
  grid.SetCell(0, 199, "beyond", nullptr);
  EXPECT_EQ(grid.rowCount, 4);
  // Row 198 is the last one accepted, which makes 199 rows the limit; AddRow on a full grid
  // changes nothing.
  grid.SetCell(0, 198, "last", nullptr);
  EXPECT_EQ(grid.rowCount, 199);
  grid.AddRow();
  EXPECT_EQ(grid.rowCount, 199);
  // Row 0 is the header and does not scroll, hence the - 1: 198 body rows less 8 visible ones
  // leave 190.
  EXPECT_FLOAT_EQ(grid.scrollBar->Maximum(), 199 - 8 - 1);
  // The grid keeps its rows over a new Create.
  ASSERT_TRUE(grid.Create(Table(device)));
  EXPECT_EQ(grid.rowCount, 199);
  guitest::Env::Get().BeginFrame(0xFF000000);
  grid.Draw(1);
  guitest::Env::Get().ReadBack();
  grid.mouseOn = 0;
  EXPECT_EQ(SendMouse(grid, MouseFrame::At(0, 0)), 0);
}

TEST(GridTest, HeaderLabelWidthNarrowsOrWidensOnlyAboveTen) {
  REQUIRE_DEVICE();
  guitest::Env& env = guitest::Env::Get();
  // Draws a grid with a single header letter and returns the x of its rightmost bright pixel, or
  // -1 if nothing was drawn.
  auto inkSpan = [&](float headerWidth) {
    GridProperty p = Table(device);
    // Without a scroll bar the header text is the only thing that can count as ink.
    p.hasScrollBar = 0;
    p.headerWidths[1] = headerWidth;
    p.alignments[1] = 2;  // right-aligned: the ink ends at the cell's right edge
    Grid grid;
    // ASSERT_TRUE would not compile here, because it returns without a value and this lambda
    // returns an int.
    EXPECT_TRUE(grid.Create(p));
    grid.SetCell(1, 0, "H", nullptr);
    env.BeginFrame(0xFF000000);
    grid.Draw(1);
    std::vector<uint32_t> px = env.ReadBack();
    int right = -1;
    // These lines are the 40-pixel header; the green threshold passes over faint glyph edges.
    for (int y = 100; y < 140; ++y)
      for (int x = 0; x < guitest::kScreenW; ++x)
        if (((px[y * guitest::kScreenW + x] >> 8) & 0xFF) > 0x40 && x > right) right = x;
    return right;
  };
  // 0 means no width of its own, 10 is the largest value that is still ignored, and 50 takes
  // effect.
  int full = inkSpan(0), ten = inkSpan(10), narrow = inkSpan(50);
  EXPECT_NEAR(full, 350, 3);  // column 1 spans 200..350
  EXPECT_EQ(ten, full);
  EXPECT_NEAR(narrow, 275 + 25, 3);  // 50 wide around the column's centre 275
}

}  // namespace
