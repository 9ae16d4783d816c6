/*
 * Feeds menu texts to XmlDocument and checks what lookups return, from well-formed menus to cut,
 * mismatched and oversized ones. A lookup takes a dotted path of element names, starting below the
 * root, and an attribute name. Most tests parse from memory through Parse and read through Get;
 * the last two load real files, so they need a TempStartDir first. The MenuData accessors read
 * through the global MenuXml, which the test points at its own document and clears again.
 */
#include "app/MenuData.h"
#include "app/XmlDocument.h"
#include "tests/app/ShellTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstring>
#include <string>

namespace {

// The two But1 elements differ in more than their caption: only the first has a HintText, which
// shows whether a lookup mixes siblings. Odd has upper and lower case hex digits on purpose.
const char kMenu[] =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
    "<Menu>\n"
    "\t<ApplicationName Caption=\"Tennis Cup\"/>\n"
    "\t<Interface>\n"
    "\t\t<Hint FontName=\"Arial\" FontSize=\"15\" Color=\"#FFFFFF\"/>\n"
    "\t\t<MainMenu>\n"
    "\t\t\t<Buttons>\n"
    "\t\t\t\t<But1 Caption=\"First\" HintText=\"Mixed Case Value\"/>\n"
    "\t\t\t\t<But1 Caption=\"Second\"/>\n"
    "\t\t\t\t<Property FontSize=\"-12\" Black=\"#000000\" Odd=\"#12ab9F\"/>\n"
    "\t\t\t</Buttons>\n"
    "\t\t</MainMenu>\n"
    "\t</Interface>\n"
    "</Menu>\n";

// The result of the load is dropped, so damaged texts can go through here too; tests that care
// about it call LoadFromText themselves.
XmlDocument Parse(const std::string& text) {
  XmlDocument doc;
  doc.LoadFromText(text.data(), text.size());
  return doc;
}

// The preset text comes back when GetString writes nothing, which tells a missing attribute from
// one that is present but empty.
std::string Get(const XmlDocument& doc, const char* key, const char* attribute) {
  String260 out("<untouched>");
  doc.GetString(key, attribute, out);
  return out.GetText();
}

}  // namespace

TEST(XmlDocument, KeysMatchIgnoringCaseValuesKeepCaseAndTheLaterSiblingWins) {
  XmlDocument doc = Parse(kMenu);
  EXPECT_EQ(Get(doc, "ApplicationName", "Caption"), "Tennis Cup");
  EXPECT_EQ(Get(doc, "interface.HINT", "fontname"), "Arial");
  EXPECT_EQ(Get(doc, "Interface.MainMenu.Buttons.But1", "Caption"), "Second");
  // The earlier sibling is hidden entirely: its other attribute is not found either.
  EXPECT_EQ(Get(doc, "Interface.MainMenu.Buttons.But1", "HintText"), "<untouched>");
  EXPECT_EQ(Get(doc, "Menu.Interface.Hint", "FontName"), "<untouched>");  // the root is not in the key
  EXPECT_EQ(Get(doc, "Interface.Nothing", "Caption"), "<untouched>");
}

TEST(XmlDocument, ColoursIntegersAndMissingValues) {
  XmlDocument doc = Parse(kMenu);
  unsigned c = 0x12345678;
  EXPECT_TRUE(doc.GetColor("Interface.Hint", "Color", c));
  EXPECT_EQ(c, 0xFFFFFFFFu);
  EXPECT_TRUE(doc.GetColor("Interface.MainMenu.Buttons.Property", "Black", c));
  EXPECT_EQ(c, 0xFF000000u);
  // The six digits fill the low 24 bits and the top byte is set to FF, so "#12ab9F" becomes
  // 0xFF12AB9F.
  EXPECT_TRUE(doc.GetColor("Interface.MainMenu.Buttons.Property", "Odd", c));
  EXPECT_EQ(c, 0xFF12AB9Fu);
  c = 0x12345678;
  // A missing colour leaves the caller's value as it was, unlike a missing integer further down.
  EXPECT_FALSE(doc.GetColor("Interface.Hint", "NoColor", c));
  EXPECT_EQ(c, 0x12345678u);

  int v = 99;
  EXPECT_TRUE(doc.GetInt("Interface.Hint", "FontSize", v));
  EXPECT_EQ(v, 15);
  EXPECT_TRUE(doc.GetInt("Interface.MainMenu.Buttons.Property", "FontSize", v));
  EXPECT_EQ(v, -12);
  // True means that the attribute exists, not that it holds a number: "Arial" is found and reads
  // as 0.
  EXPECT_TRUE(doc.GetInt("Interface.Hint", "FontName", v));  // no digits
  EXPECT_EQ(v, 0);
  v = 99;
  // A missing integer overwrites the 99 with 0, so a caller's default does not survive the call
  // and has to be set after a false result.
  EXPECT_FALSE(doc.GetInt("Interface.Hint", "Missing", v));
  EXPECT_EQ(v, 0);
}

TEST(XmlDocument, LayoutAndLineEndsDoNotChangeTheResult) {
  std::string compact =
      "<?xml?><Menu><Interface><Hint FontName=\"Arial\" FontSize=\"15\"/><F1 Caption=\"Press F1\"/></Interface></Menu>";
  std::string spaced =
      "<?xml?>\r\n<Menu>\r\n    <Interface>\r\n      <Hint   FontName = \"Arial\"\r\n  FontSize=\"15\"  />\r\n"
      "      <F1 Caption=\"Press F1\" />\r\n    </Interface>\r\n</Menu>\r\n";
  std::string oldMac = "<?xml?>\r<Menu>\r\t<Interface>\r\t\t<Hint\tFontName=\"Arial\"\tFontSize=\"15\"/>\r"
                       "\t\t<F1 Caption=\"Press F1\"/>\r\t</Interface>\r</Menu>";
  // One text has no line ends, one has CR LF and one has a lone CR; tabs and spaces around the
  // equals sign vary as well.
  for (const std::string& text : {compact, spaced, oldMac}) {
    SCOPED_TRACE(text);
    XmlDocument doc = Parse(text);
    EXPECT_EQ(Get(doc, "Interface.Hint", "FontName"), "Arial");
    EXPECT_EQ(Get(doc, "Interface.Hint", "FontSize"), "15");
    EXPECT_EQ(Get(doc, "Interface.F1", "Caption"), "Press F1");  // spaces inside values stay
  }
}

TEST(XmlDocument, DamagedTextNeverCrashesAndLongValuesAreCut) {
  const std::string damaged[] = {
      "", "no declaration at all", "<?xml?><Menu><Interface><Hint FontName=\"Arial",
      "<?xml?><Menu><A><B></A></Menu>", "<?xml?><Menu><A x=\"1\" y=/></Menu>", "<?xml?><Menu>text<A x=\"1\"/></Menu>",
      std::string("<?xml?>") + std::string(5000, '<'),
  };
  // There is nothing to compare here: the test passes when parsing, lookup and destruction come to
  // an end.
  for (const std::string& text : damaged) {
    XmlDocument doc = Parse(text);
    Get(doc, "A", "x");
  }
  XmlDocument stray = Parse("<?xml?><Menu>text<A x=\"1\"/></Menu>");
  EXPECT_EQ(Get(stray, "A", "x"), "1");

  std::string deep = "<?xml?>";
  for (int i = 0; i < 10000; ++i) deep += "<N>";
  // None of the 10000 elements is closed. The temporary document is also destroyed in this line,
  // so taking down the tree is covered as well.
  Parse(deep);  // nesting deeper than any menu stops safely

  std::string longValue(400, 'v');
  XmlDocument doc = Parse("<?xml?><Menu><A x=\"" + longValue + "\"/></Menu>");
  // The 400 characters are cut to 259, as many as a String260 holds beside its terminator.
  EXPECT_EQ(Get(doc, "A", "x"), std::string(259, 'v'));
}

TEST(XmlDocument, NoRootIsUnreadableAndADamagedTextSaysWhatIsWrong) {
  // Nothing to read: as unreadable as a missing file.
  for (const std::string& text : {std::string(), std::string("<?xml version=\"1.0\"?>\n"),
                                  std::string("<?xml?>   \n\t "), std::string("<?xml?><Men")}) {
    XmlDocument doc;
    // A false result and a null root go together. In the last text the root's tag is never
    // finished, so it does not count as a root.
    EXPECT_FALSE(doc.LoadFromText(text.data(), text.size())) << "[" << text << "]";
    EXPECT_EQ(doc.Root(), nullptr);
  }
  // The second text stops just before the second But1, with four elements still open; the third
  // stops within an attribute value; in the fourth, C closes an element that was opened as A.
  struct Case {
    std::string text;
    const char* damage;  // "" for a clean text
  } cases[] = {
      {kMenu, ""},
      {std::string(kMenu, std::strstr(kMenu, "<But1 Caption=\"Second\"/>") - kMenu), "ends inside an element"},
      {"<?xml?><Menu><A x=\"1\"/><B y=\"2", "ends inside a tag"},
      {"<?xml?><Menu><A><B x=\"1\"/></C><D x=\"2\"/></Menu>", "does not match"},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    // Damage does not make the load fail: once there is a root the result is true, and the reason
    // is found in Damage alone.
    EXPECT_TRUE(doc.LoadFromText(c.text.data(), c.text.size()));
    std::string damage = doc.Damage.GetText();
    if (!*c.damage) {
      EXPECT_EQ(damage, "");
    } else {
      EXPECT_NE(damage.find(c.damage), std::string::npos) << damage;
    }
  }
  // What comes before the damage is read.
  std::string cut(kMenu, std::strstr(kMenu, "<But1 Caption=\"Second\"/>") - kMenu);
  // The cut text still has the first But1, and with no later sibling to hide it, its caption is
  // the one found.
  XmlDocument doc = Parse(cut);
  EXPECT_EQ(Get(doc, "ApplicationName", "Caption"), "Tennis Cup");
  EXPECT_EQ(Get(doc, "Interface.MainMenu.Buttons.But1", "Caption"), "First");
}

TEST(XmlDocument, ManySiblingsParseInLinearTime) {
  // A quarter of a million siblings: quadratic insertion took minutes here. The later
  // sibling of a name still wins.
  std::string text = "<?xml?><Menu>";
  for (int i = 0; i < 262144; ++i) text += "<a/>";
  text += "<a v=\"last\"/><B x=\"1\"/></Menu>";
  XmlDocument doc;
  // Stops the test on failure, because the root is dereferenced next.
  ASSERT_TRUE(doc.LoadFromText(text.data(), text.size()));
  // 262144 + 2 children: siblings with the same name stay in the list, and only the lookup prefers
  // the last one.
  EXPECT_EQ(doc.Root()->Children->size(), 262146u);
  EXPECT_EQ(Get(doc, "A", "v"), "last");
  EXPECT_EQ(Get(doc, "B", "x"), "1");
}

TEST(XmlDocument, AFolderOrAnEmptyFileIsNotMenuData) {
  TempStartDir dir;
  // On Linux a folder can be opened for reading like a file, so a successful open alone does not
  // prove that there is menu data.
  ASSERT_EQ(::mkdir(dir.File("menu.xml").c_str(), 0755), 0);
  EXPECT_FALSE(XmlDocument().Load("menu.xml"));
  WriteFileBytes(dir.File("empty.xml"), "");
  EXPECT_FALSE(XmlDocument().Load("empty.xml"));
}

TEST(MenuData, AccessorsOnTheGlobalDocumentFromAFile) {
  TempStartDir dir;
  WriteFileBytes(dir.File("menu.xml"), kMenu);
  XmlDocument doc;
  ASSERT_TRUE(doc.Load("MENU.XML"));  // game paths ignore case
  EXPECT_FALSE(XmlDocument().Load("missing.xml"));
  // The global now points at a local object. The checks from here to the reset are EXPECTs, which
  // do not leave the function on failure, so the pointer is cleared before doc ends.
  MenuXml = &doc;
  char face[260] = "Arial Preset";
  EXPECT_FALSE(GetMenuString("Interface.Hint", "Face", face));
  EXPECT_STREQ(face, "Arial Preset");
  EXPECT_TRUE(GetMenuString("Interface.Hint", "FontName", face));
  EXPECT_STREQ(face, "Arial");
  char small[6];
  // Five characters and the terminator fit; a cut value still counts as found.
  EXPECT_TRUE(GetMenuString("ApplicationName", "Caption", small, sizeof small));
  EXPECT_STREQ(small, "Tenni");
  int size = 7;
  EXPECT_FALSE(GetMenuInt("Interface.Hint", "Size", &size));
  EXPECT_EQ(size, 0);
  unsigned color = 5;
  EXPECT_FALSE(GetMenuColor("Interface.Hint", "Colour", &color));
  EXPECT_EQ(color, 5u);
  MenuXml = nullptr;
  // Without a document the accessor returns false, even for a key that was found above.
  EXPECT_FALSE(GetMenuString("Interface.Hint", "FontName", face));
}
