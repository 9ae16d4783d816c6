// The texture cache, references and texture files with real textures from the device.
#include <cstdio>
#include <cstring>
#include "scene/NSLoader.h"
#include "scene/TextureCache.h"
#include "platform/d3d8/D3D8Texture.h"
#include "scene/TextureFile.h"
#include "scene/TextureRef.h"
#include "tests/scene/ModelFileWriter.h"
#include "tests/scene/SceneFixture.h"

using namespace scenetest;

namespace {

class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dev = Gl::Device();
    if (!dev) GTEST_SKIP() << "no OpenGL display (run under Xvfb)";
    ASSERT_TRUE(file.SetDevice(dev));
    ASSERT_TRUE(loader.Init(dev));
    WriteFile(dir / "a.tga", Tga(2, 1, {0xFF112233, 0x80445566}));
    WriteFile(dir / "b.tga", Tga(1, 1, {0xFF00FF00}));
  }
  // A texture read from `name` and registered in `cache` under that name.
  void Cached(TextureCache& cache, TextureRef& ref, const std::string& name, int flags = 0) {
    ref.name.Assign(name.c_str());
    if (cache.Find(ref)) return;
    ASSERT_TRUE(file.CreateTexture((dir / name).c_str(), ref));
    ref.name.Assign(name.c_str());
    ref.flags = flags;
    ASSERT_TRUE(cache.Add(ref));
  }
  uint32_t Texel(IDirect3DTexture8* t, int x) {
    D3DLOCKED_RECT r;
    EXPECT_EQ(t->LockRect(0, &r, nullptr, D3DLOCK_READONLY), S_OK);
    uint32_t v = ((uint32_t*)r.pBits)[x];
    t->UnlockRect(0);
    return v;
  }
  IDirect3DDevice8* dev = nullptr;
  TempDir dir;
  TextureFile file;
  NSLoader::Loader loader;
};

TEST_F(TextureTest, SharedTextureLivesUntilItsLastReferenceIsGivenBack) {
  TextureCache cache;
  TextureRef a, b;
  Cached(cache, a, "a.tga");
  Cached(cache, b, "a.tga");
  ASSERT_NE(a.Get(), nullptr);
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_EQ(cache.EntryCount(), 1);
  EXPECT_EQ(cache.RefCount(a.slot), 2);
  int slot = a.slot;
  a.Release();
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(cache.LiveCount(), 1);
  EXPECT_EQ(Texel(b.Get(), 0), 0xFF112233u) << "the second reference still draws";
  int handle = b.handle;
  b.Release();
  EXPECT_EQ(cache.LiveCount(), 0);

  // The freed slot and the freed handle are used again by the next registration.
  TextureRef c;
  Cached(cache, c, "b.tga");
  EXPECT_EQ(c.slot, slot);
  EXPECT_EQ(c.handle, handle);
  EXPECT_EQ(cache.EntryCount(), 1);
}

TEST_F(TextureTest, NeverSharedTextureIsFoundOnlyThroughItsSlot) {
  TextureCache cache;
  TextureRef own, byName, copy;
  Cached(cache, own, "a.tga", 1);
  byName.name.Assign("a.tga");
  EXPECT_FALSE(cache.Find(byName));
  copy.Assign(own);
  EXPECT_EQ(copy.Get(), own.Get());
  EXPECT_EQ(copy.cache, &cache);
  EXPECT_EQ(cache.RefCount(own.slot), 2);
  copy.Assign(own);  // same texture again: nothing changes
  EXPECT_EQ(cache.RefCount(own.slot), 2);
}

TEST_F(TextureTest, ReleaseAllEmptiesEveryRegisteredReference) {
  auto* cache = new TextureCache;
  TextureRef a, b;
  Cached(*cache, a, "a.tga");
  Cached(*cache, b, "b.tga");
  delete cache;
  for (TextureRef* r : {&a, &b}) {
    EXPECT_EQ(r->Get(), nullptr);
    EXPECT_STREQ(r->name.GetText(), "");
    EXPECT_EQ(r->cache, nullptr);
    EXPECT_EQ(r->slot, -1);
  }
}

TEST_F(TextureTest, RawReferenceNeverReleasesWhatItDoesNotOwn) {
  TextureRef owner;
  ASSERT_TRUE(file.CreateTexture((dir / "a.tga").c_str(), owner));
  IDirect3DTexture8* t = owner.Get();
  {
    TextureRef raw;
    raw.SetTexture(t);
    raw.Release();
  }
  t->AddRef();
  EXPECT_EQ(t->Release(), 1u) << "the raw reference left the texture alone";
  t->Release();
}

// Reloading a material's texture under another name must give the old one back under the
// name it was registered with: otherwise the cache would free a texture others still use.
TEST_F(TextureTest, ReloadingASharedReferenceKeepsTheOtherSharersTexture) {
  ChangeDir cd(dir.path);
  TextureRef first, second;
  ASSERT_TRUE(loader.LoadTexture("a.tga", first));
  ASSERT_TRUE(loader.LoadTexture("a.tga", second));
  ASSERT_EQ(first.Get(), second.Get());
  int slot = first.slot;
  ASSERT_TRUE(loader.LoadTexture("b.tga", second));
  EXPECT_NE(second.Get(), first.Get());
  EXPECT_EQ(loader.Cache()->RefCount(slot), 1);
  EXPECT_EQ(loader.Cache()->LiveCount(), 2);
  EXPECT_EQ(Texel(first.Get(), 1), 0x80445566u);
  // Loading the same name again is still shared and counted once per reference.
  ASSERT_TRUE(loader.LoadTexture("b.tga", second));
  EXPECT_EQ(loader.Cache()->RefCount(second.slot), 1);
}

// A file that several pictures open is read once: while the cache holds its texture, the
// others share it without looking at the disk (here the file is gone by then).
TEST_F(TextureTest, AFileOpenedBySeveralPicturesIsReadOnce) {
  ChangeDir cd(dir.path);
  TextureRef first, second, third;
  ASSERT_TRUE(loader.LoadTexture("a.tga", first));
  ASSERT_EQ(std::remove((dir / "a.tga").c_str()), 0);
  ASSERT_TRUE(loader.LoadTexture("a.tga", second)) << "the held texture is shared";
  EXPECT_EQ(second.Get(), first.Get());
  EXPECT_EQ(loader.Cache()->RefCount(first.slot), 2);
  first.Release();
  second.Release();
  EXPECT_FALSE(loader.LoadTexture("a.tga", third)) << "with no holder left the file is looked for again";
}

TEST_F(TextureTest, OwnTextureFileIsRestoredOnceAndShortFilesAreRefused) {
  std::vector<uint8_t> image = Tga(2, 1, {0xFF112233, 0x80445566});
  WriteFile(dir / "own.tbn", TbnFile(image));
  WriteFile(dir / "six.tga", {1, 2, 3, 4, 5, 6});
  WriteFile(dir / "empty.tbn", TbnFile({}));

  ASSERT_TRUE(file.Read((dir / "own.tbn").c_str()));
  EXPECT_EQ(file.Kind(), TextureFile::TBN);
  EXPECT_EQ(std::memcmp(file.Bytes() + 7, image.data(), image.size()), 0);
  EXPECT_FALSE(file.Invert()) << "the payload is restored only once";
  EXPECT_EQ(std::memcmp(file.Bytes() + 7, image.data(), image.size()), 0);

  for (int round = 0; round < 2; ++round) {
    TextureRef r;
    ASSERT_TRUE(file.CreateTexture((dir / "own.tbn").c_str(), r)) << round;
    // No texels until they are needed; then the file is read again and restored.
    EXPECT_EQ(static_cast<D3D8Texture*>(r.Get())->MemoryBytes(), 0u) << round;
    EXPECT_EQ(Texel(r.Get(), 0), 0xFF112233u) << round;
    EXPECT_EQ(Texel(r.Get(), 1), 0x80445566u) << round;
    EXPECT_STREQ(r.name.GetText(), (dir / "own.tbn").c_str());
    r.Get()->Release();  // a raw reference does not own its texture
  }
  TextureRef r;
  EXPECT_FALSE(file.Read((dir / "six.tga").c_str()));
  EXPECT_FALSE(file.CreateTexture((dir / "empty.tbn").c_str(), r));
  EXPECT_FALSE(file.CreateTexture((dir / "missing.tga").c_str(), r));
  EXPECT_FALSE(file.Read(""));
}

}  // namespace
