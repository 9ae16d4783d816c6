// The model loader: search paths, file lookup, the .eff model and .tbm lightmapped-room
// parsers, and texture loading through the shared texture cache.
#pragma once
#include <functional>
#include <vector>
#include "platform/d3d8/d3d8.h"
#include "scene/TextureCache.h"
#include "scene/TextureFile.h"
#include "scene/TextureRef.h"

class Model;

namespace NSLoader {

enum { OTHER = 1, EFF = 0xEFF, TBM = 0xD7, UNPARSED = 0xC0E };
enum { MAX_PATHS = 20, PATH_SIZE = 260 };
enum : long { MAX_MODEL_FILE = 256L << 20 };  // far above any model or room of the game

class Loader {
 public:
  Loader();
  virtual ~Loader();

  bool Init(IDirect3DDevice8* device);
  void AddPath(const char* text);
  // Finds `name` as given, then under each search path in order; copies the name that
  // opened into `out` (PATH_SIZE characters).
  bool FindFile(char* out, const char* name);
  // As FindFile, taking a candidate `known` accepts without looking at the disk.
  bool FindFile(char* out, const char* name, const std::function<bool(const char*)>& known);
  bool LoadFile(const char* name);
  bool ParseModel(Model* model, int number);
  bool ParseEff(Model* model, int number);
  bool ParseTbm(Model* model, int number);
  bool LoadTexture(const char* name, TextureRef& ref);
  void Release();

  int PathCount() const { return pathCount; }
  const char* Path(int i) const { return i >= 0 && i < pathCount ? paths[i] : ""; }
  TextureCache* Cache() const { return cache; }
  int FileSize() const { return fileSize; }

  int TypeFile;
  std::vector<unsigned char> data;  // the whole file last read by LoadFile
  IDirect3DDevice8* Dev;

 private:
  bool Parse(Model* model, int number, bool tbm);
  void FreeData();

  char paths[MAX_PATHS][PATH_SIZE];
  int pathCount;
  TextureCache* cache;
  int fileSize;
  TextureFile* textureFile;
};

}  // namespace NSLoader
