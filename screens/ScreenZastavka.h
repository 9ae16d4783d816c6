// The loading splash: a full-screen picture with one caption line, shown while the game
// passes from the menus into a match and back, and while a network peer is awaited.
#pragma once
#include "app/String260.h"

class Picture;
class Label;

class ScreenZastavka {
 public:
  ScreenZastavka();
  ~ScreenZastavka();
  bool Create();
  void Draw();

  String260 captions[6];
  int captionIndex = 0;  // which caption Draw shows; set by the owners

 private:
  Picture* picture = nullptr;
  Label* label = nullptr;
};
