// Whole-file reads of game data files (through the game's path rule, read-only). Only
// regular files count: a folder of the same name is no file.
#pragma once
#include <vector>

// True when `name` opens as a regular file.
bool IsGameFile(const char* name);

enum FileReadResult { FILE_READ_OK, FILE_NOT_OPEN, FILE_EMPTY, FILE_TOO_BIG, FILE_READ_FAILED };
// Reads the whole file; files above maxSize bytes are refused.
FileReadResult ReadGameFile(const char* name, std::vector<unsigned char>& bytes, long maxSize);
