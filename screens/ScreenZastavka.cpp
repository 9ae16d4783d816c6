/*
 * Builds a full-screen picture and a label, then draws them with one of six captions. Create reads
 * all the caption texts once; after that the owner only changes captionIndex, and Draw copies the
 * chosen text into the label each time. Before Create, Draw shows nothing.
 */
#include "screens/ScreenZastavka.h"
#include "app/Globals.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "platform/vistrel/Vistrel.h"

#include <cstdio>

ScreenZastavka::ScreenZastavka() {}

ScreenZastavka::~ScreenZastavka() {
  delete picture;
  delete label;
}

bool ScreenZastavka::Create() {
  // Create may be called again: the old parts are freed and nulled first, so a failure further
  // down leaves no stale pointer.
  delete picture;
  picture = nullptr;
  delete label;
  label = nullptr;
  IDirect3DDevice8* device = Renderer ? Renderer->GetDevice() : nullptr;

  PictureProperty back;
  back.device = device;
  back.textureFile = String260("data\\textures\\interface\\fon001.jpg");
  back.alphaTexture = 0;
  back.rect.Set(0, 0, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight));
  picture = new Picture;
  if (!picture->Create(back)) return false;

  LabelProperty text;
  text.device = device;
  text.bold = 1;
  // This band is in design units and needs scaling, while the picture above already uses the real
  // screen size.
  text.rect = FloatRect().Set(0, 259, 1024, 557).Scale(ScaleX, ScaleY);
  char face[260] = "Arial";
  GetMenuString("ScreenZastavka.Label.Property", "FontName", face);
  text.face = String260(face);
  int size = 0;
  GetMenuInt("ScreenZastavka.Label.Property", "FontSize", &size);
  text.size = size;  // as read: the caption keeps its size at every resolution
  unsigned color = 0xFFFFFFFF;
  GetMenuColor("ScreenZastavka.Label.Property", "Color", &color);
  text.enabledColor = text.disabledColor = text.selectedColor = color;
  label = new Label;
  if (!label->Create(text)) return false;

  for (int i = 0; i < 6; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "ScreenZastavka.Label.Lab%d", i + 1);
    char caption[260] = "";
    GetMenuString(key, "Caption", caption);
    captions[i] = String260(caption);
  }
  return true;
}

void ScreenZastavka::Draw() {
  if (picture) picture->Draw(1);
  if (label) {
    // An index outside 0..5 falls back to the first caption, which keeps the array read in range.
    int index = captionIndex >= 0 && captionIndex < 6 ? captionIndex : 0;
    label->caption = captions[index];
    label->Draw(1);
  }
}
