// Description of an EditBox; the picture part describes the optional background picture
// over the whole rectangle.
#pragma once
#include "gui/PictureProperty.h"

typedef void (*LeaveCallback)(Control* control);

class EditBoxProperty : public PictureProperty {
 public:
  String260 initialText;
  FloatRect textRect;  // relative to the control's top-left corner
  DWORD focusedColor = 0xFFFFFFFF;
  DWORD normalColor = 0xFFFFFFFF;
  DWORD caretColor = 0xFFFFFFFF;
  String260 face = String260("Arial");
  int size = 18;
  int bold = 0;
  String260 mask;  // a run of one of '#', '9', 'A', 'X'; anything else means no mask
  int hasBackground = 0;
  int passwordMode = 0;
  unsigned char passwordChar = '*';
  String260 defaultText;  // shown plainly even in password mode
  LeaveCallback onLeave = nullptr;
};
