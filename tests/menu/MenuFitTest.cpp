// Every text of data/menu.xml, measured with the game's own font code in the face and size the
// file gives it, fits the box the screen draws it in (design units at 1024 x 768, where the
// scale factors are 1). The font drops every glyph that would cross the box's left or right
// edge, so a caption that is a little too long loses its first and last letters.
#include "tests/gui/GuiFixture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/Font.h"

namespace {

// Without TEST_SRC_DIR the path is taken relative to the current directory, so the test then has
// to run from the source root.
std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("TEST_SRC_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

// Points the global MenuXml at a freshly loaded document for the length of one test, so that
// GetMenuString and GetMenuInt read the file under test. The helpers build on each other:
// FitsCaption and FitsLines look up texts and hand them to Fits, which compares the result of
// Widest with the box width.
class MenuFit : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device is stored before anything else because TearDown runs even after a skip and uses
    // it to tell whether MenuXml was replaced.
    device_ = guitest::Env::Get().device;
    if (!device_) GTEST_SKIP() << "no OpenGL display available";
    ASSERT_TRUE(doc_.Load(SourcePath("data/menu.xml").c_str()));
    saved_ = MenuXml;
    MenuXml = &doc_;
  }
  void TearDown() override {
    // The global has to be restored here, before the fixture and its doc_ are destroyed, or
    // MenuXml would be left pointing at a dead document.
    if (device_) MenuXml = saved_;
  }

  std::string Value(const std::string& key, const char* attribute) {
    // Starts as an empty string so that a lookup which writes nothing yields an empty result,
    // which Fits then reports as a failure.
    char buffer[260] = "";
    GetMenuString(key.c_str(), attribute, buffer);
    return buffer;
  }

  // The widest line of a text ('*' and line feeds both break lines) in the font of a section.
  float Widest(const std::string& fontSection, const std::string& text, int bold, const char* faceAttr = "FontName") {
    // The face attribute can vary, but the size is read from FontSize of the same section
    // whichever face is chosen.
    std::string face = Value(fontSection, faceAttr);
    int size = 0;
    GetMenuInt(fontSection.c_str(), "FontSize", &size);
    // Face, size and weight together identify a font, so sections that agree in all three share
    // one. Size 24 in bold gives a key ending in "/24/1"; the regular weight ends in "/24/0" and
    // gets a font of its own, since weight can change the measured width.
    std::string key = face + "/" + std::to_string(size) + "/" + std::to_string(bold);
    // A reference into the map: the new font assigned below lands directly in the cache, and later
    // calls with the same key skip its creation.
    std::unique_ptr<Font>& font = fonts_[key];
    if (!font) {
      font.reset(new Font);
      if (!font->Create(device_, face.c_str(), size, bold, 0)) {
        ADD_FAILURE() << "no font for " << fontSection;
        return 0;
      }
    }
    float widest = 0;
    size_t start = 0;
    // The comparison includes the end of the text, so an empty text or an empty last line still
    // gets one pass. For "AB*CDE" the first pass measures "AB" and sets start to 3; the second
    // measures "CDE" and sets start to 7, past the size of 6, which ends the loop.
    while (start <= text.size()) {
      size_t end = text.find_first_of("*\n", start);
      if (end == std::string::npos) end = text.size();
      float w = 0, h = 0;
      font->MeasureText(text.substr(start, end - start).c_str(), &w, &h);
      widest = std::max(widest, w);
      start = end + 1;
    }
    return widest;
  }

  void Fits(const std::string& fontSection, const std::string& text, float width, int bold = 1,
            const char* faceAttr = "FontName") {
    // An empty text would measure as nothing and pass any width, so a missing or misspelled key
    // has to fail here. The assertion leaves only this helper; the calling test carries on with
    // its next text, and one bad key does not hide the others.
    ASSERT_FALSE(text.empty()) << "no text to measure in the font of " << fontSection;
    float w = Widest(fontSection, text, bold, faceAttr);
    EXPECT_LE(w, width) << "\"" << text << "\" in the font of " << fontSection;
    // Counts only texts that got as far as the width comparison.
    ++measured_;
  }
  // A caption attribute of a section, in the font of another.
  void FitsCaption(const std::string& fontSection, const std::string& textSection, float width, int bold = 1,
                   const char* attribute = "Caption") {
    // The two sections differ where a group of buttons or labels shares one Property section for
    // its font, and are the same where a control carries both its font and its caption.
    Fits(fontSection, Value(textSection, attribute), width, bold);
  }
  // The numbered lines "<prefix>1", "<prefix>2", ... (attribute Text) until one is missing.
  int FitsLines(const std::string& fontSection, const std::string& prefix, float width, int bold = 1) {
    // Counts the lines found. With Line1 to Line3 present the lookup of Line4 fails and 3 is
    // returned; a gap in the numbering ends the run in the same way, and a missing first line
    // gives 0, which callers can test for.
    int n = 0;
    for (;; ++n) {
      char buffer[260];
      std::string key = prefix + std::to_string(n + 1);
      // The buffer has no initial value, so it may be read only after the lookup has succeeded.
      if (!GetMenuString(key.c_str(), "Text", buffer)) break;
      Fits(fontSection, buffer, width, bold);
    }
    return n;
  }
  std::vector<std::string> OpponentNames() {
    std::vector<std::string> names;
    // The list has twelve entries whatever the file holds; a missing name becomes an empty string,
    // which fails when it is passed to Fits.
    for (int i = 1; i <= 12; ++i) names.push_back(Value("Interface.SelectGameMenu.Opponents.Name" + std::to_string(i), "Caption"));
    return names;
  }
  std::string LongestName() {
    std::vector<std::string> names = OpponentNames();
    // Length is counted in characters, not drawn width, and the first of equally long names is
    // taken. Dereferencing the result is valid because the list is never empty.
    return *std::max_element(names.begin(), names.end(),
                             [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  }

  IDirect3DDevice8* device_ = nullptr;
  // Must stay alive as long as MenuXml points at it.
  XmlDocument doc_;
  XmlDocument* saved_ = nullptr;
  // Lives as long as the fixture. The framework builds a new fixture for each test, so fonts are
  // shared within a test but not between tests.
  std::map<std::string, std::unique_ptr<Font>> fonts_;
  int measured_ = 0;
};

// Leads the keys of the menu screens; keys under Games and ScreenZastavka are written out in full
// without it.
const std::string I = "Interface.";

TEST_F(MenuFit, TitlesAndButtonsFit) {
  struct Panel {
    const char* screen;
    float width;
  } panels[] = {{"StartMenu", 386},  {"LoadProfil", 425}, {"CreateProfil", 425}, {"ChangeProfil", 425},
                {"MainMenu", 386},   {"SingleGame", 386}, {"SelectGameMenu", 380}, {"Game2x2", 391},
                {"NetGame", 391},    {"OptionsMenu", 442}, {"Training", 386},    {"CreditsMenu", 386},
                {"Control", 386},    {"Company", 386},    {"Stat", 386},         {"HelpMenu", 386}};
  for (const Panel& p : panels) FitsCaption(I + p.screen + ".NamePanel", I + p.screen + ".NamePanel", p.width);

  // The large buttons at the bottom corners (190 wide) and their captions.
  const char* bigButtons[] = {"LoadProfil", "CreateProfil", "ChangeProfil", "MainMenu", "SingleGame", "SelectGameMenu",
                              "Game2x2",    "NetGame",      "OptionsMenu",  "Training", "Control",    "Company",
                              "Stat",       "CreditsMenu"};
  for (const char* s : bigButtons)
    for (int b = 1; b <= 3; ++b) {
      std::string section = I + s + ".Buttons.But" + std::to_string(b);
      // Not every screen needs all three buttons, so a section without a caption is passed over.
      // The test has to come before the call, because Fits treats an empty text as a failure. The
      // loops with fixed counts below have no such test and require each caption to exist.
      if (!Value(section, "Caption").empty()) FitsCaption(I + s + ".Buttons.Property", section, 190);
    }
  for (int b = 1; b <= 4; ++b) FitsCaption(I + "StartMenu.Buttons.Property", I + "StartMenu.Buttons.But" + std::to_string(b), 270);
  for (int b = 1; b <= 4; ++b) FitsCaption(I + "HelpMenu.Buttons.Property", I + "HelpMenu.Buttons.But" + std::to_string(b), 259);
  for (int b = 1; b <= 2; ++b) FitsCaption(I + "HelpMenu.But.Property", I + "HelpMenu.But.But" + std::to_string(b), 190);
  for (int b = 1; b <= 6; ++b)
    FitsCaption(I + "HelpMenu.About.Buttons.Property", I + "HelpMenu.About.Buttons.But" + std::to_string(b), 151);
  for (int b = 1; b <= 4; ++b)
    FitsCaption(I + "HelpMenu.Rules.Buttons.Property", I + "HelpMenu.Rules.Buttons.But" + std::to_string(b), 198);
  // The halo buttons (259 wide) that carry their own font.
  const char* halo[] = {"SelectGameMenu.BPoint", "Game2x2.BPoint",       "Company.BPoint",      "LoadProfil.BDelete",
                        "Control.BDefault",      "ChangeProfil.BControl", "ChangeProfil.BStatist"};
  for (const char* h : halo) FitsCaption(I + h, I + h, 259);
  for (const char* s : {"Championship", "ChampionshipGame"})
    for (int b = 1; b <= 4; ++b)
      FitsCaption(I + s + ".Buttons.Property", I + s + ".Buttons.But" + std::to_string(b), 152);
  FitsCaption("Games.Screen.Wins.Button", "Games.Screen.Wins.Button", 173);
  for (int b = 1; b <= 3; ++b)
    FitsCaption("Games.Training.MsgMenu.Buttons.Property", "Games.Training.MsgMenu.Buttons.But" + std::to_string(b), 193);
  for (const char* d : {"InputBox.Button", "MsgBox.Button", "YesNo.ButtonYes", "YesNo.ButtonNo", "SelectPoint.Button",
                        "Championship.EndChamp.Button", "Championship.NewChamp.ButtonYes", "Championship.NewChamp.ButtonNo"})
    FitsCaption(I + d, I + d, 135);
}

TEST_F(MenuFit, DialogTextsFit) {
  // Message box: centred text 327 wide; the referee's kind (1) leaves 298 beside the picture.
  for (int m : {1, 2, 3, 4, 7, 10, 13, 17, 18, 19, 20, 21})
    FitsCaption(I + "MsgBox.Label", I + "MsgBox.Msg" + std::to_string(m), 327, 0);
  // The final 0 selects the regular weight for these dialog texts, where the default would measure
  // them in bold.
  for (int m : {6, 8, 9, 11, 12}) FitsCaption(I + "MsgBox.Label", I + "MsgBox.Msg" + std::to_string(m), 298, 0);
  for (int m = 1; m <= 4; ++m) FitsCaption(I + "YesNo.Label", I + "YesNo.Msg" + std::to_string(m), 480, 0);
  FitsCaption(I + "Championship.NewChamp.Label", I + "Championship.NewChamp.Label", 480, 0);
  FitsCaption(I + "InputBox.Label", I + "InputBox.Msg1", 173, 0);
  for (int m = 1; m <= 7; ++m)
    FitsCaption(I + "Championship.EndChamp.Label", I + "Championship.EndChamp.Msg" + std::to_string(m), 298, 0);
  // Points-and-sets dialog.
  FitsCaption(I + "SelectPoint.LName", I + "SelectPoint.LName", 433);
  FitsCaption(I + "SelectPoint.LPoint", I + "SelectPoint.LPoint", 193);
  FitsCaption(I + "SelectPoint.LSet", I + "SelectPoint.LSet", 193);
  for (int l = 1; l <= 6; ++l) FitsCaption(I + "SelectPoint.Label", I + "SelectPoint.Lab" + std::to_string(l), 143);
}

TEST_F(MenuFit, ScreenLabelsFit) {
  for (int l = 1; l <= 5; ++l) FitsCaption(I + "MainMenu.Labels.Property", I + "MainMenu.Labels.Lab" + std::to_string(l), 205);
  for (int l = 1; l <= 5; ++l) FitsCaption(I + "SingleGame.Labels.Property", I + "SingleGame.Labels.Lab" + std::to_string(l), 208);
  for (int l = 1; l <= 6; ++l) FitsCaption(I + "Training.Labels.Property", I + "Training.Labels.Lab" + std::to_string(l), 207);
  for (const char* s : {"CreateProfil", "ChangeProfil"}) {
    std::string p = I + s + ".";
    for (int l = 1; l <= 3; ++l) FitsCaption(p + "Labels.Property", p + "Labels.Lab" + std::to_string(l), 254);
    FitsCaption(p + "LabelName", p + "LabelName", 215);
    FitsCaption(p + "LabelDep", p + "LabelDep", 254);
    FitsCaption(p + "LabelEnable", p + "LabelEnable", 183);
    FitsCaption(p + "LabelPassword", p + "LabelPassword", 147);
    FitsCaption(p + "LabelConfirm", p + "LabelConfirm", 147);
  }
  std::string o = I + "OptionsMenu.";
  for (int l = 1; l <= 3; ++l) FitsCaption(o + "BigLabels.Property", o + "BigLabels.Lab" + std::to_string(l), 255);
  for (int l = 1; l <= 6; ++l) FitsCaption(o + "BonusLabels.Property", o + "BonusLabels.Lab" + std::to_string(l), 256);
  FitsCaption(o + "LabelGameSound", o + "LabelGameSound", 186);
  FitsCaption(o + "LabelOtherSound", o + "LabelOtherSound", 186);
  FitsCaption(o + "LabelIllumination", o + "LabelIllumination", 182);
  std::string c = I + "Control.";
  for (int l = 1; l <= 5; ++l) FitsCaption(c + "BigLabel.Property", c + "BigLabel.lab" + std::to_string(l), 254);
  // Rows 1-9 have the narrowest label boxes (204 wide); rows 10-13 have 255.
  for (int l = 1; l <= 13; ++l) FitsCaption(c + "Label.Property", c + "Label.lab" + std::to_string(l), l <= 9 ? 204 : 255);
  std::string st = I + "Stat.";
  // Widths for Lab1 to Lab5 in order, read with l - 1: Lab3 takes headings[2], the wide 491 box.
  const float headings[] = {216, 216, 491, 218, 218};
  for (int l = 1; l <= 5; ++l) FitsCaption(st + "BigLab.Property", st + "BigLab.Lab" + std::to_string(l), headings[l - 1]);
  for (int l = 1; l <= 10; ++l) FitsCaption(st + "SmallLab.Property", st + "SmallLab.Lab" + std::to_string(l), 153);
  FitsCaption(st + "Rang", st + "Rang", 153);
  for (const char* s : {"Championship", "ChampionshipGame"})
    for (int l = 1; l <= 2; ++l) FitsCaption(I + s + ".Labels.Property", I + s + ".Labels.Lab" + std::to_string(l), 147);
  FitsCaption(I + "NetGame.LabelSet", I + "NetGame.LabelSet", 228);
  FitsCaption(I + "NetGame.LabelPoint", I + "NetGame.LabelPoint", 228);
  // Both captions are attributes of one section and their boxes differ slightly, so each is looked
  // up by its own attribute name and given its own width.
  Fits(I + "NetGame.NamePanels", Value(I + "NetGame.NamePanels", "Caption1"), 235);
  Fits(I + "NetGame.NamePanels", Value(I + "NetGame.NamePanels", "Caption2"), 237);
  FitsCaption(I + "Game2x2.LWe", I + "Game2x2.LWe", 254);
  FitsCaption(I + "Game2x2.LOpp", I + "Game2x2.LOpp", 247);
}

TEST_F(MenuFit, NamesAndRanksFitWhereverTheyAreShown) {
  // A name is drawn on five screens, each with its own font and box, so fitting one says nothing
  // about the others; all twelve names are measured in all five places.
  for (const std::string& name : OpponentNames()) {
    Fits(I + "SelectGameMenu.NameOpp", name, 134);
    Fits(I + "Game2x2.Labels", name, 183);
    Fits("Games.Screen.Table.LabelName", name, 180);
    Fits(I + "Championship.LabelName", name, 204);
    Fits("Games.Screen.Wins.Grid.Items", name, 235);
  }
  for (int r = 1; r <= 4; ++r) {
    // The ranks are attributes Rang1 to Rang4 of a single section, not numbered sections like the
    // names.
    std::string rank = Value(I + "LoadProfil.Rangs", ("Rang" + std::to_string(r)).c_str());
    // The rank takes its face from FontRang here, and the weight has to be spelled out to reach
    // that last argument.
    Fits(I + "SelectGameMenu.RangOpp", rank, 174, 1, "FontRang");
    Fits(I + "Game2x2.Labels", rank, 183);
    Fits(I + "LoadProfil.Lab2", rank, 239);
    Fits(I + "Stat.RangPlayer", rank, 205);
    Fits(I + "Championship.LabelRang", rank, 204);
    // This screen has its own list of rank texts, so the string read above is not reused.
    Fits(I + "Company.Rang", Value(I + "Company.Rangs", ("Rang" + std::to_string(r)).c_str()), 163);
  }
  // The result table's winner line: a name, a blank and the winner text.
  Fits("Games.Screen.Wins.Mes2", LongestName() + " " + Value("Games.Screen.Wins.Mes2", "Caption"), 253);
  FitsCaption("Games.Screen.Wins.Mes1", "Games.Screen.Wins.Mes1", 253);
  Fits("Games.Screen.Wins.Grid.ItemsHead", Value("Games.Screen.Wins.Grid.Head", "Caption1"), 235);
  Fits("Games.Screen.Wins.Grid.ItemsHead", Value("Games.Screen.Wins.Grid.Head", "Caption3"), 174);
}

TEST_F(MenuFit, LongTextsFitTheirLines) {
  // Referee: the first line carries "<name>, " in front.
  for (int m = 1; m <= 10; ++m) {
    std::string prefix = "Games.Refery.Mes" + std::to_string(m) + ".Line";
    // The first line is measured with the longest name in front because that is its longest form.
    // FitsLines then measures it again without the name, together with the lines that follow.
    Fits("Games.Refery.Items", LongestName() + ", " + Value(prefix + "1", "Text"), 899);
    FitsLines("Games.Refery.Items", prefix, 899);
  }
  // Lessons: lines from x = 116 to the right edge; the end-of-lesson lines inside the panel.
  const int lastStep[] = {12, 9, 6, 7, 7, 11};
  for (int l = 1; l <= 6; ++l) {
    std::string lesson = "Games.Training.Lesson" + std::to_string(l);
    Fits("Games.Training.Label", Value(lesson + ".Subject", "Text"), 1024);
    for (int s = 1; s <= lastStep[l - 1]; ++s)
      EXPECT_GT(FitsLines("Games.Training.Items", lesson + ".Step" + std::to_string(s) + ".Line",
                          s == lastStep[l - 1] ? 738 : 908),
                0)
          << lesson << " step " << s;
  }
  FitsCaption("Games.Training.MsgMenu.Label", "Games.Training.MsgMenu.Label", 1024);
  // Help pages: centred across the screen.
  const struct {
    const char* page;
    int count;
  } pages[] = {{"About", 6}, {"Rules", 4}, {"Bonus", 12}};
  // Each page must have at least one line: without the check on the count, a page whose Line1 is
  // missing would measure nothing and pass unnoticed.
  for (const auto& p : pages)
    for (int h = 1; h <= p.count; ++h)
      EXPECT_GT(FitsLines(I + "HelpMenu.Items", I + "HelpMenu." + p.page + ".Help" + std::to_string(h) + ".Line", 960), 0);
  // Credits: the scrolling area is 600 wide.
  for (int n = 1; n <= 18; ++n) {
    std::string line = I + "CreditsMenu.Lines.Line" + std::to_string(n);
    // The flag picks the font section, so a line is measured in the font of its own kind; any
    // value other than "1", or none, selects the Text font.
    bool title = Value(line, "Title") == "1";
    Fits(I + "CreditsMenu.String." + (title ? "Title" : "Text"), Value(line, "Text"), 600);
  }
  for (int l = 1; l <= 6; ++l) FitsCaption("ScreenZastavka.Label.Property", "ScreenZastavka.Label.Lab" + std::to_string(l), 1024);
  for (const char* h : {"F1", "F2", "MessageControl"}) FitsCaption(I + h, I + h, 1004);
  FitsCaption("Games.Screen.Pause", "Games.Screen.Pause", 1024);
  FitsCaption("Games.Screen.LeftGame", "Games.Screen.LeftGame", 1024);
  // Guards against numbered runs that stop early. The single texts come to 46, and the 52 lesson
  // steps and 22 help pages add at least one line each, making 120; one line for each of the ten
  // referee messages gives 130. Passing 150 therefore takes lines beyond the first ones.
  EXPECT_GT(measured_, 150);
}

}  // namespace
