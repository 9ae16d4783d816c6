// Texture files of any content through the texture reader and the image decoders.
#include <cstdint>
#include "scene/TextureFile.h"
#include "scene/TextureRef.h"
#include "tests/scene/fuzz/FuzzDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TextureFile* file = [] {
    auto* f = new TextureFile;
    f->SetDevice(FuzzDevice());
    return f;
  }();
  if (!FuzzDevice()) return 0;
  std::string path = FuzzFile("fuzz_texture", data, size);
  TextureRef ref;
  if (file->CreateTexture(path.c_str(), ref) && ref.Get()) ref.Get()->Release();
  ref.SetTexture(nullptr);
  return 0;
}
