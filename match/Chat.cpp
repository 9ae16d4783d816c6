/*
 * Keeps a stack of fading chat lines with an entry line beneath it. Create builds the labels and
 * the edit box from the menu data and has to succeed before the rest has anything to show.
 * AddMessage pushes the older lines up one slot and restarts the age of slot 0; Update turns those
 * ages into the alpha of the label colours, which Draw then shows. Release frees everything, and
 * Create calls it first, so the chat can be built again.
 */
#include "match/Chat.h"

#include <cmath>
#include <cstdio>

#include "app/Globals.h"
#include "app/MenuData.h"
#include "gui/EditBox.h"
#include "gui/Label.h"
#include "match/MatchGlobals.h"
#include "net/NetLobby.h"
#include "platform/vistrel/Vistrel.h"

namespace {
const char* const PropertySection = "Games.Chat.Property";
const char* const EditSection = "Games.Chat.EditBox";

// The rectangle is scaled first and then raised by up, so up has to be in screen pixels already.
// The caller owns the label; a failed Create yields null.
Label* MakeLineLabel(IDirect3DDevice8* device, const FloatRect& design, float up, const String260& face, int size,
                     DWORD color) {
  LabelProperty p;
  p.device = device;
  p.rect = design.Scale(ScaleX, ScaleY);
  p.rect.Set(p.rect.left, p.rect.top - up, p.rect.right, p.rect.bottom - up);
  p.face = face;
  p.size = size;  // the chat's size is not scaled
  p.bold = 1;
  p.alignment = 4;  // left, centred vertically
  p.enabledColor = p.disabledColor = p.selectedColor = color;
  auto* label = new Label;
  if (!label->Create(p)) {
    delete label;
    return nullptr;
  }
  return label;
}
}  // namespace

// Order is red, green, blue, alpha, although alpha is the top byte: 0x80FF0000 gives 1, 0, 0 and
// about 0.502.
void Chat::SplitColor(DWORD argb, float out[4]) {
  out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
  out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

DWORD Chat::PackColor(const float c[4]) {
  auto byte = [](float v) {
    // Clamping stops a channel from spilling into its neighbour; adding 0.5 rounds, so a colour
    // split and packed again keeps its bytes.
    v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    return static_cast<DWORD>(v * 255.0f + 0.5f);
  };
  return (byte(c[3]) << 24) | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
}

bool Chat::Create() {
  // The match's device (tools and tests draw a match without the program's renderer).
  IDirect3DDevice8* device = MatchDevice ? MatchDevice : Renderer ? Renderer->GetDevice() : nullptr;
  Release();
  char face[260] = "Arial";
  int size = 17;
  unsigned client = 0xFFFFFFFF, server = 0xFFFFFFFF;
  GetMenuString(PropertySection, "FontName", face);
  GetMenuInt(PropertySection, "FontSize", &size);
  GetMenuColor(PropertySection, "ColorClient", &client);
  GetMenuColor(PropertySection, "ColorServer", &server);
  SplitColor(client, clientColor);
  SplitColor(server, serverColor);
  const String260 lineFace(face);
  for (int i = 0; i < LineCount; ++i) {
    // Slot 0 is the lowest line and each further slot sits 30 design units higher: slot 2 at
    // ScaleY 1.5 is raised 90 pixels.
    textLabels[i] = MakeLineLabel(device, FloatRect().Set(125, 690, 1000, 720), i * 30 * ScaleY, lineFace, size, client);
    ages[i] = fadeTime + 1.0f;  // invisible
    // On failure the labels made so far stay in the members, where Release finds them.
    if (!textLabels[i]) return false;
  }
  for (int i = 0; i < LineCount; ++i) {
    nameLabels[i] = MakeLineLabel(device, FloatRect().Set(10, 690, 120, 720), i * 30 * ScaleY, lineFace, size, client);
    if (!nameLabels[i]) return false;
  }
  char editFace[260] = "Arial";
  int editSize = 17;
  unsigned enable = 0xFFFFFFFF;
  GetMenuString(EditSection, "FontName", editFace);
  GetMenuInt(EditSection, "FontSize", &editSize);
  GetMenuColor(EditSection, "ColorEnable", &enable);
  prompt = MakeLineLabel(device, FloatRect().Set(10, 720, 120, 750), 0, lineFace, size, enable);
  if (!prompt) return false;
  EditBoxProperty e;
  e.device = device;
  e.rect = FloatRect().Set(125, 720, 1000, 750).Scale(ScaleX, ScaleY);
  e.textRect = FloatRect().Set(0, 0, 840, 30);
  e.face = String260(editFace);
  e.size = editSize;
  e.focusedColor = e.caretColor = enable;
  e.normalColor = PackColor(NetRole == 1 ? serverColor : clientColor);
  inputLine = new EditBox;
  return inputLine->Create(e);
}

// The flag reaches only the entry line and its prompt; message lines are drawn regardless and
// vanish through their alpha.
void Chat::Draw(int flag) {
  for (int i = 0; i < ShownLines; ++i) {
    if (textLabels[i]) textLabels[i]->Draw(1);
    if (nameLabels[i]) nameLabels[i]->Draw(1);
  }
  if (inputLine) inputLine->Draw(flag);
  if (prompt) prompt->Draw(flag);
}

void Chat::ProcessKeys(const FrameInput& input) {
  if (!inputLine) return;
  inputLine->visible = 1;
  inputLine->selected = 1;
  inputLine->focused = 1;
  inputLine->ProcessKeys(input);
}

int Chat::Update(float seconds) {
  for (int i = 0; i < LineCount; ++i) {
    ages[i] += seconds;
    // The fade is linear from the moment of arrival: with a fadeTime of 10, an age of 2.5 gives
    // alpha 0.75.
    float a = (fadeTime - ages[i]) / fadeTime;
    if (a < 0.0f) a = 0.0f;
    if (!textLabels[i] || !nameLabels[i]) continue;
    float c[4];
    // Red, green and blue come back from the label itself, while alpha is replaced from the age,
    // so repeated calls do not compound the fade.
    SplitColor(textLabels[i]->enabledColor, c);
    c[3] = a;
    DWORD faded = PackColor(c);
    for (Label* l : {textLabels[i], nameLabels[i]}) l->enabledColor = l->disabledColor = l->selectedColor = faded;
  }
  return 1;
}

void Chat::AddMessage(String260 text, String260 name, const float color[4]) {
  // Runs from the oldest slot down, so each line is copied before it is overwritten; the last
  // slot's text drops out. Only enabledColor moves along, as Update derives the other two colours
  // from it.
  for (int i = LineCount - 1; i >= 1; --i) {
    if (!textLabels[i] || !textLabels[i - 1] || !nameLabels[i] || !nameLabels[i - 1]) continue;
    textLabels[i]->caption = textLabels[i - 1]->caption;
    textLabels[i]->enabledColor = textLabels[i - 1]->enabledColor;
    nameLabels[i]->caption = nameLabels[i - 1]->caption;
    nameLabels[i]->enabledColor = nameLabels[i - 1]->enabledColor;
    ages[i] = ages[i - 1];
  }
  if (!textLabels[0] || !nameLabels[0]) return;
  textLabels[0]->caption = text;
  nameLabels[0]->caption = name.Concat(":");
  DWORD packed = PackColor(color);
  for (Label* l : {textLabels[0], nameLabels[0]}) l->enabledColor = l->disabledColor = l->selectedColor = packed;
  ages[0] = 0.0f;
}

void Chat::Release() {
  // The reference to the pointer lets the null reach the array, so a second Release deletes
  // nothing twice.
  for (Label*& l : textLabels) {
    delete l;
    l = nullptr;
  }
  for (Label*& l : nameLabels) {
    delete l;
    l = nullptr;
  }
  delete inputLine;
  inputLine = nullptr;
  delete prompt;
  prompt = nullptr;
}
