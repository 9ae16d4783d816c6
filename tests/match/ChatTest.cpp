// The chat overlay on a real device under Xvfb: lines move up and fade, and the two peers'
// colours show as they were given.
#include <gtest/gtest.h>

#include <cstring>

#include "gui/EditBox.h"
#include "gui/Label.h"
#include "match/Chat.h"
#include "net/NetLobby.h"
#include "scene/tools/PngWrite.h"
#include "tests/gui/GuiFixture.h"

namespace {
// The two colours here come back in the checks below as 0xFF7FDDF5 and 0xFFFFB547, so a change
// here must be made there too.
const char kChatXml[] =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Menu>\n<Games>\n<Chat>\n"
    "<Property FontName=\"Arial\" FontSize=\"17\" ColorClient=\"#7FDDF5\" ColorServer=\"#FFB547\"/>\n"
    "<EditBox FontName=\"Arial\" FontSize=\"17\" ColorEnable=\"#FFFFFF\"/>\n"
    "</Chat>\n</Games>\n</Menu>\n";

class ChatTest : public ::testing::Test {
 protected:
  Chat chat;
  IDirect3DDevice8* device = nullptr;
  void SetUp() override {
    device = guitest::Env::Get().device;
    if (!device) GTEST_SKIP() << "no OpenGL display available";
    // The size leaves out the literal's closing null, which is not part of the XML text. MenuXml
    // has to be loaded before Create, which takes the fonts and colours from it.
    ASSERT_TRUE(MenuXml->LoadFromText(kChatXml, sizeof kChatXml - 1));
    NetRole = 1;
    ASSERT_TRUE(chat.Create());
  }
  // Colours are packed with alpha in the top byte, so the shift leaves 0 for invisible and 255 for
  // opaque.
  unsigned Alpha(int line) { return chat.textLabels[line]->enabledColor >> 24; }
};
}  // namespace

TEST_F(ChatTest, LinesMoveUpTheNewestTenAreShownAndTheyFadeOverThirtySeconds) {
  chat.Update(0);
  for (int i = 0; i < Chat::LineCount; ++i) EXPECT_EQ(Alpha(i), 0u) << "lines made at the start are invisible";
  for (int i = 1; i <= 11; ++i)
    chat.AddMessage(String260(("line " + std::to_string(i)).c_str()), String260("Hana"), chat.serverColor);
  EXPECT_STREQ(chat.textLabels[0]->caption.GetText(), "line 11");
  EXPECT_STREQ(chat.nameLabels[0]->caption.GetText(), "Hana:");
  EXPECT_STREQ(chat.textLabels[9]->caption.GetText(), "line 2") << "the tenth newest is the last one drawn";
  EXPECT_STREQ(chat.textLabels[10]->caption.GetText(), "line 1") << "kept, not drawn";
  for (int i = 12; i <= 14; ++i) chat.AddMessage(String260("more"), String260("Hana"), chat.serverColor);
  EXPECT_STREQ(chat.textLabels[12]->caption.GetText(), "line 2") << "line 1 dropped after three more";

  // Update takes elapsed seconds. Half of the 30 s leaves 255 / 2 = 127.5, hence the tolerance of
  // one; at 29 s about 255 / 30 = 8.5 is left, under the limit of 12.
  chat.Update(15);
  EXPECT_NEAR(Alpha(0), 128u, 1u) << "half transparent after 15 s";
  chat.Update(14);
  EXPECT_GT(Alpha(0), 0u);
  EXPECT_LT(Alpha(0), 12u) << "nearly transparent at 29 s";
  chat.Update(1);
  EXPECT_EQ(Alpha(0), 0u) << "gone at 30 s";
  EXPECT_EQ(chat.textLabels[0]->enabledColor & 0xFFFFFF, Chat::PackColor(chat.serverColor) & 0xFFFFFF)
      << "fading keeps the line's colour";

  // F4: every line vanishes at once; a new one shows alone.
  for (float& age : chat.ages) age = chat.fadeTime + 1;
  chat.AddMessage(String260(""), String260("Cleo"), chat.clientColor);
  // Zero seconds add no age, so the new line must be fully opaque while the lines aged by hand
  // past fadeTime stay at 0.
  chat.Update(0);
  EXPECT_EQ(Alpha(0), 255u);
  for (int i = 1; i < Chat::LineCount; ++i) EXPECT_EQ(Alpha(i), 0u);
  EXPECT_STREQ(chat.nameLabels[0]->caption.GetText(), "Cleo:") << "an empty text still makes a line";
}

TEST_F(ChatTest, ColoursAreSplitAndPackedExactlyAndBothPeersLinesShowInTheirOwn) {
  const DWORD colours[] = {0xFF7FDDF5, 0xFFFFB547, 0x80000000, 0x00FFFFFF};
  for (DWORD c : colours) {
    float f[4];
    Chat::SplitColor(c, f);
    EXPECT_EQ(Chat::PackColor(f), c);
  }
  // The order is red, green, blue, alpha. Values outside 0 to 1 are clamped, 2.0 to FF and -1.0 to
  // 00, and 0.5 becomes 127.5, rounded up to 80 hex.
  const float wild[4] = {2.0f, -1.0f, 0.5f, 1.0f};
  EXPECT_EQ(Chat::PackColor(wild), 0xFFFF0080u);

  chat.AddMessage(String260("from the client"), String260("Cleo"), chat.clientColor);
  chat.AddMessage(String260("from the host"), String260("Hana"), chat.serverColor);
  chat.Update(0);
  EXPECT_EQ(chat.textLabels[0]->enabledColor, 0xFFFFB547u);
  EXPECT_EQ(chat.textLabels[1]->enabledColor, 0xFF7FDDF5u);

  guitest::Env::Get().BeginFrame(0xFF000000);
  chat.Draw(1);
  std::vector<uint32_t> px = guitest::Env::Get().ReadBack();
  WritePng((std::string(CHAT_SHOT_DIR) + "/chat.png").c_str(), 1024, 768, px.data());
  // Adds up the differences of the three colour bytes and ignores alpha. The allowance of 40
  // admits slightly blended glyph pixels but keeps the two line colours apart.
  auto near = [](uint32_t p, uint32_t c) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((c >> s) & 0xFF));
    return d < 40;
  };
  int host = 0, client = 0;
  // The newest message is the lowest, so the host's text is looked for in rows 690 to 719 and the
  // client's in rows 660 to 689. A colour in the wrong band is not counted.
  for (int y = 660; y < 720; ++y)
    for (int x = 0; x < 1024; ++x) {
      host += y >= 690 && near(px[y * 1024 + x], 0xFFB547);
      client += y < 690 && near(px[y * 1024 + x], 0x7FDDF5);
    }
  EXPECT_GT(host, 50) << "the host's line in the server colour, just above the input line";
  EXPECT_GT(client, 50) << "the client's line in the client colour above it";
}
