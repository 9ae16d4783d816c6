// The change-profile screen on a real device against real profile files in the test's own
// "Users" folder: every refusal leaves every file as it was (a rename never lands on another
// profile, a name never leaves "Users"), a rename writes a second file, a new password is
// stored as a check value that verifies and survives a later change of the portrait.
#include "screens/ChangeProfil.h"
#include "tests/screens/ScreenTestEnv.h"

#include "gui/Button.h"
#include "gui/EditBox.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"

#include <dirent.h>

#include <set>

using namespace screentest;

namespace {

std::string UsersFile(const std::string& name) { return Env::Get().dir.File("Users/" + name + ".dat"); }

std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

PlayerInfo MakeProfile(const char* name, int picture, int racket) {
  PlayerInfo p;
  CopyText(p.Name, sizeof p.Name, name);
  p.Picture = picture;
  p.Raketka = racket;
  p.MatchesPlayed = 9;
  EXPECT_TRUE(p.SaveToFile());
  return p;
}

class ChangeProfilScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Env::Get().device) GTEST_SKIP() << "no OpenGL display could be opened";
    std::system(("rm -rf '" + Env::Get().dir.File("Users") + "'").c_str());
    ASSERT_TRUE(box.Create());
    MMsgBox = &box;
    *PlayerProfil = MakeProfile("Alice", 2, 3);
    MakeProfile("Bob", 4, 5);
    MChangeProfil = &screen;
    ASSERT_TRUE(screen.Create());
  }
  void TearDown() override {
    MChangeProfil = nullptr;
    MMsgBox = nullptr;
  }
  MsgBox box;
  ChangeProfil screen;
};

TEST_F(ChangeProfilScreen, ClearFillsFromTheProfileAndNeverShowsThePassword) {
  PlayerProfil->UsePassword = 1;
  PlayerProfil->SetPassword("hidden");
  PlayerProfil->Picture = 40;  // damaged: shown clamped
  screen.Clear();
  EXPECT_STREQ(screen.nameBox->text.GetText(), "Alice");
  EXPECT_EQ(screen.PortraitNumber, 7);
  EXPECT_EQ(screen.RacketNumber, 3);
  EXPECT_TRUE(screen.PasswordTicked());
  EXPECT_FALSE(screen.PasswordTyped());
  EXPECT_EQ(std::string(screen.passwordBox->text.GetText()).find("pbkdf2"), std::string::npos);
}

TEST_F(ChangeProfilScreen, RefusalsLeaveEveryFileAsItWas) {
  const std::string alice = ReadFileBytes(UsersFile("Alice")), bob = ReadFileBytes(UsersFile("Bob"));
  const auto before = Listing(Env::Get().dir.Path());
  const auto usersBefore = Listing(Env::Get().dir.File("Users"));
  struct Case {
    const char* name;
    bool ticked;
    const char* password;  // null: the box keeps its placeholder
    const char* confirm;
  } cases[] = {
      {"", false, nullptr, nullptr},             // no name
      {"Bob", false, nullptr, nullptr},          // another profile's file
      {"bOB", false, nullptr, nullptr},          // the same file for a player, letter case aside
      {"../Alice2", false, nullptr, nullptr},    // out of Users
      {"..", false, nullptr, nullptr},
      {"a/b", false, nullptr, nullptr},
      {"a\\b", false, nullptr, nullptr},
      {"c:x", false, nullptr, nullptr},
      {"Alice ", false, nullptr, nullptr},       // trailing space
      {"Alice", true, "one", "two"},             // passwords differ
      {"Alice", true, nullptr, nullptr},         // ticked without any password, none stored
      {"Alice", true, "", ""},                   // an empty password
  };
  for (const Case& c : cases) {
    screen.Clear();
    box.open = 0;
    screen.nameBox->text = String260(c.name);
    screen.SetPasswordTicked(c.ticked);
    if (c.password) screen.passwordBox->text = String260(c.password);
    if (c.confirm) screen.confirmBox->text = String260(c.confirm);
    NextScreen = ScreenChangeProfil;
    EXPECT_FALSE(screen.Apply()) << c.name;
    EXPECT_EQ(box.open, 1) << c.name;
    EXPECT_STREQ(PlayerProfil->Name, "Alice") << c.name;
    EXPECT_EQ(ReadFileBytes(UsersFile("Alice")), alice) << c.name;
    EXPECT_EQ(ReadFileBytes(UsersFile("Bob")), bob) << c.name;
    EXPECT_EQ(Listing(Env::Get().dir.Path()), before) << c.name;
    EXPECT_EQ(Listing(Env::Get().dir.File("Users")), usersBefore) << c.name;
    EXPECT_EQ(NextScreen, ScreenChangeProfil);
  }
}

TEST_F(ChangeProfilScreen, RenameWritesASecondFileAndTheSettingsFollow) {
  const std::string alice = ReadFileBytes(UsersFile("Alice"));
  screen.nameBox->text = String260("Carol");
  screen.StepPortrait(1);  // 3 -> 4
  screen.StepRacket(-1);   // 3 -> 2
  ASSERT_TRUE(screen.Apply());
  EXPECT_EQ(box.open, 0);
  EXPECT_STREQ(PlayerProfil->Name, "Carol");
  EXPECT_EQ(ReadFileBytes(UsersFile("Alice")), alice);  // the old file stays
  PlayerInfo carol;
  ASSERT_TRUE(carol.LoadFromFile("Carol"));
  EXPECT_EQ(carol.Picture, 3);
  EXPECT_EQ(carol.Raketka, 2);
  EXPECT_EQ(carol.MatchesPlayed, 9);  // the rest of the profile goes with it
  Settings s;
  s.Load();
  EXPECT_STREQ(s.Player1Name, "Carol");
  EXPECT_EQ(s.Player1Picture, 3);
  EXPECT_EQ(s.Player1Raketka, 2);
  // Applying again under the same name rewrites the own file (not "taken").
  screen.Clear();
  ASSERT_TRUE(screen.Apply());
}

TEST_F(ChangeProfilScreen, PasswordSetKeptAndDropped) {
  screen.SetPasswordTicked(true);
  screen.passwordBox->text = String260("secret");
  screen.confirmBox->text = String260("secret");
  ASSERT_TRUE(screen.Apply());
  PlayerInfo stored;
  ASSERT_TRUE(stored.LoadFromFile("Alice"));
  EXPECT_EQ(stored.UsePassword, 1);
  EXPECT_TRUE(stored.HasHashedPassword());
  EXPECT_TRUE(stored.CheckPassword("secret"));
  EXPECT_FALSE(stored.CheckPassword(""));
  // Only the portrait changes, the boxes keep their placeholders: the password stays.
  screen.Clear();
  EXPECT_TRUE(screen.PasswordTicked());
  screen.StepPortrait(-1);
  ASSERT_TRUE(screen.Apply());
  ASSERT_TRUE(stored.LoadFromFile("Alice"));
  EXPECT_EQ(stored.Picture, 1);
  EXPECT_TRUE(stored.CheckPassword("secret"));
  // Unticked: no password asked any more, whatever the boxes hold.
  screen.Clear();
  screen.SetPasswordTicked(false);
  screen.passwordBox->text = String260("x");
  screen.confirmBox->text = String260("y");
  ASSERT_TRUE(screen.Apply());
  ASSERT_TRUE(stored.LoadFromFile("Alice"));
  EXPECT_EQ(stored.UsePassword, 0);
}

TEST_F(ChangeProfilScreen, ArrowsWrapAndKeysLead) {
  screen.PortraitNumber = 7;
  screen.StepPortrait(1);
  EXPECT_EQ(screen.PortraitNumber, 1);
  screen.StepPortrait(-1);
  EXPECT_EQ(screen.PortraitNumber, 7);
  screen.RacketNumber = 1;
  screen.StepRacket(-1);
  EXPECT_EQ(screen.RacketNumber, 7);
  screen.StepRacket(1);
  EXPECT_EQ(screen.RacketNumber, 1);

  // Tab walks Apply, Back, key bindings, statistics; Enter on the statistics opens screen 15.
  Button* group[4] = {screen.apply, screen.back, screen.control, screen.statistics};
  EXPECT_EQ(FocusedIndex(group, 4), 0);
  for (int i = 0; i < 3; ++i) screen.ProcessKeys(Keys({DIK_TAB}));
  EXPECT_EQ(FocusedIndex(group, 4), 3);
  NextScreen = ScreenChangeProfil;
  screen.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_EQ(NextScreen, ScreenState);
  screen.ProcessKeys(Keys({DIK_TAB}));
  EXPECT_EQ(FocusedIndex(group, 4), 0);

  // Esc leaves for the main menu also while the name is being typed.
  screen.nameBox->focused = 1;
  NextScreen = ScreenChangeProfil;
  screen.ProcessKeys(Keys({DIK_ESCAPE}));
  EXPECT_EQ(NextScreen, ScreenMainMenu);
}

TEST_F(ChangeProfilScreen, CheckBoxTogglesByMouseAndTheScreenAsSeen) {
  screen.Clear();
  ASSERT_FALSE(screen.PasswordTicked());
  screen.ProcessMouse(Click(410, 441), nullptr);
  EXPECT_TRUE(screen.PasswordTicked());
  screen.ProcessMouse(Release(410, 441), nullptr);
  Env& env = Env::Get();
  env.BeginFrame();
  screen.Draw(1);
  auto px = env.EndFrame();
  Env::Save(px, "change_profil");
  EXPECT_GT(Lit(px, 0, 0, kW, kH), 0.9);
  EXPECT_GT(Lit(px, 545, 490, 659, 520), 0.2);  // the password box shows while ticked
  screen.ProcessMouse(Click(410, 441), nullptr);
  EXPECT_FALSE(screen.PasswordTicked());
}

}  // namespace
