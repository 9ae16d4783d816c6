/*
 * Opens game files and checks through the open handle that they are regular before reading them
 * whole. IsGameFile and ReadGameFile share OpenRegular, and whoever receives its handle must close
 * it.
 */
#include "scene/FileBytes.h"
#include <sys/stat.h>
#include <cstdio>
#include "platform/win32/Path.h"

namespace {
FILE* OpenRegular(const char* name, long* size) {
  FILE* f = OpenGameFile(name, "rb");
  if (!f) return nullptr;
  struct stat st;
  // Opening a folder for reading can succeed on POSIX systems, so a non-null handle alone proves
  // nothing.
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  if (size) *size = (long)st.st_size;
  return f;
}
}  // namespace

bool IsGameFile(const char* name) {
  FILE* f = OpenRegular(name, nullptr);
  if (!f) return false;
  std::fclose(f);
  return true;
}

FileReadResult ReadGameFile(const char* name, std::vector<unsigned char>& bytes, long maxSize) {
  bytes.clear();
  long size = 0;
  FILE* f = OpenRegular(name, &size);
  if (!f) return FILE_NOT_OPEN;
  if (size <= 0) {
    std::fclose(f);
    return FILE_EMPTY;
  }
  if (size > maxSize) {
    std::fclose(f);
    return FILE_TOO_BIG;
  }
  bytes.resize((size_t)size);
  size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (got != bytes.size()) {
    // A short read leaves no partial data: the vector holds bytes only with FILE_READ_OK.
    bytes.clear();
    return FILE_READ_FAILED;
  }
  return FILE_READ_OK;
}
