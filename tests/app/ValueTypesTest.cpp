/*
 * Pins down the small value types the program builds on: rectangles whose edges stay ordered, text
 * buffers of fixed size, and a timer with a lap and a total. The tests share no state and touch no
 * files; the timer test does depend on real time passing.
 */
#include "app/FloatRect.h"
#include "app/String260.h"
#include "app/Timer.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <thread>

TEST(FloatRect, SetOrdersCornersAndScaleRecomputesSize) {
  FloatRect r;
  // The two corners are sorted on each axis separately: x 10 and 5 give left 5 and width 5, y 20
  // and 8 give top 8 and height 12.
  r.Set(10, 20, 5, 8);
  EXPECT_FLOAT_EQ(r.left, 5);
  EXPECT_FLOAT_EQ(r.top, 8);
  EXPECT_FLOAT_EQ(r.right, 10);
  EXPECT_FLOAT_EQ(r.bottom, 20);
  EXPECT_FLOAT_EQ(r.width, 5);
  EXPECT_FLOAT_EQ(r.height, 12);

  FloatRect s = FloatRect().Set(100, 100, 200, 150).Scale(0.5f, 2.0f);
  EXPECT_FLOAT_EQ(s.left, 50);
  EXPECT_FLOAT_EQ(s.top, 200);
  EXPECT_FLOAT_EQ(s.right, 100);
  EXPECT_FLOAT_EQ(s.bottom, 300);
  EXPECT_FLOAT_EQ(s.width, 50);
  EXPECT_FLOAT_EQ(s.height, 100);

  // A negative scale keeps the invariant.
  FloatRect m = FloatRect().Set(10, 10, 20, 30).Scale(-1.0f, 1.0f);
  // Times -1 the edges 10 and 20 become -10 and -20, so they must swap to keep left below right.
  EXPECT_LE(m.left, m.right);
  EXPECT_FLOAT_EQ(m.width, 10);

  // Only the parent's left and top are added: 1 + 100 = 101 and 4 + 200 = 204, with the size
  // unchanged.
  FloatRect child = FloatRect().Set(1, 2, 3, 4).OffsetByOrigin(FloatRect().Set(100, 200, 300, 400));
  EXPECT_FLOAT_EQ(child.left, 101);
  EXPECT_FLOAT_EQ(child.bottom, 204);
  EXPECT_FLOAT_EQ(child.height, 2);
}

TEST(String260, CopiesAreBoundedAndAlwaysTerminated) {
  std::string longText(300, 'x');
  String260 s(longText.c_str());
  EXPECT_EQ(s.Length(), 259u);
  EXPECT_EQ(*s.At(259), '\0');

  String260 a("abc");
  a.Append(longText.c_str());
  // The three letters stay and 256 of the 300 x's fit behind them.
  EXPECT_EQ(a.Length(), 259u);
  EXPECT_EQ(std::strncmp(a.GetText(), "abcxxx", 6), 0);

  String260 folder("data\\textures\\interface\\");
  EXPECT_STREQ(folder.Concat("panel001.jpg").GetText(), "data\\textures\\interface\\panel001.jpg");
  EXPECT_STREQ(folder.GetText(), "data\\textures\\interface\\");  // Concat leaves the object alone
  EXPECT_STREQ(String260("ab").ConcatString(String260("cd")).GetText(), "abcd");

  char small[5];
  CopyText(small, sizeof small, "abcdefgh");
  EXPECT_STREQ(small, "abcd");
  // Four characters and the terminator already fill the buffer, so nothing is appended.
  AppendText(small, sizeof small, "zz");
  EXPECT_STREQ(small, "abcd");
}

TEST(String260, TextsDifferingOnlyAfterTheTerminatorAreEqual) {
  String260 a("name");
  String260 b("name");
  *b.At(10) = 'Q';  // garbage after the terminator
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  EXPECT_TRUE(a != String260("Name"));
}

TEST(Timer, LapRestartsWhileElapsedKeepsGrowingUntilRestart) {
  Timer t;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  double first = t.GetLap();
  double second = t.GetLap();
  // The sleep lasts at least 30 ms; the lower bound leaves some room for clock rounding.
  EXPECT_GE(first, 0.025);
  EXPECT_LT(second, first);
  double e1 = t.GetElapsed();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(t.GetElapsed(), e1);
  EXPECT_GE(e1, first);
  t.Restart();
  EXPECT_LT(t.GetElapsed(), e1);
}
