// Model and room files of any content: the parser refuses or builds, never reads outside.
#include <cstdint>
#include "scene/Model.h"
#include "scene/NSLoader.h"
#include "tests/scene/fuzz/FuzzDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NSLoader::Loader* loader = [] {
    auto* l = new NSLoader::Loader;
    if (IDirect3DDevice8* d = FuzzDevice()) l->Init(d);
    return l;
  }();
  if (!loader->Dev) return 0;
  std::string path = FuzzFile("fuzz_model", data, size);
  if (!loader->LoadFile(path.c_str())) return 0;
  for (int number = 0; number < 3; ++number) {
    Model m;
    if (loader->ParseModel(&m, number)) {
      D3DXVECTOR3 c;
      float r;
      m.GetBoundingSphere(&c, &r);
      m.Render(Model::RENDER_ALL);
    }
  }
  return 0;
}
