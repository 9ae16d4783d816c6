// Writing a whole file safely: the settings, the profiles (with the championship and ladder
// they hold) and the interface save all go through here.
#pragma once
#include <cstddef>
#include <string>

// Writes `size` bytes as the whole of the file at `path` (a resolved path): into a temporary
// file beside it ("<path>.tmp") that then replaces it by a rename, so a failed write never
// leaves a half-written file and the old one stays as it was. A file that is replaced keeps its
// permissions. A failure is logged as "cannot write <what> <path>: <reason>" and gives false.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size, const char* what);
