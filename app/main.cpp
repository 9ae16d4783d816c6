// The program Tennis: the command line is not read.
#include "app/GameState.h"

int main() {
  char commandLine[1] = {0};
  return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
}
