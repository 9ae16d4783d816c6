/*
 * Writes a complete file through a temporary one, carrying the first error met into a single log
 * line and removing the temporary when a step after opening fails.
 */
#include "app/FileWriter.h"
#include "app/Globals.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool WriteFileReplacing(const std::string& path, const void* data, size_t size, const char* what) {
  std::string temp = path + ".tmp";
  struct stat old;
  bool hadFile = ::stat(path.c_str(), &old) == 0;
  int error = 0;
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    error = errno;
  } else {
    // fwrite with a size of 0 returns 0, so empty data has to bypass it or it would count as a
    // failure.
    bool ok = size == 0 || std::fwrite(data, size, 1, f) == 1;
    if (!ok) error = errno;
    if (std::fflush(f) != 0 && ok) ok = false, error = errno;
    if (ok && hadFile && ::fchmod(fileno(f), old.st_mode & 07777) != 0) ok = false, error = errno;
    if (std::fclose(f) != 0 && ok) ok = false, error = errno;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (ok) error = errno;
    std::remove(temp.c_str());
  }
  if (Utility)
    Utility->Info("cannot write %s %s: %s", what, path.c_str(), error ? std::strerror(error) : "write failed");
  return false;
}
