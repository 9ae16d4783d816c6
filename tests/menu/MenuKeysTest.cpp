// Loads data/menu.xml with the game's own reader and checks that every value the game reads
// is there and usable: every key of keys.txt is found and not empty, every colour comes out
// opaque, every font size is positive, and no text list is longer than the slots its reader
// fills (the extra lines would be dropped without a word).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/MenuData.h"
#include "app/XmlDocument.h"

namespace {

std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("TEST_SRC_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

struct Key {
  std::string section;
  std::string attribute;
};

std::vector<Key> ReadKeyList() {
  std::vector<Key> keys;
  std::ifstream in(SourcePath("tests/menu/keys.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    keys.push_back({line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1)});
  }
  return keys;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string Text(const std::string& section, const char* attribute) {
  char buffer[260] = "";
  GetMenuString(section.c_str(), attribute, buffer);
  return buffer;
}

class MenuKeys : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    doc_ = new XmlDocument;
    loaded_ = doc_->Load(SourcePath("data/menu.xml").c_str());
    MenuXml = doc_;
    keys_ = new std::vector<Key>(ReadKeyList());
  }
  static void TearDownTestSuite() {
    MenuXml = nullptr;
    delete doc_;
    delete keys_;
  }
  void SetUp() override {
    ASSERT_TRUE(loaded_) << "data/menu.xml does not load";
    ASSERT_GT(keys_->size(), 900u) << "tests/menu/keys.txt is missing or short";
  }
  static const std::vector<Key>& Keys() { return *keys_; }

 private:
  static XmlDocument* doc_;
  static bool loaded_;
  static std::vector<Key>* keys_;
};
XmlDocument* MenuKeys::doc_ = nullptr;
bool MenuKeys::loaded_ = false;
std::vector<Key>* MenuKeys::keys_ = nullptr;

TEST_F(MenuKeys, KeyListIsWellFormed) {
  std::set<std::string> seen;
  for (const Key& k : Keys()) {
    EXPECT_FALSE(k.attribute.empty()) << k.section;
    EXPECT_EQ(std::string::npos, k.attribute.find(' ')) << k.section << " " << k.attribute;
    EXPECT_TRUE(seen.insert(k.section + " " + k.attribute).second) << "listed twice: " << k.section << " " << k.attribute;
  }
}

TEST_F(MenuKeys, EveryKeyTheGameReadsIsPresentAndUsable) {
  std::string missing;
  for (const Key& k : Keys()) {
    const char* key = k.section.c_str();
    const char* attr = k.attribute.c_str();
    char text[260] = "\x01";
    if (!GetMenuString(key, attr, text)) {
      missing += k.section + " " + k.attribute + "\n";
      continue;
    }
    EXPECT_NE('\0', text[0]) << "empty: " << k.section << " " << k.attribute;
    if (StartsWith(k.attribute, "Color")) {
      // Only "#" and six hex digits come out as the colour written: the reader subtracts
      // 0x1000000 from whatever number it reads, so other lengths give other colours.
      EXPECT_TRUE(std::strlen(text) == 7 && text[0] == '#' && std::strspn(text + 1, "0123456789abcdefABCDEF") == 6)
          << k.section << " " << k.attribute << " = " << text;
      unsigned colour = 0x12345678;
      ASSERT_TRUE(GetMenuColor(key, attr, &colour)) << k.section << " " << k.attribute;
      EXPECT_EQ(0xFF000000u, colour & 0xFF000000u) << k.section << " " << k.attribute << " = " << text;
      EXPECT_EQ(std::strtoul(text + 1, nullptr, 16), colour & 0xFFFFFFu) << k.section << " " << k.attribute;
    }
    if (k.attribute == "FontSize") {
      int size = -1;
      EXPECT_TRUE(GetMenuInt(key, attr, &size));
      EXPECT_GT(size, 0) << k.section;
      EXPECT_LE(size, 96) << k.section;
    }
  }
  EXPECT_TRUE(missing.empty()) << "missing from data/menu.xml:\n" << missing;
}

// Readers of numbered lines stop at the first missing one and have a fixed number of slots.
TEST_F(MenuKeys, TextListsFitTheirReaders) {
  struct List {
    const char* prefix;
    int slots;
  } lists[] = {{"Games.Training.Lesson", 20}, {"Interface.HelpMenu.", 50}, {"Games.Refery.Mes", 5}};
  int checked = 0;
  for (const Key& k : Keys()) {
    if (k.attribute != "Text" || k.section.size() < 6 || k.section.compare(k.section.size() - 6, 6, ".Line1") != 0)
      continue;
    std::string stem = k.section.substr(0, k.section.size() - 1);
    for (const List& l : lists) {
      if (!StartsWith(k.section, l.prefix)) continue;
      char buffer[260];
      std::string beyond = stem + std::to_string(l.slots + 1);
      EXPECT_FALSE(GetMenuString(beyond.c_str(), "Text", buffer)) << beyond << " would be dropped";
      ++checked;
    }
  }
  EXPECT_GT(checked, 70);
  // Eighteen credit lines are shown; a nineteenth would never scroll by.
  char buffer[260];
  EXPECT_FALSE(GetMenuString("Interface.CreditsMenu.Lines.Line19", "Text", buffer));
  // The caption names the settings file "<caption>.bin" in a 32-byte buffer.
  std::string caption = Text("ApplicationName", "Caption");
  EXPECT_FALSE(caption.empty());
  EXPECT_LE(caption.size(), 27u);
}

// The lessons wait for fixed keys and buttons, whatever the player's bindings: their texts
// must name those keys, or the player is stuck in the step.
TEST_F(MenuKeys, LessonStepsNameTheKeysTheyWaitFor) {
  struct Step {
    int lesson, step;
    std::vector<const char*> words;
  } steps[] = {
      {1, 1, {"Click"}},          {1, 3, {"Space"}},        {1, 6, {"A", "D", "Space"}},
      {1, 9, {"W", "S", "Space"}}, {1, 11, {"Click"}},       {2, 3, {"Click"}},
      {6, 8, {"right mouse button"}},
  };
  for (const Step& s : steps) {
    std::string all;
    for (int n = 1; n <= 20; ++n) {
      char buffer[260];
      std::string key = "Games.Training.Lesson" + std::to_string(s.lesson) + ".Step" + std::to_string(s.step) +
                        ".Line" + std::to_string(n);
      if (!GetMenuString(key.c_str(), "Text", buffer)) break;
      all += std::string(" ") + buffer + " ";
    }
    for (const char* w : s.words) {
      bool found = false;
      for (size_t at = all.find(w); at != std::string::npos && !found; at = all.find(w, at + 1)) {
        size_t end = at + std::strlen(w);
        found = !std::isalnum(static_cast<unsigned char>(all[at - 1])) && !std::isalnum(static_cast<unsigned char>(all[end]));
      }
      EXPECT_TRUE(found) << "lesson " << s.lesson << " step " << s.step << " does not mention " << w << ":" << all;
    }
  }
}

// The dialogs show their text in a band of 53 design units: two lines fit, a third runs over
// the dialog's frame.
TEST_F(MenuKeys, DialogTextsFitTwoLines) {
  int checked = 0;
  for (const Key& k : Keys()) {
    bool dialogText = StartsWith(k.section, "Interface.MsgBox.Msg") || StartsWith(k.section, "Interface.YesNo.Msg") ||
                      k.section == "Interface.Championship.NewChamp.Label";
    if (!dialogText || k.attribute != "Caption") continue;
    std::string text = Text(k.section, "Caption");
    size_t breaks = 0;
    for (char c : text) breaks += c == '*' || c == '\n';
    EXPECT_LE(breaks, 1u) << k.section << ": " << text;
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

// The end-of-championship text gets its stars turned into line breaks only when the rank
// changed, so the medal lines must read well without that.
TEST_F(MenuKeys, ChampionshipEndTextsNeedNoLineBreaksOfTheirOwn) {
  for (int i = 1; i <= 4; ++i) {
    std::string key = "Interface.Championship.EndChamp.Msg" + std::to_string(i);
    std::string text = Text(key, "Caption");
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_EQ(std::string::npos, text.find('*')) << key;
  }
}

}  // namespace
