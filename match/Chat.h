// The chat of a network match: up to ten recent lines above an input line at the bottom of
// the screen, each the sender's name and a colon followed by the text, fading out over 30 s.
// The host's lines are in the server colour and the client's in the client colour, on both
// machines. Created with every match; it stays empty outside network play.
#pragma once
#include "app/String260.h"
#include "gui/OverlayScreen.h"
#include "platform/win32/win32.h"

class Label;
class EditBox;

class Chat : public OverlayScreen {
 public:
  static constexpr int LineCount = 13;   // lines kept and aged
  static constexpr int ShownLines = 10;  // lines drawn: the ten newest

  Chat() = default;
  ~Chat() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override { return 1; }  // the mouse is ignored
  // The input line is shown, selected and focused, and takes the typing.
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;
  // Ages every line and fades it: opaque when written, gone after the fade time.
  int Update(float seconds) override;

  // A new line 0 (the bottom one); the older lines move up, the oldest of 13 is dropped.
  void AddMessage(String260 text, String260 name, const float color[4]);

  // Colours as r, g, b, a floats (0..1) and back to 32-bit ARGB (clamped, rounded).
  static void SplitColor(DWORD argb, float out[4]);
  static DWORD PackColor(const float color[4]);

  Label* textLabels[LineCount] = {};
  Label* nameLabels[LineCount] = {};
  Label* prompt = nullptr;
  float ages[LineCount] = {};
  float fadeTime = 30.0f;
  EditBox* inputLine = nullptr;
  float clientColor[4] = {1, 1, 1, 1};
  float serverColor[4] = {1, 1, 1, 1};
};
