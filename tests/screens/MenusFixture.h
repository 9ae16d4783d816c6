// The menus in the real window with the real device (a private Xvfb, Mesa) and the generated
// data tree, in a temporary start directory; each test starts from no profile files and a
// freshly built interface, and drives it frame by frame with scripted input records.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/FrameInput.h"

struct PlayerInfo;
class EditBox;

namespace menutest {

// False (with the reason) when the display, the data tree or the start-up are missing.
bool Ready(std::string* why);
// Removes "Users", "Save" and the settings file, resets the current profile and the mode
// flags, and builds the interface again on the start screen.
void Reset();
std::string StartDir();

// One frame: the manager's step with this input, then the interface drawn.
int Step(const FrameInput& input);
// A frame with no event, the pointer where it was.
int Idle();
// A key going down in one frame, then an idle frame (the next screen comes into force).
void Key(int code);
// A click at a point of the 1024 x 768 design space: the pointer moves there, the left
// button goes down and comes up, then an idle frame.
void Click(float x, float y);
// Types lower-case letters, digits and spaces into the focused edit box through its keys.
void Type(EditBox* box, const char* text);

// A profile file "Users\<name>.dat" written directly.
void WriteProfile(const PlayerInfo& profile);
// The caption of a menu.xml message with '*' as line breaks.
std::string Message(const char* section);
// The message box's text when it is open, "" otherwise.
std::string OpenMessage();

}  // namespace menutest

#define REQUIRE_MENUS()                                      \
  do {                                                       \
    std::string why;                                         \
    if (!menutest::Ready(&why)) GTEST_SKIP() << why;         \
    menutest::Reset();                                       \
  } while (0)
