// Checks data/menu.xml against the rules of the game's menu reader that the reader itself does
// not enforce: it accepts almost anything and silently drops or mangles what does not fit
// (a '>' inside a value ends the tag, a space in a container tag is removed, a repeated
// element hides the earlier one, text between tags vanishes). These tests read the file as
// bytes and as tags, so a careless edit is caught here rather than as a missing caption.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("TEST_SRC_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsColour(const std::string& v) {
  if (v.size() != 7 || v[0] != '#') return false;
  for (size_t i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

// One self-closing element: its dotted path below the root and its attributes in file order.
struct Leaf {
  std::string path;
  int line = 0;
  std::vector<std::pair<std::string, std::string>> attributes;
};

// Splits the text after the declaration into tags and checks the tag-level rules on the way.
// Problems are collected as readable lines; leaves are returned for the attribute checks.
struct TagScan {
  std::vector<std::string> problems;
  std::vector<Leaf> leaves;

  void Problem(int line, const std::string& what) {
    problems.push_back("line " + std::to_string(line) + ": " + what);
  }

  void Run(const std::string& text, size_t start, int startLine) {
    std::vector<std::string> open;                    // container names, root first
    std::vector<std::set<std::string>> siblingNames;  // upper-case names seen per level
    siblingNames.emplace_back();
    int line = startLine;
    int roots = 0;
    size_t i = start;
    while (i < text.size()) {
      char c = text[i];
      if (c == '\n') { ++line; ++i; continue; }
      if (IsSpace(c)) { ++i; continue; }
      if (c != '<') {
        Problem(line, "text outside a tag (the reader drops it)");
        while (i < text.size() && text[i] != '<') { if (text[i] == '\n') ++line; ++i; }
        continue;
      }
      size_t close = text.find('>', i);
      if (close == std::string::npos) { Problem(line, "tag never closed"); return; }
      std::string tag = text.substr(i + 1, close - i - 1);
      int tagLine = line;
      for (char t : tag) if (t == '\n') ++line;
      i = close + 1;
      if (tag.find('<') != std::string::npos) Problem(tagLine, "'<' inside a tag");

      if (!tag.empty() && tag[0] == '/') {
        std::string name = tag.substr(1);
        if (open.empty() || open.back() != name) {
          Problem(tagLine, "closing tag </" + name + "> does not match");
          return;
        }
        open.pop_back();
        siblingNames.pop_back();
        continue;
      }
      if (open.empty() && ++roots > 1) Problem(tagLine, "more than one root element (ignored)");

      bool selfClosing = !tag.empty() && tag.back() == '/';
      std::string name;
      size_t p = 0;
      while (p < tag.size() && !IsSpace(tag[p]) && tag[p] != '/') name += tag[p++];
      if (name.empty()) { Problem(tagLine, "element without a name"); continue; }
      if (!open.empty()) {  // the root's own name is not part of any key
        if (!siblingNames.back().insert(Upper(name)).second)
          Problem(tagLine, "a second <" + name + "> under one parent hides the first");
      }
      std::string path;
      for (size_t k = 1; k < open.size(); ++k) path += open[k] + ".";
      path += name;

      if (!selfClosing) {
        if (p != tag.size()) Problem(tagLine, "container <" + name + "> with spaces or attributes");
        open.push_back(name);
        siblingNames.emplace_back();
        continue;
      }
      Leaf leaf;
      leaf.path = path;
      leaf.line = tagLine;
      size_t end = tag.size() - 1;  // the '/'
      while (true) {
        while (p < end && IsSpace(tag[p])) ++p;
        if (p >= end) break;
        size_t eq = tag.find('=', p);
        if (eq == std::string::npos || eq > end) { Problem(tagLine, "stray text in <" + name + ">"); break; }
        std::string attribute = tag.substr(p, eq - p);
        if (attribute.empty() || attribute.find_first_of(" \t\n\"/") != std::string::npos) {
          Problem(tagLine, "bad attribute name in <" + name + ">");
          break;
        }
        if (eq + 1 >= end || tag[eq + 1] != '"') { Problem(tagLine, "value of " + attribute + " not quoted right after '='"); break; }
        size_t q = tag.find('"', eq + 2);
        if (q == std::string::npos || q > end) { Problem(tagLine, "value of " + attribute + " not closed"); break; }
        leaf.attributes.emplace_back(attribute, tag.substr(eq + 2, q - eq - 2));
        p = q + 1;
      }
      if (leaf.attributes.empty()) Problem(tagLine, "<" + name + "/> has no attribute (the reader needs one)");
      leaves.push_back(leaf);
    }
    if (!open.empty()) Problem(line, "element <" + open.back() + "> never closed");
    if (roots == 0) Problem(line, "no root element");
  }
};

class MenuFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bytes_ = new std::string(ReadBytes(SourcePath("data/menu.xml"))); }
  static void TearDownTestSuite() { delete bytes_; bytes_ = nullptr; }
  static const std::string& Bytes() { return *bytes_; }

  static TagScan Scan() {
    TagScan scan;
    size_t decl = Bytes().find('>');
    scan.Run(Bytes(), decl == std::string::npos ? Bytes().size() : decl + 1, 1);
    return scan;
  }

 private:
  static std::string* bytes_;
};
std::string* MenuFile::bytes_ = nullptr;

std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST_F(MenuFile, IsPlainAsciiWithLineFeedsAndStartsWithTheDeclaration) {
  const std::string& b = Bytes();
  ASSERT_FALSE(b.empty()) << "data/menu.xml is missing or empty";
  // The reader drops everything up to the first '>', so that must be the declaration's.
  ASSERT_EQ(0u, b.rfind("<?xml ", 0));
  size_t declEnd = b.find('>');
  ASSERT_NE(std::string::npos, declEnd);
  EXPECT_EQ('?', b[declEnd - 1]);
  EXPECT_EQ('\n', b[declEnd + 1]) << "the declaration stands alone on the first line";
  // Glyphs are looked up by byte through the keyboard's code page: only ASCII reads the same
  // everywhere. A CR would stay inside element names on Linux and break every key.
  for (size_t i = 0; i < b.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    ASSERT_TRUE(c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F))
        << "byte " << int(c) << " at offset " << i;
  }
  EXPECT_EQ('\n', b.back());
}

TEST_F(MenuFile, EveryTagIsOfTheReadersTwoKinds) {
  TagScan scan = Scan();
  EXPECT_TRUE(scan.problems.empty()) << Join(scan.problems);
  EXPECT_GT(scan.leaves.size(), 500u);
}

TEST_F(MenuFile, ValuesFitTheirBuffersAndColoursAndSizesAreWellFormed) {
  TagScan scan = Scan();
  std::vector<std::string> problems;
  for (const Leaf& leaf : scan.leaves) {
    std::map<std::string, std::string> byName;
    for (const auto& a : leaf.attributes) {
      std::string where = "line " + std::to_string(leaf.line) + " " + leaf.path + " " + a.first;
      if (!byName.emplace(Upper(a.first), a.second).second) problems.push_back(where + ": repeated");
      // Values are copied into 260-byte texts without a length check.
      if (a.second.size() > 259) problems.push_back(where + ": longer than 259 characters");
      if (a.second.find('>') != std::string::npos) problems.push_back(where + ": '>' ends the tag early");
      if (Upper(a.first).rfind("COLOR", 0) == 0 && !IsColour(a.second))
        problems.push_back(where + ": not #RRGGBB");
      if (Upper(a.first) == "FONTSIZE") {
        char* end = nullptr;
        long size = std::strtol(a.second.c_str(), &end, 10);
        if (a.second.empty() || *end != '\0' || size <= 0 || size > 96)
          problems.push_back(where + ": not a positive size");
      }
    }
    // A missing size reads as 0 and gives the control a default-height font.
    bool hasFace = byName.count("FONTNAME") || byName.count("FONTSET") || byName.count("FONTPOINT") ||
                   byName.count("FONTRANG");
    if (hasFace && !byName.count("FONTSIZE"))
      problems.push_back("line " + std::to_string(leaf.line) + " " + leaf.path + ": a face but no FontSize");
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The scan itself must catch the mistakes it exists for.
TEST(MenuTagScan, FlagsTheMistakesTheReaderWouldSwallow) {
  struct Case {
    const char* text;
    const char* expected;  // part of the problem line
  } cases[] = {
      {"<M><A B=\"x > y\"/></M>", "container <A"},            // '>' cuts the tag short
      {"<M><A B=\"1\"/><a C=\"2\"/></M>", "hides the first"},  // names match ignoring case
      {"<M><A/></M>", "no attribute"},
      {"<M><Gr oup><A B=\"1\"/></Gr oup></M>", "container <Gr"},
      {"<M>hello<A B=\"1\"/></M>", "text outside"},
      {"<M><A B=\"1\"/></N>", "does not match"},
      {"<M><A B=\"1\"/>", "never closed"},
      {"<M><A B=1/></M>", "not quoted"},
  };
  for (const Case& c : cases) {
    TagScan scan;
    scan.Run(c.text, 0, 1);
    std::string all = Join(scan.problems);
    EXPECT_NE(std::string::npos, all.find(c.expected)) << c.text << "\n" << all;
  }
  TagScan good;
  good.Run("<M>\n\t<G>\n\t\t<A B=\"one two\" C=\"#00FF00\"/>\n\t</G>\n</M>\n", 0, 1);
  EXPECT_TRUE(good.problems.empty()) << Join(good.problems);
  ASSERT_EQ(1u, good.leaves.size());
  EXPECT_EQ("G.A", good.leaves[0].path);
  EXPECT_EQ("one two", good.leaves[0].attributes[0].second);
}

}  // namespace
