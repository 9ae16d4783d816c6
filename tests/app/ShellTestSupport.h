// Helpers of the shell's tests: a temporary start directory that is also the current one.
#pragma once
#include <string>

class TempStartDir {
 public:
  TempStartDir();   // creates a fresh folder, makes it current and StartDirectory
  ~TempStartDir();  // back to the old directory, folder removed
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string old_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
// The utility object with its log in the current directory ("Tennis.log"), made once.
void EnsureTestUtility();
std::string ReadLog();
// Links the interface pictures of the generated data tree ($GAME_DIR) into the start
// directory, without the logo (it takes six seconds), and its sounds; nothing when they are
// not generated.
void LinkGameData(const std::string& startDir);
// Registers a window class with the game's window procedure and creates the full-screen
// game window into MainWindow, as the program entry does; false without a display
// (tests/app/ShellWindow.cpp, in shell_window_support: it needs the shell).
bool CreateShellWindow();
// Sends a key press or release (an SDL scancode) to that window, as the keyboard would
// (tests/app/ShellWindow.cpp).
void PushShellKey(int scancode, bool down);
