// What a player sees: a message box over a full-screen picture, read back from the screen and
// saved as a PNG. The text must be legible: glyph pixels of the menu.xml colour inside the
// label's rectangle, none outside it.
#include <png.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GuiFixture.h"
#include "gui/Hint.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"

using guitest::kScreenH;
using guitest::kScreenW;
using guitest::Rect;

namespace {

void SavePng(const std::string& path, const std::vector<uint32_t>& argb) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, kScreenW, kScreenH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(kScreenW * 3);
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      uint32_t c = argb[y * kScreenW + x];
      row[x * 3] = (c >> 16) & 0xFF;
      row[x * 3 + 1] = (c >> 8) & 0xFF;
      row[x * 3 + 2] = c & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// The label colour of the fixture's Interface.MsgBox.Label is #20E040.
bool LabelColoured(uint32_t c) {
  int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return g > 0x90 && g > r + 0x50 && g > b + 0x40;
}

TEST(Render, MessageBoxOverAPictureIsLegible) {
  REQUIRE_DEVICE();
  guitest::Env& env = guitest::Env::Get();
  PictureProperty pp;
  pp.device = device;
  pp.rect = Rect(0, 0, kScreenW, kScreenH);
  pp.textureFile = "data\\textures\\interface\\backdrop.tga";
  Picture backdrop;
  ASSERT_TRUE(backdrop.Create(pp));
  MsgBox box;
  ASSERT_TRUE(box.Create());
  box.Show("Player one wins!*Press OK to go on.", 0);

  env.BeginFrame(0xFF000000);
  device->SetRenderState(D3DRS_LIGHTING, TRUE);
  backdrop.Draw(1);
  box.Draw(1);
  std::vector<uint32_t> px = env.ReadBack();
  std::string path = std::string(GUI_SHOT_DIR) + "/gui_msgbox.png";
  SavePng(path, px);
  std::printf("message box picture: %s\n", path.c_str());

  // The label rectangle (356, 323)-(683, 376); glyph edges may reach one pixel past it.
  int inside = 0, outside = 0, rowsWithInk = 0;
  for (int y = 0; y < kScreenH; ++y) {
    bool ink = false;
    for (int x = 0; x < kScreenW; ++x) {
      if (!LabelColoured(px[y * kScreenW + x])) continue;
      if (x >= 355 && x <= 684 && y >= 322 && y <= 377) {
        ++inside;
        ink = true;
      } else {
        ++outside;
      }
    }
    rowsWithInk += ink;
  }
  EXPECT_GT(inside, 400);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(rowsWithInk, 25);  // two lines of text
  // The backdrop shows around the box, the box's own panel inside it.
  EXPECT_EQ(px[10 * kScreenW + 10] & 0xFFFFFF, 0x808080u);
  uint32_t panel = px[480 * kScreenW + 300] & 0xFFFFFF;
  EXPECT_EQ(panel, 0x203060u);
  // The OK caption (disabled colour #C0C0C0 while the pointer is away) sits in its button.
  int caption = 0;
  for (int y = 424; y < 465; ++y)
    for (int x = 436; x < 586; ++x) {
      uint32_t c = px[y * kScreenW + x];
      if (((c >> 8) & 0xFF) > 0xA0 && ((c >> 16) & 0xFF) > 0xA0) ++caption;
    }
  EXPECT_GT(caption, 30);
}

TEST(Render, APictureThatCannotBeDecodedIsLogged) {
  REQUIRE_DEVICE();
  ASSERT_TRUE(Utility);
  Utility->OpenLog("render-test.log");
  FILE* f = std::fopen("data/textures/interface/noise001.jpg", "wb");
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < 4096; ++i) std::fputc((i * 7919 + 13) & 0xFF, f);
  std::fclose(f);
  PictureProperty p;
  p.device = device;
  p.rect = Rect(0, 0, 64, 64);
  p.textureFile = "data\\textures\\interface\\noise001.jpg";
  Picture pic;
  ASSERT_TRUE(pic.Create(p));  // the control stands, drawn without its picture
  EXPECT_EQ(pic.GetTexture().Get(), nullptr);
  std::ifstream log("render-test.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("noise001.jpg cannot be loaded"), std::string::npos) << text;
}

TEST(Render, TooltipAppearsBesideTheRestingPointer) {
  REQUIRE_DEVICE();
  guitest::Env& env = guitest::Env::Get();
  HintProperty hp;
  hp.device = device;
  hp.pointerRect = Rect(0, 0, 30, 30);
  hp.pointerFile = "data\\textures\\interface\\mcursor.tga";
  hp.textColor = 0xFFFFFF00;
  hp.size = 14;
  hp.panelMaterial.Diffuse = {0.2f, 0.2f, 0.6f, 1};
  Hint hint;
  ASSERT_TRUE(hint.Create(hp));
  hint.shown = 1;
  auto frame = [&](float x, float y, double rested) {
    hint.SetPosition(x, y);
    hint.SetText("Tooltip");
    // The pointer rests `rested` seconds more before this frame, however long the frames
    // before it took on a busy machine.
    Timer& t = hint.RestTimer();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    t.LastMark = now.QuadPart - static_cast<int64_t>(rested / t.SecondsPerTick);
    env.BeginFrame(0xFF000000);
    hint.Draw(1);
    env.ReadBack();
    return hint.TooltipShown();
  };
  frame(400, 200, 0.0);  // builds the glyphs; the move below restarts the delay
  EXPECT_FALSE(frame(500, 300, 0.0));
  EXPECT_FALSE(frame(500, 300, 0.1));
  EXPECT_TRUE(frame(500, 300, 0.15));  // 0.25 s without moving
  EXPECT_FLOAT_EQ(hint.TooltipBox().left, 515);
  EXPECT_FLOAT_EQ(hint.TooltipBox().top, 331);
  EXPECT_FALSE(frame(501, 300, 0.5));  // moved by one pixel: hidden, the delay starts again
  EXPECT_FALSE(frame(501, 300, 0.1));
  EXPECT_TRUE(frame(501, 300, 0.15));

  // Near the right and bottom edges the box stays on the screen.
  frame(1000, 736, 0.0);
  ASSERT_TRUE(frame(1000, 736, 0.3));
  const FloatRect& box = hint.TooltipBox();
  EXPECT_FLOAT_EQ(box.right, kScreenW);
  EXPECT_FLOAT_EQ(box.bottom, 767);  // above its top line, the pointer's bottom + 1
  // A frame in which no control offers a text clears it.
  hint.Draw(1);
  EXPECT_STREQ(hint.Text(), "");
}

}  // namespace
