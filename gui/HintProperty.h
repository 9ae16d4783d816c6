// Description of the mouse pointer and tooltip.
#pragma once
#include <cstring>

#include "app/FloatRect.h"
#include "app/String260.h"
#include "platform/d3d8/d3d8.h"

// Carries the settings from which Hint::Create builds the pointer, panel, halo and text writer.
// The constructor zeroes the two materials, plain structs that would otherwise start with
// indeterminate values. The caller must set device, because Create refuses a null one.
class HintProperty {
 public:
  HintProperty() {
    std::memset(&pointerMaterial, 0, sizeof(pointerMaterial));
    std::memset(&panelMaterial, 0, sizeof(panelMaterial));
  }
  virtual ~HintProperty() = default;

  D3DMATERIAL8 pointerMaterial;
  int pointerBlendMode = 0;
  FloatRect pointerRect;
  String260 pointerFile;
  IDirect3DDevice8* device = nullptr;
  int pointerAlphaTexture = 0;
  D3DMATERIAL8 panelMaterial;
  int panelBlendMode = 0;
  String260 panelFile;
  String260 haloFile;
  int panelAlphaTexture = 0;  // panel and halo
  DWORD textColor = 0xFFFFFFFF;
  String260 face = String260("Arial");
  int size = 10;
  int hasHalo = 1;
};
