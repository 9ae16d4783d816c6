/*
 * Scrolls the credits upwards through a fixed area, fading each line in and then out. Create reads
 * the lines from the menu data and PlaceLines stacks them below the area. ProcessMouse moves them
 * on by the timer's lap, so it has to be called every frame even if the mouse is still. firstLine
 * and lastLine bound the lines that Draw shows, and Restart begins the run again.
 */
#include "screens/CreditsMenu.h"
#include "app/Globals.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "gui/TextWriter.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"

#include <cstdio>

CreditsMenu* MCreditsMenu = nullptr;

bool CreditsMenu::Create() {
  Release();
  area = FloatRect().Set(212, 120, 812, 640).Scale(ScaleX, ScaleY);
  background = MakeBackground("credits001.jpg");
  namePanel = MakeNamePanel("Interface.CreditsMenu.NamePanel", FloatRect().Set(322, 42, 708, 110));
  back = MakeBackButton("Interface.CreditsMenu.Buttons.Property", "Interface.CreditsMenu.Buttons.But1");
  titleWriter = MakeWriter("Interface.CreditsMenu.String.Title", false);
  textWriter = MakeWriter("Interface.CreditsMenu.String.Text", false);
  if (!background || !namePanel || !back || !titleWriter || !textWriter) return false;
  namePanel->alignment = 5;
  // The selected colour is ColorEnable, the others ColorDisable.
  unsigned disable = back->disabledColor;
  back->enabledColor = disable;
  back->selected = 1;
  back->OnClick = OnBack;
  titleColor = textColor = 0xFFFFFFFF;
  GetMenuColor("Interface.CreditsMenu.String.Title", "Color", &titleColor);
  GetMenuColor("Interface.CreditsMenu.String.Text", "Color", &textColor);
  lines = new CreditsLine[kLines];
  lineCount = kLines;
  for (int j = 0; j < kLines; ++j) {
    char key[96], text[260] = "";
    std::snprintf(key, sizeof key, "Interface.CreditsMenu.Lines.Line%d", j + 1);
    GetMenuString(key, "Text", text);
    lines[j].text = String260(text);
    int title = 0;
    GetMenuInt(key, "Title", &title);
    lines[j].title = title == 1 ? 1 : 0;
  }
  // Starts at 768 units, 128 below the area's bottom edge at 640. Restart uses 650, so there the
  // text appears much sooner.
  PlaceLines(768 * ScaleY);
  return true;
}

void CreditsMenu::PlaceLines(float base) {
  for (int j = 0; j < lineCount; ++j) {
    CreditsLine& line = lines[j];
    line.color = line.title ? titleColor : textColor;
    float top = base + j * kLineHeight * ScaleY;
    line.rect = FloatRect().Set(area.left, top, area.right, top + kLineHeight * ScaleY);
    line.alpha = 0;
    line.color &= 0x00FFFFFF;
  }
  firstLine = 0;
  // With lastLine below firstLine, Draw shows no line until Scroll finds one inside the area.
  lastLine = -1;
  scrollSpeed = 75.0f * ScaleY;
  // The fade lasts as long as a line needs to cross half the area: 260 units at 75 per second is
  // about 3.5 seconds, or some 74 alpha steps per second. A line is thus near full strength around
  // the middle.
  fadeStep = 255.0f / ((area.height / 2) / scrollSpeed);
  // Restarted so that time spent before this point doesn't make the first scroll step jump.
  timer_.Restart();
}

void CreditsMenu::Restart() {
  if (!lines) return;
  PlaceLines(650 * ScaleY);
}

void CreditsMenu::Scroll(float dt) {
  float middle = area.top + area.height / 2;
  float shift = -dt * scrollSpeed;
  // Lines before firstLine have left at the top and are no longer moved. The tops grow with the
  // index, so lastLine ends up as the lowest line that has entered the area.
  for (int i = firstLine; i < lineCount; ++i) {
    CreditsLine& line = lines[i];
    line.rect = line.rect.Offset(0, shift);
    if (line.rect.top < area.bottom) lastLine = i;
    if (line.rect.top - kLineHeight / 2 <= middle) line.alpha -= dt * fadeStep;
    else if (i <= lastLine) line.alpha += dt * fadeStep;
    if (line.alpha < 0) line.alpha = 0;
    if (line.alpha > 255) line.alpha = 255;
    // Only the top byte changes and the line keeps its colour. The alpha is also kept as a float,
    // because steps of about one per frame would lose their fractions in the byte.
    line.color = (line.color & 0x00FFFFFF) | (static_cast<unsigned>(line.alpha) << 24);
  }
  while (firstLine < lineCount && lines[firstLine].rect.bottom < area.top) ++firstLine;
}

int CreditsMenu::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (back) back->ProcessMouse(input, hint);
  if (lines) Scroll(static_cast<float>(timer_.GetLap()));
  if (back) {
    // Set after the button's own mouse handling, so the screen's one button ends each frame
    // selected and armed.
    back->selected = 1;
    back->armed = 1;
  }
  return 1;
}

void CreditsMenu::OnBack(Control*, float, float) {
  PlayClickSound();
  NextScreen = ScreenMainMenu;
}

void CreditsMenu::ProcessKeys(const FrameInput& input) {
  if (EnterPressed(input)) OnBack(back, 0, 0);
  if (input.Pressed(DIK_ESCAPE)) OnBack(back, 0, 0);
}

void CreditsMenu::Draw(int flag) {
  if (background) background->Draw(1);
  if (back) back->Draw(1);
  if (namePanel) namePanel->Draw(1);
  if (!lines) return;
  for (int i = firstLine; i <= lastLine && i < lineCount; ++i) {
    const CreditsLine& line = lines[i];
    TextWriter* writer = line.title ? titleWriter : textWriter;
    if (writer) writer->DrawText(line.text.GetText(), line.rect, line.color, 5);
  }
}

void CreditsMenu::Release() {
  delete background;
  background = nullptr;
  delete back;
  back = nullptr;
  delete titleWriter;
  titleWriter = nullptr;
  delete textWriter;
  textWriter = nullptr;
  // Allocated with new[], so it needs delete[]. A null `lines` is what makes Restart, Draw and the
  // scrolling do nothing until Create has run again.
  delete[] lines;
  lines = nullptr;
  lineCount = 0;
  delete namePanel;
  namePanel = nullptr;
}
