// The key bindings screen: capture rules, duplicates, Apply refused while a row is empty,
// Default, the slider conversion, the profile it saves; and what it draws.
#include "screens/ControlMenu.h"
#include "tests/screens/ScreenTestEnv.h"

#include "gui/EditBox.h"
#include "gui/MsgBox.h"
#include "gui/ScrollBar.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"
#include "match/RaketkaModel.h"

#include <cstring>

using namespace screentest;

namespace {

FrameInput KeyAndMouse(std::initializer_list<int> keys, std::initializer_list<int> buttons) {
  FrameInput in = Keys(keys);
  for (int b : buttons) in.SetMouse(InputPressed, b);
  return in;
}

// Centre of a key field in screen pixels.
FrameInput ClickOn(Control* c) {
  FloatRect r;
  c->GetRect(&r);
  return Click(static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2));
}

}  // namespace

TEST(KeyBindings, CaptureRules) {
  struct { FrameInput in; bool ignoreLeft; int expect; } cases[] = {
      {Keys({30}), false, 30},
      {Keys({DIK_F1}), false, -1},
      {Keys({DIK_RETURN}), false, -1},
      {Keys({41 /* grave */}), false, -1},
      {Keys({DIK_SUBTRACT}), false, -1},
      {Keys({DIK_ADD}), false, -1},
      {Keys({62 /* F4 */}), false, -1},
      {Keys({30, 60 /* F2 */}), false, -1},
      {Keys({DIK_ESCAPE}), false, DIK_ESCAPE},
      {Keys({DIK_NUMPADENTER}), false, DIK_NUMPADENTER},
      {Keys({DIK_TAB}), false, DIK_TAB},
      {KeyAndMouse({}, {0}), false, 240},
      {KeyAndMouse({}, {0}), true, -1},
      {KeyAndMouse({}, {0, 1}), false, 241},
      {KeyAndMouse({30}, {0}), false, 240},
      {KeyAndMouse({30}, {0}), true, 30},
      {FrameInput(), false, -1},
  };
  int n = 0;
  for (auto& c : cases) EXPECT_EQ(ControlMenu::CaptureCode(c.in, c.ignoreLeft), c.expect) << "case " << n++;
}

TEST(KeyBindings, SliderConversionIsStableInFloat) {
  EXPECT_EQ(ControlMenu::SliderFromFactor(1.0f), 3333);
  EXPECT_FLOAT_EQ(ControlMenu::FactorFromSlider(3333), 0.99995f);
  EXPECT_FLOAT_EQ(ControlMenu::FactorFromSlider(0), 0.5f);
  EXPECT_FLOAT_EQ(ControlMenu::FactorFromSlider(10000), 2.0f);
  // Showing and applying again and again never drifts.
  float f = 1.0f;
  for (int i = 0; i < 20; ++i) f = ControlMenu::FactorFromSlider(static_cast<float>(ControlMenu::SliderFromFactor(f)));
  EXPECT_FLOAT_EQ(f, 0.99995f);
}

TEST(KeyBindings, RowsMapToTheProfilesDefaults) {
  PlayerInfo fresh;
  for (int row = 0; row < ControlMenu::Rows; ++row)
    EXPECT_EQ(fresh.KeyBindings[ControlMenu::RowElement[row]], ControlMenu::DefaultKeyBindings[row]) << row;
}

TEST(KeyBindings, CaptureDuplicatesApplyAndDefault) {
  REQUIRE_SCREEN_DEVICE();
  MsgBox box;
  ASSERT_TRUE(box.Create());
  MMsgBox = &box;
  ControlMenu menu;
  ASSERT_TRUE(menu.Create());
  MControl = &menu;
  *PlayerProfil = PlayerInfo();
  std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Binder");
  ASSERT_TRUE(PlayerProfil->SaveToFile());
  menu.Shaw();
  EXPECT_EQ(menu.CurrentKeyBindings[0], 0x20);

  // The click that focuses row 1 does not bind the left button.
  FrameInput focus = ClickOn(menu.keyFields[0]);
  menu.ProcessMouse(focus, nullptr);
  menu.ProcessKeys(focus);
  EXPECT_TRUE(menu.keyFields[0]->focused);
  EXPECT_EQ(menu.CurrentKeyBindings[0], 0x20);
  // F1 and Enter bind nothing and keep the focus; A (row 2's key) binds and frees row 2.
  for (int reserved : {DIK_F1, DIK_RETURN}) {
    FrameInput in = Keys({reserved});
    menu.ProcessMouse(in, nullptr);
    menu.ProcessKeys(in);
    EXPECT_TRUE(menu.keyFields[0]->focused);
  }
  FrameInput a = Keys({0x1E});
  menu.ProcessMouse(a, nullptr);
  menu.ProcessKeys(a);
  EXPECT_FALSE(menu.keyFields[0]->focused);
  EXPECT_EQ(menu.CurrentKeyBindings[0], 0x1E);
  EXPECT_EQ(menu.CurrentKeyBindings[1], KeyNone);
  EXPECT_STREQ(menu.keyFields[1]->text.GetText(), "?");

  // Apply is refused with the message while row 2 is empty; the profile keeps its keys.
  NextScreen = ScreenControl;
  EXPECT_FALSE(menu.Apply());
  EXPECT_EQ(box.open, 1);
  EXPECT_EQ(PlayerProfil->KeyBindings[1], 0x20);
  box.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_EQ(box.open, 0);

  // Esc while a field waits binds Esc and stays on the screen.
  FrameInput second = ClickOn(menu.keyFields[1]);
  menu.ProcessMouse(second, nullptr);
  menu.ProcessKeys(second);
  FrameInput esc = Keys({DIK_ESCAPE});
  menu.ProcessMouse(esc, nullptr);
  menu.ProcessKeys(esc);
  EXPECT_EQ(menu.CurrentKeyBindings[1], DIK_ESCAPE);
  EXPECT_EQ(NextScreen, ScreenControl);

  // A further click while row 13 waits binds the left button (taking it from row 13's old
  // owner: itself) and a right click on row 12 binds 241.
  FrameInput strong = ClickOn(menu.keyFields[12]);
  menu.ProcessMouse(strong, nullptr);
  menu.ProcessKeys(strong);
  FrameInput press = ClickOn(menu.keyFields[12]);
  menu.ProcessMouse(press, nullptr);
  menu.ProcessKeys(press);
  EXPECT_EQ(menu.CurrentKeyBindings[12], 240);

  // Apply writes the profile in its own order and saves it.
  menu.mouseRate->value = 10000;
  ASSERT_TRUE(menu.Apply());
  EXPECT_EQ(PlayerProfil->KeyBindings[1], 0x1E);  // row 1
  EXPECT_EQ(PlayerProfil->KeyBindings[0], DIK_ESCAPE);  // row 2
  EXPECT_FLOAT_EQ(PlayerProfil->ControlSliders[0], 2.0f);
  // The match's racket control reads the new keys (profile element 1 is the first row's).
  EXPECT_EQ(PlayerBinding(1), 0x1E);
  EXPECT_EQ(PlayerBinding(0), DIK_ESCAPE);
  EXPECT_EQ(PlayerBinding(11), 240);
  EXPECT_FLOAT_EQ(PlayerSlider(0), 2.0f);
  PlayerInfo stored;
  ASSERT_TRUE(stored.LoadFromFile("Binder"));
  EXPECT_EQ(stored.KeyBindings[0], DIK_ESCAPE);
  EXPECT_FLOAT_EQ(stored.ControlSliders[0], 2.0f);

  // Default then Apply gives the profile's defaults and 0.99995 on both sliders.
  menu.Default();
  ASSERT_TRUE(menu.Apply());
  PlayerInfo defaults;
  EXPECT_EQ(std::memcmp(PlayerProfil->KeyBindings, defaults.KeyBindings, sizeof defaults.KeyBindings), 0);
  EXPECT_FLOAT_EQ(PlayerProfil->ControlSliders[0], 0.99995f);
  EXPECT_FLOAT_EQ(PlayerProfil->ControlSliders[1], 0.99995f);

  // Esc with no field waiting is Back.
  menu.ProcessMouse(esc, nullptr);
  menu.ProcessKeys(esc);
  EXPECT_EQ(NextScreen, ScreenChangeProfil);

  Env& env = Env::Get();
  menu.Shaw();
  menu.ProcessKeys(FrameInput());
  env.BeginFrame();
  menu.Draw(1);
  auto px = env.EndFrame();
  Env::Save(px, "key_bindings");
  EXPECT_GT(Lit(px, 0, 0, kW, kH), 0.95);
  MControl = nullptr;
  MMsgBox = nullptr;
}
