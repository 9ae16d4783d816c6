/*
 * Turns Windows-style game file names into paths for a case-sensitive file system and opens files
 * through them. ResolvePath walks a name one component at a time and asks FindEntry for the real
 * spelling in the folder resolved so far, so a lookup depends on the ones before it. OpenGameFile
 * passes the result to fopen, with a mode it may reduce to reading. Nothing is cached between
 * calls, so the disk is searched again each time.
 */
#include "platform/win32/Path.h"
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <cstring>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0;
}

// Finds an entry of `dir` whose name equals `name` ignoring case; an exact match wins.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
  std::string exact = dir.empty() ? name : dir + "/" + name;
  if (Exists(exact)) { found = name; return true; }
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    // When several names differ just in case, the first one in directory order is taken.
    if (::strcasecmp(e->d_name, name.c_str()) == 0) { found = e->d_name; ok = true; break; }
  }
  ::closedir(d);
  return ok;
}

}  // namespace

std::string ResolvePath(const char* gameName) {
  if (!gameName) return std::string();
  std::string name(gameName);
  for (char& c : name) if (c == '\\') c = '/';
  std::string out;
  size_t pos = 0;
  if (!name.empty() && name[0] == '/') { out = "/"; pos = 1; }
  bool missing = false;  // once a component is missing, the rest is kept as given
  while (pos <= name.size()) {
    size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    std::string comp = name.substr(pos, slash - pos);
    pos = slash + 1;
    // Doubled and trailing slashes give empty components, which are dropped: "data//x/" resolves
    // like "data/x".
    if (comp.empty()) { if (slash == name.size()) break; continue; }
    std::string dir = out == "/" ? "/" : out;
    if (!dir.empty() && dir != "/" && dir.back() == '/') dir.pop_back();
    std::string found = comp;
    if (!missing && comp != "." && comp != "..") {
      if (!FindEntry(dir == "/" ? "/" : dir, comp, found)) { missing = true; found = comp; }
    }
    if (!out.empty() && out.back() != '/') out += '/';
    out += found;
    if (slash == name.size()) break;
  }
  return out;
}

FILE* OpenGameFile(const char* gameName, const char* mode) {
  if (!gameName || !mode) return nullptr;
  std::string path = ResolvePath(gameName);
  bool writes = std::strchr(mode, 'w') || std::strchr(mode, 'a');
  if (!writes) {
    // Files the game only reads are opened read-only, whatever "+" the caller asked for.
    bool binary = std::strchr(mode, 'b') != nullptr;
    return std::fopen(path.c_str(), binary ? "rb" : "r");
  }
  return std::fopen(path.c_str(), mode);
}
