/*
 * Runs a four-page overlay whose state is the open flag, the current page and an index for each
 * page's focus, tab or icon. Pages change through Show, which sets the page, has LoadPage read its
 * text lines and updates the title. Button callbacks reach the overlay through MHelpMenu, find
 * their button's index by comparing pointers, and then call Show or clear open. Enter and Escape
 * in ProcessKeys mostly call the same callbacks, so keys and mouse share one path.
 */
#include "screens/HelpMenu.h"
#include "app/FrameInput.h"
#include "app/Globals.h"
#include "app/MenuData.h"
#include "gui/Button.h"
#include "gui/DialogSound.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "gui/TextWriter.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"

#include <cstdio>

unsigned HelpItemsColor = 0xFFFFFFFF;

namespace {

// The last pointer position one of the overlay's hover callbacks saw.
float LastHoverX = 0, LastHoverY = 0;

template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

Picture* MakePicture(const char* file, const FloatRect& rect, int alphaTexture) {
  PictureProperty p;
  p.device = Renderer ? Renderer->GetDevice() : nullptr;
  p.textureFile = InterfaceFolder.Concat(file);
  p.rect = rect;
  p.alphaTexture = alphaTexture;
  auto* picture = new Picture;
  // A picture that cannot be created is freed here, so callers only have to test for null.
  if (!picture->Create(p)) {
    delete picture;
    return nullptr;
  }
  return picture;
}

// Returns -1 for a control outside the row, which the callbacks use to ignore it.
int IndexOf(Button* const* buttons, int count, Control* control) {
  for (int i = 0; i < count; ++i)
    if (buttons[i] == control) return i;
  return -1;
}

void MainClick(Control* control, float, float) {
  HelpMenu* h = MHelpMenu;
  if (!h) return;
  PlayClickSound();
  switch (IndexOf(h->mainButtons, 4, control)) {
    case 0: h->Show(2, 0); break;
    // The Rules page reopens on the tab last chosen there.
    case 1: h->Show(3, h->rulesTab); break;
    case 2: h->Show(4, 0); break;
    case 3: h->open = 0; break;
    default: break;
  }
}

void MainHover(Control* control, float x, float y) {
  HelpMenu* h = MHelpMenu;
  if (!h) return;
  int i = IndexOf(h->mainButtons, 4, control);
  if (i < 0) return;
  // Only a pointer that has moved takes the focus. If a resting one did too, it could undo a
  // choice just made with the arrow keys.
  if (x != LastHoverX || y != LastHoverY) {
    if (!control->selected) PlayDialogSound();
    h->mainFocus = i;
  } else {
    control->enabled = 0;
  }
  LastHoverX = x;
  LastHoverY = y;
}

void RulesClick(Control* control, float, float) {
  HelpMenu* h = MHelpMenu;
  int i = h ? IndexOf(h->rulesTabs, 4, control) : -1;
  if (i < 0) return;
  PlayDialogSound();
  // The tab index is also the sub-page, so tab 2 shows the lines under Help3.
  h->rulesTab = i;
  h->Show(3, i);
}

void AboutClick(Control* control, float, float) {
  HelpMenu* h = MHelpMenu;
  int i = h ? IndexOf(h->aboutTabs, 6, control) : -1;
  if (i < 0) return;
  PlayDialogSound();
  h->aboutTab = i;
  h->Show(2, i);
}

void CloseClick(Control*, float, float) {
  PlayClickSound();
  if (MHelpMenu) MHelpMenu->open = 0;
}

void BackClick(Control*, float, float) {
  PlayClickSound();
  if (MHelpMenu) MHelpMenu->Show(1, 0);
}

void BottomHover(Control* control, float x, float y) {
  HelpMenu* h = MHelpMenu;
  if (!h || !h->closeButton || !h->backButton) return;
  if (x != LastHoverX || y != LastHoverY) {
    if (!control->selected) PlayDialogSound();
    // The two bottom buttons share one selection: marking one clears the other, and Enter in
    // ProcessKeys presses the marked one.
    Button* other = control == h->closeButton ? h->backButton : h->closeButton;
    control->selected = 1;
    other->selected = 0;
  } else {
    control->enabled = 0;
  }
  LastHoverX = x;
  LastHoverY = y;
}

}  // namespace

HelpMenu::HelpMenu() {}
HelpMenu::~HelpMenu() { Release(); }

// Starts from a cell of 61 by 61 design units and moves each side in by 4 for the icon or out by
// 15 for the square. Before scaling, icon 0 gets 63, 143, 116, 196 and its square 44, 124, 135,
// 215. Both share a centre, so the square frames its icon evenly.
FloatRect HelpMenu::BonusIconRect(int icon, bool large) {
  float a = large ? -15.0f : 4.0f;
  float left = 59.0f + a + static_cast<float>(icon) * 76.82f;
  return FloatRect().Set(left, 139.0f + a, left + 61.0f - 2.0f * a, 200.0f - a).Scale(ScaleX, ScaleY);
}

// The more lines there are, the higher the text starts. At scale 1, ten lines of height 20 start
// at 409 - 120 = 289; twenty would start at 169 and are held at 225.
float HelpMenu::FirstLineTop(int n, float h) {
  float y0 = 409.0f * ScaleY - static_cast<float>(n) * h * 0.6f;
  return y0 < 225.0f ? 225.0f : y0;
}

// Resets the page state as well as the widgets, and returns false at the first part that cannot be
// made. Parts made before that stay in the members until Release.
bool HelpMenu::Create() {
  Release();
  open = 0;
  page = 1;
  mainFocus = rulesTab = aboutTab = bonusChoice = 0;
  lineCount = 0;
  FloatRect screen = FloatRect().Set(0, 0, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight));
  mainPicture = MakePicture("f1_main001.jpg", screen, 0);
  aboutPicture = MakePicture("f1_about001.jpg", screen, 0);
  rulesPicture = MakePicture("f1_rules001.jpg", screen, 0);
  bonusPicture = MakePicture("f1_bonus001.jpg", screen, 0);
  if (!mainPicture || !aboutPicture || !rulesPicture || !bonusPicture) return false;
  for (int i = 0; i < 12; ++i) {
    char file[32];
    // The file numbers start at 1: icon 0 loads 01gam001.tga and icon 11 loads 12gam001.tga.
    std::snprintf(file, sizeof file, "%02dgam001.tga", i + 1);
    bonusIcons[i] = MakePicture(file, BonusIconRect(i, false), 1);
    if (!bonusIcons[i]) return false;
  }
  selectionSquare = MakePicture("square_select001.tga", BonusIconRect(0, true), 1);
  if (!selectionSquare) return false;
  caption = MakeNamePanel("Interface.HelpMenu.NamePanel", FloatRect().Set(322, 42, 708, 110));
  if (!caption) return false;

  FontProperty font;
  font.device = Renderer ? Renderer->GetDevice() : nullptr;
  font.bold = 1;
  char face[260] = "Arial";
  GetMenuString("Interface.HelpMenu.Items", "FontName", face);
  font.face = String260(face);
  int size = 0;
  GetMenuInt("Interface.HelpMenu.Items", "FontSize", &size);
  // The scaled size is cut to a whole number: 18 at a scale of 1.25 gives 22.
  font.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  GetMenuColor("Interface.HelpMenu.Items", "Color", &HelpItemsColor);
  lineWriter = new TextWriter;
  if (!lineWriter->Create(font)) return false;
  // Adds a gap of 8 design units to the font size, which is already scaled, so this has to follow
  // the font setup. With size 22 and a vertical scale of 1.25 a line is 32 pixels high.
  lineHeight = 8.0f * ScaleY + static_cast<float>(font.size);

  static const float mainRows[4][2] = {{280, 335}, {356, 411}, {433, 488}, {560, 616}};
  for (int i = 0; i < 4; ++i) {
    char section[64];
    std::snprintf(section, sizeof section, "Interface.HelpMenu.Buttons.But%d", i + 1);
    mainButtons[i] = MakeMenuButton("Interface.HelpMenu.Buttons.Property", section,
                                    FloatRect().Set(382, mainRows[i][0], 641, mainRows[i][1]), MainClick, true);
    if (!mainButtons[i]) return false;
    mainButtons[i]->OnMouseOver = MainHover;
  }
  static const float rulesCols[4][2] = {{63, 271}, {293, 501}, {523, 721}, {753, 962}};
  for (int i = 0; i < 4; ++i) {
    char section[64];
    std::snprintf(section, sizeof section, "Interface.HelpMenu.Rules.Buttons.But%d", i + 1);
    rulesTabs[i] = MakeMenuButton("Interface.HelpMenu.Rules.Buttons.Property", section,
                                  FloatRect().Set(rulesCols[i][0], 151, rulesCols[i][1], 194), RulesClick, true);
    if (!rulesTabs[i]) return false;
    rulesTabs[i]->hasHint = 0;
  }
  static const float aboutCols[6][2] = {{51, 203}, {206, 357}, {358, 511}, {512, 664}, {666, 819}, {820, 972}};
  for (int i = 0; i < 6; ++i) {
    char section[64];
    std::snprintf(section, sizeof section, "Interface.HelpMenu.About.Buttons.But%d", i + 1);
    aboutTabs[i] = MakeMenuButton("Interface.HelpMenu.About.Buttons.Property", section,
                                  FloatRect().Set(aboutCols[i][0], 152, aboutCols[i][1], 193), AboutClick, true);
    if (!aboutTabs[i]) return false;
    aboutTabs[i]->hasHint = 0;
  }
  closeButton = MakeCornerButton("Interface.HelpMenu.But.Property", "Interface.HelpMenu.But.But1",
                                 FloatRect().Set(779, 630, 969, 750), CloseClick, 2);
  if (!closeButton) return false;
  // The bottom pair starts with the close button marked, so Enter on a text page closes the
  // overlay until the mark is moved.
  closeButton->selected = 1;
  closeButton->OnMouseOver = BottomHover;
  backButton = MakeCornerButton("Interface.HelpMenu.But.Property", "Interface.HelpMenu.But.But2",
                                FloatRect().Set(55, 630, 245, 750), BackClick, 1);
  if (!backButton) return false;
  backButton->OnMouseOver = BottomHover;
  return true;
}

void HelpMenu::Show(int newPage, int subPage) {
  // An unknown page becomes the main page, which also keeps page - 1 a valid index into the title
  // table below.
  if (newPage < 1 || newPage > 4) newPage = 1;
  open = 1;
  page = newPage;
  // Has to follow the page assignment, because LoadPage chooses its section by page.
  LoadPage(subPage);
  static const char* const keys[4][2] = {{"Interface.HelpMenu.NamePanel", "Caption"},
                                         {"Interface.HelpMenu.About.Caption", "Text"},
                                         {"Interface.HelpMenu.Rules.Caption", "Text"},
                                         {"Interface.HelpMenu.Bonus.Caption", "Text"}};
  char text[260];
  // A missing title keeps the one shown before.
  if (caption && GetMenuString(keys[page - 1][0], keys[page - 1][1], text)) caption->caption = String260(text);
}

void HelpMenu::LoadPage(int subPage) {
  lineCount = 0;
  const char* prefix = page == 2 ? "About" : page == 3 ? "Rules" : page == 4 ? "Bonus" : nullptr;
  // The main page has no text section and is left with zero lines.
  if (!prefix) return;
  for (int k = 1; k <= MaxLines; ++k) {
    char key[96];
    // Sub-pages count from 0 and the keys from 1: page 3 with sub-page 1 begins at
    // Interface.HelpMenu.Rules.Help2.Line1.
    std::snprintf(key, sizeof key, "Interface.HelpMenu.%s.Help%d.Line%d", prefix, subPage + 1, k);
    char text[260];
    // The first missing line ends the page, so a gap in the numbering hides the lines after it.
    if (!GetMenuString(key, "Text", text)) break;
    lines[lineCount++] = String260(text);
  }
}

void HelpMenu::Draw() {
  if (!open) return;
  switch (page) {
    case 1:
      if (mainPicture) mainPicture->Draw(1);
      for (Button* b : mainButtons)
        if (b) b->Draw(1);
      break;
    case 2:
      if (aboutPicture) aboutPicture->Draw(1);
      for (Button* b : aboutTabs)
        if (b) b->Draw(1);
      break;
    case 3:
      if (rulesPicture) rulesPicture->Draw(1);
      for (Button* b : rulesTabs)
        if (b) b->Draw(1);
      break;
    default:
      if (bonusPicture) bonusPicture->Draw(1);
      for (Picture* p : bonusIcons)
        if (p) p->Draw(1);
      // Drawn after the icons, so that it lies over the chosen one.
      if (selectionSquare) selectionSquare->Draw(1);
      break;
  }
  if (caption) caption->Draw(1);
  // The main page stops here: it has no text, and its fourth button does the closing in place of
  // the bottom pair.
  if (page == 1) return;
  if (lineWriter) {
    float y0 = FirstLineTop(lineCount, lineHeight);
    for (int i = 0; i < lineCount; ++i) {
      FloatRect r = FloatRect().Set(0, y0 + static_cast<float>(i) * lineHeight, 1024.0f * ScaleX,
                                    y0 + static_cast<float>(i + 1) * lineHeight);
      lineWriter->DrawText(lines[i].GetText(), r, HelpItemsColor, 5);
    }
  }
  if (backButton) backButton->Draw(1);
  if (closeButton) closeButton->Draw(1);
}

void HelpMenu::TabsMouse(Button** buttons, int count, const FrameInput& input, Hint* hint) {
  for (int i = 0; i < count; ++i)
    if (buttons[i]) buttons[i]->ProcessMouse(input, hint);
  // The marks are cleared in a second pass because the hover callback of the main page reads
  // selected to decide on its sound; during the first pass it still shows the earlier focus.
  for (int i = 0; i < count; ++i)
    if (buttons[i]) buttons[i]->selected = 0;
}

int HelpMenu::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (!open) return 1;
  const int shownPage = page;
  switch (shownPage) {
    case 1:
      TabsMouse(mainButtons, 4, input, hint);
      if (mainButtons[mainFocus]) mainButtons[mainFocus]->selected = 1;
      break;
    case 2:
      TabsMouse(aboutTabs, 6, input, hint);
      if (aboutTabs[aboutTab]) aboutTabs[aboutTab]->selected = 1;
      break;
    case 3:
      TabsMouse(rulesTabs, 4, input, hint);
      if (rulesTabs[rulesTab]) rulesTabs[rulesTab]->selected = 1;
      break;
    default: {
      // The icons are pictures and not buttons, so the click is tested here against the rectangles
      // they were created with. Icons are 53 design units wide and 76.82 apart, so at most one can
      // match.
      if (input.Pressed(KeyMouseLeft)) {
        float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
        for (int i = 0; i < 12; ++i) {
          FloatRect r = BonusIconRect(i, false);
          if (x > r.left && x < r.right && y > r.top && y < r.bottom) {
            PlayDialogSound();
            bonusChoice = i;
            Show(4, i);
          }
        }
      }
      // Placed after the click test, so the square moves to a new choice in the same frame.
      if (selectionSquare) selectionSquare->SetRect(BonusIconRect(bonusChoice, true));
      break;
    }
  }
  // A click on the main page may have opened another page or closed the overlay: the bottom
  // buttons of the page shown at the start of the frame take the mouse only.
  if (shownPage != 1 && open) {
    if (backButton) backButton->ProcessMouse(input, hint);
    if (closeButton && open) closeButton->ProcessMouse(input, hint);
  }
  return 1;
}

void HelpMenu::ProcessKeys(const FrameInput& input) {
  if (!open) return;
  bool enter = input.Pressed(DIK_RETURN) || input.Pressed(DIK_NUMPADENTER);
  if (page == 1) {
    if (input.Pressed(DIK_UP)) {
      mainFocus = mainFocus == 0 ? 3 : mainFocus - 1;
      PlayDialogSound();
      // The button left behind keeps its mark until the next ProcessMouse, where TabsMouse clears
      // the row and mainFocus alone is marked again.
      if (mainButtons[mainFocus]) mainButtons[mainFocus]->selected = 1;
    }
    if (input.Pressed(DIK_DOWN)) {
      mainFocus = mainFocus == 3 ? 0 : mainFocus + 1;
      PlayDialogSound();
      if (mainButtons[mainFocus]) mainButtons[mainFocus]->selected = 1;
    }
    if (enter && mainButtons[mainFocus]) {
      MainClick(mainButtons[mainFocus], 0, 0);
      // Returns at once, so that Escape pressed in the same frame cannot close the page that Enter
      // has just opened.
      return;
    }
    if (input.Pressed(DIK_ESCAPE)) {
      PlayClickSound();
      open = 0;
    }
    return;
  }
  // On the text pages the keyboard reaches only the bottom pair, and the code below uses both
  // buttons without further tests.
  if (!closeButton || !backButton) return;
  if (input.Pressed(DIK_TAB)) {
    if (closeButton->selected) {
      closeButton->selected = 0;
      backButton->selected = 1;
    } else {
      closeButton->selected = 1;
      backButton->selected = 0;
    }
    PlayDialogSound();
  }
  if (enter) {
    if (closeButton->selected) CloseClick(closeButton, 0, 0);
    else if (backButton->selected) BackClick(backButton, 0, 0);
    return;
  }
  // Escape leads back to the main page first; pressed again there, it closes the overlay.
  if (input.Pressed(DIK_ESCAPE)) BackClick(backButton, 0, 0);
}

// Each pointer ends up null, so the call can be repeated and also fits a Create that stopped
// halfway. The open flag, page and indexes keep their values here; Create resets them.
void HelpMenu::Release() {
  Drop(mainPicture);
  Drop(rulesPicture);
  Drop(aboutPicture);
  Drop(bonusPicture);
  for (Picture*& p : bonusIcons) Drop(p);
  Drop(selectionSquare);
  Drop(caption);
  Drop(lineWriter);
  for (Button*& b : mainButtons) Drop(b);
  for (Button*& b : rulesTabs) Drop(b);
  for (Button*& b : aboutTabs) Drop(b);
  Drop(closeButton);
  Drop(backButton);
}
