// The options screen on a real device: the settings it shows and stores, the live sound
// values, the display-mode row and what it draws.
#include "screens/OptionsMenu.h"
#include "tests/screens/ScreenTestEnv.h"

#include "gui/CheckBox.h"
#include "gui/Label.h"
#include "gui/ListBox.h"
#include "gui/ScrollBar.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"

using namespace screentest;

namespace {

Settings Stored() {
  Settings s;
  s.Load();
  return s;
}

}  // namespace

TEST(OptionsScreen, ShowsAndStoresTheSettings) {
  REQUIRE_SCREEN_DEVICE();
  Settings s;
  s.LoadOrCreate();
  s.Width = 1024;
  s.Height = 768;
  s.RefreshRate = 60;
  s.Format = D3DFMT_X8R8G8B8;
  s.GameSoundVolume = 0;
  s.OtherSoundVolume = -5000;
  s.Illumination = 2500;
  s.GameSound = 1;
  s.OtherSound = 0;
  for (int i = 0; i < 6; ++i) s.BonusCheck[i] = i % 2;
  s.Save();

  OptionsMenu menu;
  ASSERT_TRUE(menu.Create());
  MOptions = &menu;
  EXPECT_EQ(menu.modes->rowCount, 3);
  EXPECT_EQ(menu.modes->selectedRow, 1);
  EXPECT_FLOAT_EQ(menu.gameSlider->value, 5000);  // a stored 0 is the middle
  EXPECT_FLOAT_EQ(menu.otherSlider->value, 0);
  EXPECT_FLOAT_EQ(menu.lightSlider->value, 7500);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(menu.options[i]->checked, i % 2);
  EXPECT_EQ(menu.otherSound->checked, 0);

  // Labels follow their boxes; the other-sound slider neither moves nor draws while its box
  // is off, the game-sound slider sets the volume at once.
  menu.ProcessMouse(Pointer(5, 5), nullptr);
  unsigned enable = 0, disable = 0;
  GetMenuColor("Interface.OptionsMenu.LabelOtherSound", "ColorEnable", &enable);
  GetMenuColor("Interface.OptionsMenu.LabelOtherSound", "ColorDisable", &disable);
  EXPECT_EQ(menu.otherLabel->enabledColor, disable);
  FrameInput keys = Keys({DIK_END});
  menu.otherSlider->active = 1;
  menu.gameSlider->active = 1;
  menu.ProcessKeys(keys);
  EXPECT_FLOAT_EQ(menu.otherSlider->value, 0);
  menu.gameSlider->value = 10000;
  menu.gameSlider->PlaceThumb();
  menu.ProcessMouse(Pointer(5, 5), nullptr);
  EXPECT_EQ(GameSoundVolume, 5000);
  EXPECT_EQ(Stored().GameSoundVolume, 0) << "stored before OK or Apply";

  // A press on a box toggles it and recolours its label.
  FloatRect box = menu.otherSound->rect;
  FrameInput press = Click(static_cast<int>(box.left + 10), static_cast<int>(box.top + 10));
  menu.ProcessMouse(press, nullptr);
  EXPECT_EQ(menu.otherSound->checked, 1);
  EXPECT_EQ(menu.otherLabel->enabledColor, enable);
  EXPECT_TRUE(menu.haloShown);

  // Another mode row, then Apply: stored, and the frame loop is asked to rebuild the device.
  menu.modes->selectedRow = 2;
  DeviceResetRequest = 2;
  OptionsMenu::OnApply(nullptr, 0, 0);
  EXPECT_EQ(DeviceResetRequest, 2) << "a rebuild under way is not asked for again";
  EXPECT_EQ(Stored().Width, 1024);
  DeviceResetRequest = 0;
  OptionsMenu::OnApply(nullptr, 0, 0);
  EXPECT_EQ(DeviceResetRequest, 1);
  Settings after = Stored();
  EXPECT_EQ(after.Width, 1280);
  EXPECT_EQ(after.Height, 1024);
  EXPECT_EQ(after.GameSoundVolume, 5000);
  EXPECT_EQ(after.OtherSound, 1);
  EXPECT_EQ(after.Illumination, 2500);
  EXPECT_EQ(after.BonusCheck[1], 1);
  EXPECT_EQ(OtherSoundOn, 1);
  DeviceResetRequest = 0;

  // A stored mode the renderer does not list selects no row, and OK keeps the stored mode.
  after.Width = 640;
  after.Height = 480;
  after.Save();
  ASSERT_TRUE(menu.Create());
  EXPECT_EQ(menu.modes->selectedRow, -1);
  NextScreen = ScreenOptions;
  menu.ProcessKeys(Keys({DIK_ESCAPE}));
  EXPECT_EQ(NextScreen, ScreenMainMenu);
  EXPECT_EQ(Stored().Width, 640);

  Env& env = Env::Get();
  menu.modes->selectedRow = 1;
  menu.ProcessMouse(Pointer(150, 250), nullptr);  // over the game-sound box: the halo on its label
  env.BeginFrame();
  menu.Draw(1);
  auto px = env.EndFrame();
  Env::Save(px, "options");
  EXPECT_GT(Lit(px, 0, 0, kW, kH), 0.95);
  MOptions = nullptr;
}
