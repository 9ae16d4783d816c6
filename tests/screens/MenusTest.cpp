// The menus through the interface manager: the screen table, the start screen's offers, the
// create and load profile screens with their checks, the ring menus, game selection, the
// credits, and the save and restore around a lost device.
#include "app/GameState.h"
#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/EditBox.h"
#include "gui/InputBox.h"
#include "gui/ListBox.h"
#include "gui/MsgBox.h"
#include "gui/YesNo.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/ChangeProfil.h"
#include "screens/CreateProfil.h"
#include "screens/CreditsMenu.h"
#include "screens/HelpMenu.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/MainMenu.h"
#include "screens/MenuLook.h"
#include "screens/OptionsMenu.h"
#include "screens/Profiles.h"
#include "screens/ScreenTable.h"
#include "screens/SelectGame.h"
#include "screens/SelectPoint.h"
#include "screens/SingleGame.h"
#include "screens/StandInScreen.h"
#include "screens/StartMenu.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/screens/MenusFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace menutest;

namespace {

PlayerInfo Profile(const char* name, const char* password = nullptr) {
  PlayerInfo p;
  std::strcpy(p.Name, name);
  if (password) {
    p.UsePassword = 1;
    p.SetPassword(password);
  }
  return p;
}

std::string File(const std::string& name) { return StartDir() + "/" + name; }

void NameSettingsPlayer(const char* name) {
  Settings s;
  s.LoadOrCreate();
  std::strcpy(s.Player1Name, name);
  s.Save();
}

// Reaches a screen the way its caller does, without the screens in between.
void Open(int screen) {
  NextScreen = screen;
  Idle();
  ASSERT_EQ(CurrentScreen, screen);
}

void TypeIntoInputBox(const char* text) {
  ASSERT_TRUE(MInputBox && MInputBox->open);
  Type(MInputBox->edit, text);
  Key(DIK_RETURN);
}

}  // namespace

TEST(InterfaceManager, EveryRowBuildsAndActionsLeaveTheMenus) {
  REQUIRE_MENUS();
  for (int n = 0; n < kScreenCount; ++n) {
    ASSERT_NE(Screens[n], nullptr) << n;
    EXPECT_EQ(FindScreenRow(n)->number, n);
  }
  EXPECT_EQ(FindScreenRow(16), nullptr);
  EXPECT_EQ(Screens[ScreenStartMenu], MStartMenu);
  EXPECT_EQ(Screens[ScreenSelectGame], MSelectGame);

  struct Case {
    int screen, result;
  };
  for (Case c : {Case{ScreenPlay, 1}, Case{ScreenStartMatch, 1}, Case{ScreenQuit, 2}, Case{ScreenNetMatch, 4},
                 Case{20, 0}, Case{ScreenMainMenu, 0}}) {
    NetGameFlag = 0;
    NextScreen = c.screen;
    EXPECT_EQ(Idle(), c.result) << c.screen;
    if (c.screen == ScreenNetMatch) {
      EXPECT_EQ(NetGameFlag, 1);
    }
  }

  // The first screen follows the career and championship flags; the career wins.
  struct First {
    int championship, company, screen;
  };
  for (First f : {First{0, 0, 0}, First{1, 0, 10}, First{0, 1, 11}, First{1, 1, 11}}) {
    ChampionshipMatch = f.championship;
    CompanyMatch = f.company;
    FreeInterface();
    ASSERT_EQ(InitInterface(), 1);
    EXPECT_EQ(CurrentScreen, f.screen);
    EXPECT_EQ(NextScreen, f.screen);
  }
}

TEST(InterfaceManager, HelpOverlayTakesAllInput) {
  REQUIRE_MENUS();
  Key(DIK_F1);
  ASSERT_TRUE(MHelpMenu->IsOpen());
  Key(DIK_DOWN);  // the overlay's, not the start screen's
  EXPECT_EQ(CurrentScreen, ScreenStartMenu);
  EXPECT_FALSE(MYesNo->open);
  Key(DIK_ESCAPE);
  Key(DIK_ESCAPE);
  EXPECT_FALSE(MHelpMenu->IsOpen());
}

TEST(StandIn, BackLeadsWhereTheScreenWasReachedFrom) {
  REQUIRE_MENUS();
  struct Case {
    int screen, back;
  };
  // Every screen of the table is built now (the network lobby was the last stand-in): none is
  // left to walk here.
  const std::vector<Case> standing;
  for (Case c : standing) {
    ASSERT_NE(StandInLookOf(c.screen), nullptr) << c.screen;
    Open(c.screen);
    Key(DIK_ESCAPE);
    EXPECT_EQ(CurrentScreen, c.back) << c.screen;
    Open(c.screen);
    Click(150, 690);  // Back
    EXPECT_EQ(CurrentScreen, c.back) << c.screen;
  }
}

TEST(StartMenu, OffersFollowTheFilesPresent) {
  REQUIRE_MENUS();
  // No profile at all: "Users" is made, only create and exit are offered, focus on create.
  EXPECT_TRUE(PathExists(File("Users")));
  EXPECT_FALSE(MStartMenu->continueAvailable);
  EXPECT_FALSE(MStartMenu->loadAvailable);
  EXPECT_TRUE(MStartMenu->buttons[StartMenu::kCreate]->selected);
  Key(DIK_DOWN);
  EXPECT_TRUE(MStartMenu->buttons[StartMenu::kExit]->selected);
  Key(DIK_DOWN);
  EXPECT_TRUE(MStartMenu->buttons[StartMenu::kCreate]->selected);
  Key(DIK_UP);
  EXPECT_TRUE(MStartMenu->buttons[StartMenu::kExit]->selected);
  Click(514, 346);  // continue, not offered
  EXPECT_EQ(CurrentScreen, ScreenStartMenu);

  // Another player's profile: load is offered, continue is not (the settings name a
  // profile whose file is gone).
  WriteProfile(Profile("Other"));
  NameSettingsPlayer("Gone");
  MStartMenu->Create();
  EXPECT_FALSE(MStartMenu->continueAvailable);
  EXPECT_TRUE(MStartMenu->loadAvailable);
  Key(DIK_DOWN);
  Key(DIK_DOWN);
  Key(DIK_DOWN);  // create -> exit -> load -> create
  EXPECT_TRUE(MStartMenu->buttons[StartMenu::kCreate]->selected);

  // The settings' profile exists: continue is offered and focused, and leads to the main
  // menu with the profile's item.
  PlayerInfo anna = Profile("Anna");
  anna.MainMenuActBut = 5;
  anna.Picture = 4;
  WriteProfile(anna);
  NameSettingsPlayer("Anna");
  MStartMenu->Create();
  EXPECT_TRUE(MStartMenu->continueAvailable);
  EXPECT_TRUE(MStartMenu->buttons[StartMenu::kContinue]->selected);
  Key(DIK_RETURN);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_STREQ(PlayerProfil->Name, "Anna");
  EXPECT_EQ(MMainMenu->CurrentItem(), 5);
  Settings s;
  s.Load();
  EXPECT_EQ(s.Player1Picture, 4);
}

TEST(StartMenu, ExitAsksAndContinueAsksThePassword) {
  REQUIRE_MENUS();
  Key(DIK_ESCAPE);
  ASSERT_TRUE(MYesNo->open);
  Key(DIK_ESCAPE);  // No
  EXPECT_FALSE(MYesNo->open);
  EXPECT_EQ(CurrentScreen, ScreenStartMenu);
  Key(DIK_ESCAPE);
  Key(DIK_LEFT);
  Key(DIK_RETURN);  // Yes
  EXPECT_EQ(Idle(), 2);

  Reset();
  WriteProfile(Profile("Lock", "secret"));
  NameSettingsPlayer("Lock");
  MStartMenu->Create();
  Key(DIK_RETURN);
  ASSERT_TRUE(MInputBox->open);
  EXPECT_STREQ(PlayerProfil->Name, "");  // a protected profile stays out until it is unlocked
  TypeIntoInputBox("wrong");
  EXPECT_EQ(OpenMessage(), Message("Interface.MsgBox.Msg4"));
  EXPECT_EQ(CurrentScreen, ScreenStartMenu);
  EXPECT_STREQ(PlayerProfil->Name, "");
  Key(DIK_RETURN);  // closes the message
  Key(DIK_RETURN);
  TypeIntoInputBox("secret");
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_STREQ(PlayerProfil->Name, "Lock");
}

TEST(CreateProfil, ChecksRunInOrderAndOnlySuccessWritesTheFile) {
  REQUIRE_MENUS();
  WriteProfile(Profile("Bob"));
  Open(ScreenCreateProfil);
  struct Case {
    const char* name;
    bool ticked;
    const char* password;
    const char* confirm;
    const char* message;
  };
  const Case cases[] = {
      {"", true, "a", "b", "Interface.MsgBox.Msg1"},
      {"bob", true, "a", "b", "Interface.MsgBox.Msg3"},
      {"bob", true, nullptr, nullptr, "Interface.MsgBox.NoPassword"},  // still the placeholders
      {"bob", true, "", "", "Interface.MsgBox.NoPassword"},
      {"bob", false, "a", "b", "Interface.MsgBox.Msg2"},
      {"a..b", false, "", "", "Interface.MsgBox.BadName"},
      {"tom:1", false, "", "", "Interface.MsgBox.BadName"},
      {"  lead", false, "", "", "Interface.MsgBox.BadName"},
  };
  for (const Case& c : cases) {
    MCreateProfil->Clear();
    MCreateProfil->nameBox->text = String260(c.name);
    MCreateProfil->SetPasswordTicked(c.ticked);
    if (c.password) MCreateProfil->passwordBox->text = String260(c.password);
    if (c.confirm) MCreateProfil->confirmBox->text = String260(c.confirm);
    MCreateProfil->OnCreate();
    EXPECT_EQ(OpenMessage(), Message(c.message)) << c.name;
    Key(DIK_RETURN);
    EXPECT_EQ(CurrentScreen, ScreenCreateProfil);
  }
  EXPECT_EQ(UserFiles().size(), 1u);  // nothing written but Bob
}

TEST(CreateProfil, ANewProfileIsWrittenAndEntered) {
  REQUIRE_MENUS();
  Key(DIK_RETURN);  // create, focused on the empty start screen
  ASSERT_EQ(CurrentScreen, ScreenCreateProfil);
  // Portrait and racket cycle both ways.
  MCreateProfil->StepPortrait(-1);
  EXPECT_EQ(MCreateProfil->PortraitNumber, 7);
  MCreateProfil->StepPortrait(1);
  EXPECT_EQ(MCreateProfil->PortraitNumber, 1);
  for (int i = 0; i < 7; ++i) MCreateProfil->StepRacket(1);
  EXPECT_EQ(MCreateProfil->RacketNumber, 1);
  MCreateProfil->StepRacket(-1);
  EXPECT_EQ(MCreateProfil->RacketNumber, 7);
  Click(167, 511);  // portrait previous: 7
  Click(293, 511);  // next: back to 1
  Click(293, 511);
  Click(293, 511);  // 3
  EXPECT_EQ(MCreateProfil->PortraitNumber, 3);
  MCreateProfil->RacketNumber = 5;

  Click(510, 287);  // the name box
  ASSERT_TRUE(MCreateProfil->nameBox->focused);
  Type(MCreateProfil->nameBox, "eve");
  Click(409, 441);  // the password check box
  ASSERT_TRUE(MCreateProfil->PasswordTicked());
  Click(600, 505);
  EXPECT_STREQ(MCreateProfil->passwordBox->text.GetText(), "");  // the placeholder goes
  Type(MCreateProfil->passwordBox, "pw1");
  Click(600, 569);
  Type(MCreateProfil->confirmBox, "pw1");
  Click(874, 690);  // create
  ASSERT_EQ(OpenMessage(), "");
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);

  EXPECT_EQ(ReadFileBytes(File("Users/eve.dat")).size(), 1236u);
  PlayerInfo saved;
  ASSERT_TRUE(saved.LoadFromFile("eve"));
  EXPECT_EQ(saved.Picture, 2);
  EXPECT_EQ(saved.Raketka, 5);
  EXPECT_EQ(saved.Rang, 1);
  EXPECT_EQ(saved.UsePassword, 1);
  EXPECT_TRUE(saved.CheckPassword("pw1"));
  EXPECT_STREQ(PlayerProfil->Name, "eve");
  Settings s;
  s.Load();
  EXPECT_STREQ(s.Player1Name, "eve");
  EXPECT_EQ(s.Player1Picture, 2);
  EXPECT_EQ(s.Player1Raketka, 5);
  EXPECT_EQ(s.Player1Rang, 1);
  // The start screen now continues with it; the load screen lists it.
  Idle();
  MStartMenu->Draw(1);
  EXPECT_TRUE(MStartMenu->continueAvailable);
  EXPECT_EQ(MLoadProfil->RowFiles().size(), 1u);

  // Unticked, differing texts in the hidden password boxes are ignored: no password.
  Open(ScreenCreateProfil);
  MCreateProfil->Clear();
  MCreateProfil->nameBox->text = String260("Ann-2_b");
  MCreateProfil->passwordBox->text = String260("x");
  MCreateProfil->OnCreate();
  EXPECT_EQ(OpenMessage(), "");
  PlayerInfo ann;
  ASSERT_TRUE(ann.LoadFromFile("Ann-2_b"));
  EXPECT_EQ(ann.UsePassword, 0);

  Open(ScreenCreateProfil);
  Key(DIK_ESCAPE);
  EXPECT_EQ(CurrentScreen, ScreenStartMenu);
}

TEST(LoadProfil, ListsEveryFileAndActsOnTheChosenRowOnly) {
  REQUIRE_MENUS();
  PlayerInfo bob = Profile("Bob");
  bob.Rang = 3;
  bob.Picture = 5;
  WriteProfile(bob);
  WriteProfile(Profile("Lock", "pw"));
  WriteFileBytes(File("Users/notes.txt"), "not a profile");
  WriteFileBytes(File("Users/x"), "x");
  WriteFileBytes(File("Users/Broken.dat"), "short");
  ASSERT_EQ(std::system(("mkdir '" + File("Users/sub") + "'").c_str()), 0);

  EXPECT_EQ(MLoadProfil->Relist(), 5);  // "x" counts, the folder does not
  std::set<std::string> rows;
  for (int i = 0; i < MLoadProfil->List->rowCount; ++i) rows.insert(MLoadProfil->List->rows[i].GetText());
  EXPECT_EQ(rows, (std::set<std::string>{"Bob", "Lock", "notes", "Broken"}));
  auto rowOf = [](const char* name) {
    for (int i = 0; i < MLoadProfil->List->rowCount; ++i)
      if (std::strcmp(MLoadProfil->List->rows[i].GetText(), name) == 0) return i;
    return -1;
  };
  auto choose = [&](const char* name) {
    MLoadProfil->List->selectedRow = rowOf(name);
    MLoadProfil->ShowSelected();
  };
  Open(ScreenLoadProfil);
  choose("Bob");
  EXPECT_STREQ(MLoadProfil->Lab2->caption.GetText(), Rangi[2].GetText());
  EXPECT_EQ(MLoadProfil->portraitShown, 6);

  // Rows whose file is no readable profile are refused and change nothing.
  for (const char* name : {"notes", "Broken"}) {
    choose(name);
    MLoadProfil->OnLoad();
    EXPECT_EQ(OpenMessage(), Message("Interface.MsgBox.Unreadable")) << name;
    Key(DIK_RETURN);
    EXPECT_STREQ(PlayerProfil->Name, "");
  }
  EXPECT_TRUE(PathExists(File("Users/notes.txt")));

  // A protected profile: a wrong password changes nothing, the right one enters it.
  choose("Lock");
  MLoadProfil->OnLoad();
  ASSERT_TRUE(MInputBox->open);
  TypeIntoInputBox("nope");
  EXPECT_EQ(OpenMessage(), Message("Interface.MsgBox.Msg4"));
  Key(DIK_RETURN);
  EXPECT_STREQ(PlayerProfil->Name, "");
  MLoadProfil->OnLoad();
  TypeIntoInputBox("pw");
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_STREQ(PlayerProfil->Name, "Lock");

  // Without a password: Enter on the focused load button.
  Open(ScreenLoadProfil);
  choose("Bob");
  FocusOnly(std::vector<Button*>{MLoadProfil->load, MLoadProfil->back, MLoadProfil->remove}.data(), 3, 0);
  Key(DIK_RETURN);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_STREQ(PlayerProfil->Name, "Bob");
  Settings s;
  s.Load();
  EXPECT_STREQ(s.Player1Name, "Bob");
  EXPECT_EQ(s.Player1Rang, 3);
  EXPECT_EQ(s.Player1Picture, 5);

  // Delete: No keeps the file; Yes deletes exactly the chosen row's file; a protected one
  // asks its password first.
  Open(ScreenLoadProfil);
  choose("Bob");
  MLoadProfil->OnDelete();
  ASSERT_TRUE(MYesNo->open);
  Key(DIK_ESCAPE);
  EXPECT_TRUE(PathExists(File("Users/Bob.dat")));
  MLoadProfil->OnDelete();
  Key(DIK_LEFT);
  Key(DIK_RETURN);
  EXPECT_EQ(OpenMessage(), Message("Interface.MsgBox.Msg13"));
  Key(DIK_RETURN);
  EXPECT_FALSE(PathExists(File("Users/Bob.dat")));
  EXPECT_TRUE(PathExists(File("Users/Lock.dat")));
  EXPECT_STREQ(PlayerProfil->Name, "");  // the deleted current profile is no longer live

  choose("Lock");
  MLoadProfil->OnDelete();
  Key(DIK_LEFT);
  Key(DIK_RETURN);
  TypeIntoInputBox("nope");
  EXPECT_EQ(OpenMessage(), Message("Interface.MsgBox.Msg4"));
  Key(DIK_RETURN);
  EXPECT_TRUE(PathExists(File("Users/Lock.dat")));
  MLoadProfil->OnDelete();
  Key(DIK_LEFT);
  Key(DIK_RETURN);
  TypeIntoInputBox("pw");
  Key(DIK_RETURN);
  EXPECT_FALSE(PathExists(File("Users/Lock.dat")));

  // The last files go: back to the start screen, with nothing to continue or load.
  for (const char* f : {"Users/notes.txt", "Users/x", "Users/Broken.dat"}) std::remove(File(f).c_str());
  WriteProfile(Profile("Last"));
  MLoadProfil->Relist();
  Open(ScreenLoadProfil);
  choose("Last");
  MLoadProfil->OnDelete();
  Key(DIK_LEFT);
  Key(DIK_RETURN);
  Key(DIK_RETURN);
  EXPECT_EQ(CurrentScreen, ScreenStartMenu);
  Idle();
  EXPECT_FALSE(MStartMenu->continueAvailable);
  EXPECT_FALSE(MStartMenu->loadAvailable);
  Key(DIK_ESCAPE);  // the exit question
  Key(DIK_ESCAPE);
  Open(ScreenLoadProfil);
  Key(DIK_ESCAPE);
  EXPECT_EQ(CurrentScreen, ScreenStartMenu);
}

TEST(RingMenus, KeysItemsAndTheirScreens) {
  REQUIRE_MENUS();
  WriteProfile(Profile("Ring"));
  PlayerProfil->LoadFromFile("Ring");
  Open(ScreenMainMenu);
  MMainMenu->Shaw(2);
  for (int i = 0; i < 5; ++i) Key(DIK_RIGHT);
  EXPECT_EQ(MMainMenu->CurrentItem(), 2);
  MMainMenu->Shaw(1);
  Key(DIK_LEFT);
  EXPECT_EQ(MMainMenu->CurrentItem(), 5);
  EXPECT_FLOAT_EQ(MMainMenu->ArrowAngle(), FiveItemRing.angles[5]);
  MMainMenu->Shaw(9);  // outside the ring: nothing changes
  EXPECT_EQ(MMainMenu->CurrentItem(), 5);

  // The halo spins at 3 radians a second over the chosen item.
  // The turn between two frames is bracketed by the times around those frames.
  Timer t;
  double a0 = t.GetElapsed();
  Idle();
  float before = MMainMenu->HaloTurn();
  double a1 = t.GetElapsed();
  while (t.GetElapsed() - a1 < 0.3) Idle();
  double b0 = t.GetElapsed();
  Idle();
  double b1 = t.GetElapsed();
  float turned = MMainMenu->HaloTurn() - before;
  EXPECT_GE(turned, 3.0 * (b0 - a1) - 0.01);
  EXPECT_LE(turned, 3.0 * (b1 - a0) + 0.01);

  const int mainTargets[6] = {0, ScreenOptions, ScreenNetGame, ScreenSingleGame, ScreenChangeProfil, ScreenCreditsMenu};
  for (int item = 1; item <= 5; ++item) {
    // The lobby's client broadcasts: NetLobbyMenuTest opens it inside a network namespace.
    if (item == 2) continue;
    Open(ScreenMainMenu);
    MMainMenu->Shaw(item);
    Key(DIK_RETURN);
    EXPECT_EQ(CurrentScreen, mainTargets[item]) << item;
    PlayerInfo saved;
    ASSERT_TRUE(saved.LoadFromFile("Ring"));
    EXPECT_EQ(saved.MainMenuActBut, item);
  }
  Open(ScreenMainMenu);
  Key(DIK_TAB);  // to Back
  Key(DIK_RETURN);
  EXPECT_EQ(CurrentScreen, ScreenStartMenu);

  // A double click on an item opens it; a single press only turns the arrow.
  Open(ScreenMainMenu);
  Click(515, 263);  // item 3
  EXPECT_EQ(MMainMenu->CurrentItem(), 3);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);

  const int singleTargets[6] = {0, ScreenGame2x2, ScreenCompany, ScreenTraining, ScreenChampionship, ScreenSelectGame};
  for (int item = 1; item <= 5; ++item) {
    Open(ScreenSingleGame);
    MSingleGame->Shaw(item);
    Key(DIK_RETURN);
    EXPECT_EQ(CurrentScreen, singleTargets[item]) << item;
  }
  // The finished career ladder says so and keeps the player here, the profile unchanged.
  PlayerProfil->CompanyProgress = 12;
  PlayerProfil->SingleGameActBut = 4;
  PlayerProfil->SaveToFile();
  Open(ScreenSingleGame);
  MSingleGame->Shaw(2);
  Key(DIK_RETURN);
  EXPECT_EQ(OpenMessage(), Message("Interface.MsgBox.Msg7"));
  Key(DIK_RETURN);
  EXPECT_EQ(CurrentScreen, ScreenSingleGame);
  PlayerInfo saved;
  ASSERT_TRUE(saved.LoadFromFile("Ring"));
  EXPECT_EQ(saved.SingleGameActBut, 4);
  Key(DIK_ESCAPE);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_STREQ(StarsToLineBreaks(String260("a*b")).GetText(), "a\nb");
  EXPECT_STREQ(StarsToLineBreaks(String260("ab")).GetText(), "ab");
}

TEST(SelectGame, LocksOpponentsAndWhatOkWrites) {
  REQUIRE_MENUS();
  WriteProfile(Profile("Sel"));
  PlayerProfil->LoadFromFile("Sel");
  Open(ScreenSelectGame);
  // Career progress 0: only the single match can be chosen.
  MSelectGame->OnPicturePress(3);
  EXPECT_EQ(MSelectGame->selection, 0);
  Click(480, 262);  // game 1's picture
  EXPECT_EQ(MSelectGame->selection, 0);
  PlayerProfil->CompanyProgress = 5;
  Click(480, 262);
  EXPECT_EQ(MSelectGame->selection, 2);
  MSelectGame->OnPicturePress(7);  // game 6: still locked
  EXPECT_EQ(MSelectGame->selection, 2);
  MSelectGame->OnPicturePress(6);
  EXPECT_EQ(MSelectGame->selection, 6);

  // The opponents wrap both ways; the rank follows the opponent's group of three.
  MSelectGame->opponent = 0;
  Click(98, 433);  // previous
  EXPECT_EQ(MSelectGame->opponent, 11);
  EXPECT_STREQ(MSelectGame->opponentRank->caption.GetText(), Rangi[3].GetText());
  Click(297, 433);  // next
  EXPECT_EQ(MSelectGame->opponent, 0);
  EXPECT_STREQ(MSelectGame->opponentName->caption.GetText(), OpponentNames[0].GetText());

  // Tab: OK -> Back -> points -> OK.
  Button* group[3] = {MSelectGame->ok, MSelectGame->back, MSelectGame->points};
  EXPECT_EQ(FocusedIndex(group, 3), 0);
  Key(DIK_TAB);
  EXPECT_EQ(FocusedIndex(group, 3), 1);
  Key(DIK_TAB);
  EXPECT_EQ(FocusedIndex(group, 3), 2);
  Key(DIK_RETURN);  // the points-and-sets dialog
  EXPECT_TRUE(MSelectPoint->open);
  MSelectPoint->open = 0;
  Key(DIK_TAB);
  EXPECT_EQ(FocusedIndex(group, 3), 0);

  // A single match against opponent 5, started with keypad Enter on OK.
  MSelectGame->selection = 0;
  MSelectGame->opponent = 4;
  ChampionshipMatch = 1;
  FrameInput in;
  in.AddKey(InputPressed, DIK_NUMPADENTER);
  Step(in);
  EXPECT_EQ(NextScreen, ScreenStartMatch);
  EXPECT_EQ(ChampionshipMatch, 0);
  Settings s;
  s.Load();
  EXPECT_EQ(s.GameSelection, -1);
  EXPECT_EQ(s.OpponentNumber, 5);
  EXPECT_EQ(s.OpponentIndex, 4);
  EXPECT_STREQ(s.Player2Name, OpponentNames[4].GetText());
  PlayerInfo saved;
  ASSERT_TRUE(saved.LoadFromFile("Sel"));
  EXPECT_EQ(saved.SelectGameOpponent, 4);
  EXPECT_EQ(saved.SelectGameActBut, 0);
  EXPECT_EQ(Idle(), 1);  // the match is asked for

  // Numbered game 3 writes 3; Shaw brings choices back, refusing what cannot be chosen.
  Reset();
  PlayerProfil->CompanyProgress = 4;
  Open(ScreenSelectGame);
  MSelectGame->selection = 4;
  MSelectGame->WriteMatchSettings();
  s.Load();
  EXPECT_EQ(s.GameSelection, 3);
  struct Case {
    int opponent, selection, progress, wantOpponent, wantSelection;
  };
  for (Case c : {Case{3, 4, 4, 3, 4}, Case{99, 1, 4, 11, 0}, Case{-5, 13, 4, 0, 0}, Case{2, 13, 12, 2, 13}}) {
    PlayerProfil->SelectGameOpponent = c.opponent;
    PlayerProfil->SelectGameActBut = c.selection;
    PlayerProfil->CompanyProgress = c.progress;
    MSelectGame->Shaw();
    EXPECT_EQ(MSelectGame->opponent, c.wantOpponent);
    EXPECT_EQ(MSelectGame->selection, c.wantSelection);
  }
  Key(DIK_ESCAPE);
  EXPECT_EQ(CurrentScreen, ScreenSingleGame);
}

TEST(CreditsMenu, LinesRiseAndFadeThroughTheArea) {
  REQUIRE_MENUS();
  CreditsMenu& c = *MCreditsMenu;
  c.Restart();
  EXPECT_EQ(c.lastLine, -1);
  EXPECT_NEAR(c.fadeStep, 255.0f / ((520 * ScaleY / 2) / (75 * ScaleY)), 0.01f);
  EXPECT_NEAR(c.fadeStep, 73.56f, 0.05f);
  EXPECT_STRNE(c.lines[0].text.GetText(), "");
  c.Scroll(0.0f);
  EXPECT_EQ(c.lastLine, -1);  // the first line starts at the area's bottom
  float bottom = c.area.bottom;
  int steps = 0;
  while (c.lastLine < 0 && steps++ < 1000) c.Scroll(0.01f);
  EXPECT_EQ(c.lastLine, 0);
  EXPECT_LT(c.lines[0].rect.top, bottom);
  EXPECT_GE(c.lines[0].rect.top, bottom - 75 * ScaleY * 0.011f);
  // Alpha stays in 0..255 through the rise, comes close to full by the middle, and the lines
  // leave the drawn range at the top.
  float peak = 0;
  for (int i = 0; i < 2000; ++i) {
    c.Scroll(0.01f);
    for (int j = 0; j < c.lineCount; ++j) {
      ASSERT_GE(c.lines[j].alpha, 0.0f);
      ASSERT_LE(c.lines[j].alpha, 255.0f);
      EXPECT_EQ(c.lines[j].color >> 24, static_cast<unsigned>(c.lines[j].alpha));
    }
    peak = std::max(peak, c.lines[0].alpha);
  }
  EXPECT_GT(peak, 200.0f);  // the fade-out starts half a line before the middle
  EXPECT_GT(c.firstLine, 0);
  c.Scroll(100.0f);  // a long frame: everything has left
  EXPECT_EQ(c.firstLine, c.lineCount);

  // Enter and Escape in one frame: back to the main menu.
  Open(ScreenCreditsMenu);
  FrameInput in;
  in.AddKey(InputPressed, DIK_RETURN);
  in.AddKey(InputPressed, DIK_ESCAPE);
  Step(in);
  Idle();
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
}

TEST(InterfaceSave, RestoresTheScreenAndProfileAndFallsBackToTheStart) {
  REQUIRE_MENUS();
  WriteProfile(Profile("Keep"));
  NameSettingsPlayer("Keep");
  PlayerProfil->LoadFromFile("Keep");
  Open(ScreenSelectGame);
  SaveInterface();
  std::string saved = ReadFileBytes(File("Save/savi.s"));
  ASSERT_EQ(saved.size(), 264u);
  EXPECT_EQ(saved[0], ScreenSelectGame);
  EXPECT_STREQ(saved.data() + 4, "Keep");

  // A save that cannot be written is logged, and the last one stays as it was.
  ASSERT_EQ(::mkdir(File("Save/savi.s.tmp").c_str(), 0755), 0);
  Open(ScreenCreditsMenu);
  SaveInterface();
  EXPECT_NE(ReadLog().find("cannot write the interface save"), std::string::npos) << ReadLog();
  EXPECT_EQ(ReadFileBytes(File("Save/savi.s")), saved);
  ASSERT_EQ(::rmdir(File("Save/savi.s.tmp").c_str()), 0);
  Open(ScreenSelectGame);

  FreeInterface();
  *PlayerProfil = PlayerInfo();
  ASSERT_EQ(RestoreInterface(), 1);
  EXPECT_EQ(CurrentScreen, ScreenSelectGame);
  EXPECT_STREQ(PlayerProfil->Name, "Keep");

  // A reset asked for by the options screen comes back there, the main menu on item 1.
  DeviceResetRequest = 2;
  FreeInterface();
  ASSERT_EQ(RestoreInterface(), 1);
  EXPECT_EQ(CurrentScreen, ScreenOptions);
  EXPECT_EQ(MMainMenu->CurrentItem(), 1);
  DeviceResetRequest = 0;

  // A save that cannot be used: the start screen with the settings' profile.
  std::string bad = saved;
  bad[0] = 99;
  bad[4 + 259] = 'x';
  for (const std::string& content : {bad, saved.substr(0, 100), std::string()}) {
    if (content.empty()) std::remove(File("Save/savi.s").c_str());
    else WriteFileBytes(File("Save/savi.s"), content);
    FreeInterface();
    *PlayerProfil = PlayerInfo();
    ASSERT_EQ(RestoreInterface(), 1);
    EXPECT_EQ(CurrentScreen, ScreenStartMenu);
    EXPECT_STREQ(PlayerProfil->Name, "Keep");
  }

  // A lost device in the menus: saved in one frame, rebuilt on the same screen in the next.
  Open(ScreenCreditsMenu);
  D3D8_ForceDeviceLost(Renderer->GetDevice());
  ASSERT_EQ(RenderLoop(), S_OK);
  ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
  EXPECT_EQ(GameState, GAME_STATE_MENU);
  EXPECT_EQ(CurrentScreen, ScreenCreditsMenu);
  EXPECT_STREQ(PlayerProfil->Name, "Keep");
  EXPECT_NE(MCreditsMenu, nullptr);
}

TEST(InterfaceManager, AMatchThatCannotStartReturnsToTheAskingScreen) {
  REQUIRE_MENUS();
  WriteProfile(Profile("Play"));
  PlayerProfil->LoadFromFile("Play");
  Open(ScreenSelectGame);
  MSelectGame->OnStart();
  ASSERT_EQ(RenderLoop(), S_OK);
  ASSERT_EQ(GameState, GAME_STATE_SCREEN_ZASTAVKA);
  ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
  if (GameState == GAME_STATE_GAME) {
    // The match was built: leave it again.
    ASSERT_EQ(ChangeGameState(GAME_STATE_MENU), 1);
    SUCCEED() << "a match was built";
    return;
  }
  ASSERT_EQ(GameState, GAME_STATE_MENU);
  EXPECT_EQ(CurrentScreen, ScreenSelectGame);
  EXPECT_EQ(OpenMessage(), Message("Interface.MsgBox.NoMatch"));
  Key(DIK_RETURN);
  EXPECT_EQ(OpenMessage(), "");
  EXPECT_EQ(CurrentScreen, ScreenSelectGame);
}

TEST(OptionsApply, RebuildsTheDeviceThroughTheFrameLoopAndComesBack) {
  REQUIRE_MENUS();
  WriteProfile(Profile("Keep"));
  NameSettingsPlayer("Keep");
  PlayerProfil->LoadFromFile("Keep");
  Open(ScreenOptions);
  ASSERT_NE(MOptions, nullptr);
  ASSERT_NE(MOptions->modes, nullptr);
  ASSERT_GT(MOptions->modes->rowCount, 0) << "the renderer lists no display mode";
  const int row = MOptions->modes->rowCount - 1;
  MOptions->modes->selectedRow = row;
  DisplayMode chosen{};
  ASSERT_GE(Renderer->SelectDisplayMode(row, &chosen), 0);
  Click(874, 690);  // Apply
  ASSERT_EQ(DeviceResetRequest, 1);
  // The frame loop saves the interface, then rebuilds the device and the interface on it.
  ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
  ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
  EXPECT_EQ(DeviceResetRequest, 0);
  EXPECT_EQ(GameState, GAME_STATE_MENU);
  EXPECT_EQ(CurrentScreen, ScreenOptions);
  ASSERT_NE(MOptions, nullptr);
  EXPECT_STREQ(PlayerProfil->Name, "Keep");
  Settings stored;
  stored.Load();
  EXPECT_EQ(stored.Width, chosen.Width);
  EXPECT_EQ(stored.Height, chosen.Height);
  EXPECT_EQ(MOptions->modes->selectedRow, row) << "the stored mode is the one selected";
  // The new device draws the screen.
  IDirect3DDevice8* device = Renderer->GetDevice();
  ASSERT_NE(device, nullptr);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  RenderInterface();
  device->EndScene();
  const int w = 256, h = 192;
  std::vector<DWORD> px(w * h);
  D3D8_ReadBackBuffer(device, 0, 0, w, h, px.data());
  int lit = 0;
  for (DWORD c : px) lit += (c & 0xFFFFFF) != 0;
  EXPECT_GT(lit, w * h / 2);
  // And the screen still works: OK leads to the main menu.
  Click(150, 690);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
}

TEST(ChangeProfilFromTheMenus, TheProfileButtonOpensItFilledAndItsButtonsLeadOn) {
  REQUIRE_MENUS();
  WriteProfile(Profile("Rena"));
  NameSettingsPlayer("Rena");
  PlayerProfil->LoadFromFile("Rena");
  Open(ScreenMainMenu);
  MMainMenu->Shaw(4);
  ASSERT_NE(MChangeProfil, nullptr);
  MChangeProfil->nameBox->text = String260("left over");
  Key(DIK_RETURN);
  ASSERT_EQ(CurrentScreen, ScreenChangeProfil);
  EXPECT_STREQ(MChangeProfil->nameBox->text.GetText(), "Rena");
  // Key bindings and back: the screen is filled again.
  MChangeProfil->nameBox->text = String260("left over");
  Click(511, 659);  // key bindings
  ASSERT_EQ(CurrentScreen, ScreenControl);
  Key(DIK_ESCAPE);
  ASSERT_EQ(CurrentScreen, ScreenChangeProfil);
  EXPECT_STREQ(MChangeProfil->nameBox->text.GetText(), "Rena");
  Click(511, 722);  // statistics
  ASSERT_EQ(CurrentScreen, ScreenState);
  Key(DIK_ESCAPE);
  EXPECT_EQ(CurrentScreen, ScreenChangeProfil);
}
