// Game file names are written Windows-style ("data\menu.xml", "Data\Textures\game\x.TGA").
// Every file access of the game goes through these helpers: backslashes become slashes and
// each component is matched case-insensitively against what exists; a component that does
// not exist keeps the case given (so new files are created as named).
#pragma once
#include <cstdio>
#include <string>

// The real path for a game file name (relative names stay relative to the current directory).
std::string ResolvePath(const char* gameName);
inline std::string ResolvePath(const std::string& gameName) { return ResolvePath(gameName.c_str()); }

// fopen through ResolvePath. A mode that does not write ("r", "rb", and also "rb+", which
// the game uses for files it only reads) opens the file read-only.
FILE* OpenGameFile(const char* gameName, const char* mode);
