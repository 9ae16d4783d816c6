// The model loader against files written by the test: record layouts, type detection,
// search paths, textures through the cache, and damaged files.
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <cstring>
#include "scene/GameModel.h"
#include "scene/NSLoader.h"
#include "tests/scene/ModelFileWriter.h"
#include "tests/scene/SceneFixture.h"

using namespace scenetest;

namespace {

// Builds a record whose vertices can be predicted from their running number i: position (i +
// offset, 2i, -i), normal (0, 1, 0) and two fixed coordinate pairs. With offset 10, vertex 5 is
// (15, 10, -5). The vertices are not shared between triangles, so a count of 2 gives six of them.
RecordDesc Triangles(const std::string& name, int count, float offset = 0) {
  RecordDesc r;
  r.name = name;
  for (int t = 0; t < count; ++t)
    for (int k = 0; k < 3; ++k) {
      float f = (float)(t * 3 + k);
      r.vertices.push_back({f + offset, 2 * f, -f, 0, 1, 0, 0.5f, 0.25f, 0.75f, 0.125f});
    }
  return r;
}

std::vector<uint8_t> Tex2x2(uint32_t c) { return Tga(2, 2, {c, c, c, c}); }

// Copies the whole vertex buffer out while it is locked. A triangle takes 30 floats: three
// vertices of ten floats, or 40 bytes, each. In every vertex, floats 0 to 2 are the position, 3 to
// 5 the normal, 6 and 7 the first coordinate pair, 8 and 9 the second.
std::vector<float> ReadVertices(Model& m) {
  std::vector<float> out(m.TriangleCount * 30);
  BYTE* p = nullptr;
  EXPECT_EQ(m.VertexBuffer->Lock(0, 0, &p, D3DLOCK_READONLY), S_OK);
  std::memcpy(out.data(), p, out.size() * 4);
  m.VertexBuffer->Unlock();
  return out;
}

// Gives each test its own temporary directory and a loader initialised on the shared device. A
// skip or a failed assertion in SetUp keeps the test body from running, so the tests use the
// loader without checking it again.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dev = Gl::Device();
    if (!dev) GTEST_SKIP() << "no OpenGL display (run under Xvfb)";
    ASSERT_TRUE(loader.Init(dev));
  }
  // Loading takes two steps: LoadFile brings the file into the loader, then ParseModel builds the
  // model from the record with the given number. A false result can come from either step, so
  // tests that care which one refused call them separately.
  bool Load(const std::string& file, Model& m, int number = 0) {
    return loader.LoadFile((dir / file).c_str()) && loader.ParseModel(&m, number);
  }
  IDirect3DDevice8* dev = nullptr;
  TempDir dir;
  NSLoader::Loader loader;
};

TEST_F(LoaderTest, EffRecordIsBuiltWithWidenedVerticesMaterialsAndBounds) {
  RecordDesc first = Triangles("first", 1);
  // The checked model is the second record, so the parser must step over the first by its length.
  // The offset of 10 makes its vertices differ from those of the first.
  RecordDesc second = Triangles("second", 2, 10);
  second.word = -3;
  second.format = 0x112;
  second.radiusFlag = 1;
  second.scale[0] = 2;
  second.matrix[12] = 100;
  MaterialDesc a, b;
  a.name = "red";
  a.diffuse[0] = 0.5f;
  a.blend = 4;
  // The two materials split the six indices: this one takes 0 to 2 and the other takes 3 to 5.
  a.triangles = 1;
  b.name = "blue";
  b.firstIndex = 3;
  b.triangles = 1;
  b.overlay = 1;       // no texture: overlay and flags are forced
  b.textureFlags = 0;
  second.materials = {a, b};
  WriteFile(dir / "m.eff", ModelFile({first, second}, false));

  Model m;
  ASSERT_TRUE(Load("m.eff", m, 1));
  EXPECT_EQ(loader.TypeFile, NSLoader::EFF);
  EXPECT_STREQ(m.Name, "second");
  EXPECT_EQ(m.FileWord, -3);
  EXPECT_EQ(m.VertexFormat, 0x112);
  ASSERT_EQ(m.TriangleCount, 2u);
  std::vector<float> v = ReadVertices(m);
  // An .eff vertex takes 32 bytes in the file but 40 in the buffer, so floats 8 and 9 have no
  // source and must be written as zero.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i * 10 + 0], 10.0f + i);
    EXPECT_EQ(v[i * 10 + 6], 0.5f);
    EXPECT_EQ(v[i * 10 + 8], 0.0f) << "second coordinate pair of an .eff vertex is zero";
    EXPECT_EQ(v[i * 10 + 9], 0.0f);
  }
  BYTE* ip = nullptr;
  ASSERT_EQ(m.IndexBuffer->Lock(0, 0, &ip, D3DLOCK_READONLY), S_OK);
  // The indices simply count up, since the file's vertices are already laid out triangle by
  // triangle.
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(((uint16_t*)ip)[i], i);
  m.IndexBuffer->Unlock();

  ASSERT_EQ(m.MaterialCount, 2);
  EXPECT_STREQ(m.Materials[0].MaterialName, "red");
  EXPECT_EQ(m.Materials[0].Colors.Diffuse.r, 0.5f);
  EXPECT_EQ(m.Materials[0].Colors.Power, 100.0f);
  EXPECT_EQ(m.Materials[0].Blend, 4);
  EXPECT_EQ(m.Materials[1].FirstIndex, 3);
  EXPECT_EQ(m.Materials[1].IndexCount, 3);
  EXPECT_STREQ(m.Materials[1].TextureName, " None Texture");
  EXPECT_EQ(m.Materials[1].Overlay, 0);
  EXPECT_EQ(m.Materials[1].TextureFlags, 1);

  // Element 12 of the file's matrix is the x translation in the fourth row.
  EXPECT_EQ(m.World._41, 100.0f);
  EXPECT_EQ(m.Scale[0], 2.0f);
  // The box comes from the raw vertices, x from 10 to 15, untouched by the scale of 2 and the
  // translation of 100.
  EXPECT_EQ(m.BoxMax[0], 15.0f);
  EXPECT_EQ(m.BoxMin[0], 10.0f);
  EXPECT_EQ(m.BoxMin[2], -5.0f);
  // The radius is half the box diagonal: the sides are 5, 10 and 5, so it is sqrt(37.5), about
  // 6.12. The radius flag then makes GetBoundingSphere return that divided by sqrt 3, about 3.54.
  float r = std::sqrt(2.5f * 2.5f + 5.0f * 5.0f + 2.5f * 2.5f);
  EXPECT_FLOAT_EQ(m.Radius, r);
  float got;
  m.GetBoundingSphere(nullptr, &got);
  EXPECT_FLOAT_EQ(got, r / 1.7320508f);
}

TEST_F(LoaderTest, ModelWithoutMaterialsGetsOneDefaultMaterial) {
  WriteFile(dir / "plain.eff", ModelFile({Triangles("plain", 4)}, false));
  GameModel m;
  ASSERT_TRUE(m.Load(&loader, (dir / "plain.eff").c_str()));
  EXPECT_TRUE(m.Loaded);
  ASSERT_EQ(m.MaterialCount, 1);
  const Material& d = m.Materials[0];
  EXPECT_STREQ(d.MaterialName, " None Material");
  EXPECT_STREQ(d.TextureName, " None Texture");
  EXPECT_EQ(d.FirstIndex, 0);
  // The default material spans the whole mesh, 4 triangles times 3 indices, so the model can be
  // drawn like one with materials.
  EXPECT_EQ(d.IndexCount, 12);
  EXPECT_EQ(d.TextureFlags, 1);
  EXPECT_EQ(d.Texture.Get(), nullptr);

  // With no materials the material offset is never read: a value far outside the record
  // does not make the file damaged.
  std::vector<uint8_t> bytes = ModelFile({Triangles("plain", 4)}, false);
  int32_t far = 0x7FFFFF00;
  std::memcpy(&bytes[8 + 66], &far, 4);  // the first record's material offset
  WriteFile(dir / "far.eff", bytes);
  GameModel f;
  ASSERT_TRUE(f.Load(&loader, (dir / "far.eff").c_str()));
  EXPECT_EQ(f.MaterialCount, 1);
}

TEST_F(LoaderTest, FileTypeIsTakenFromTheFirstWord) {
  // One file per case: its bytes, whether LoadFile accepts it, the type it must report, and the
  // checkpoint text to expect, where null means the text is not checked. The three-byte case is
  // too short to hold the two header words and still counts as OTHER.
  struct Case {
    std::vector<uint8_t> bytes;
    bool loads;
    int type;
    const char* trace;
  } cases[] = {
      {ModelFile({Triangles("e", 1)}, false), true, NSLoader::EFF, nullptr},
      {ModelFile({Triangles("t", 1)}, true), true, NSLoader::TBM, nullptr},
      {{0x0E, 0x0C, 0, 0, 1, 0, 0, 0}, true, NSLoader::UNPARSED, nullptr},
      {{1, 2, 3, 4, 5, 6, 7, 8}, true, NSLoader::OTHER, nullptr},
      {{0xFF, 0x0E, 0}, true, NSLoader::OTHER, nullptr},
      {{}, false, 0, "size=0"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "type" + std::to_string(n++) + ".bin";
    WriteFile(dir / name, c.bytes);
    Model m;
    EXPECT_EQ(loader.LoadFile((dir / name).c_str()), c.loads) << name;
    EXPECT_EQ(loader.TypeFile, c.type) << name;
    if (c.trace) {
      EXPECT_STREQ(Utility->LastCheckpoint(), c.trace);
    }
    // LoadFile accepts any non-empty file here and only classifies it. Refusing a type that has no
    // parser is left to ParseModel.
    bool parses = c.type == NSLoader::EFF || c.type == NSLoader::TBM;
    EXPECT_EQ(loader.ParseModel(&m, 0), parses) << name;
  }
  EXPECT_FALSE(loader.LoadFile((dir / "missing.eff").c_str()));
  EXPECT_STREQ(Utility->LastCheckpoint(), "not find file");
}

TEST_F(LoaderTest, RefusesRecordNumbersOutsideTheFileAndMissingState) {
  WriteFile(dir / "two.eff", ModelFile({Triangles("a", 1), Triangles("b", 1)}, false));
  ASSERT_TRUE(loader.LoadFile((dir / "two.eff").c_str()));
  Model m;
  // With two records the valid numbers are 0 and 1, so 2 is the first one past the end.
  EXPECT_FALSE(loader.ParseModel(&m, 2));
  EXPECT_STREQ(Utility->LastCheckpoint(), "number > (int)ModelCount - 1");
  EXPECT_FALSE(loader.ParseModel(&m, -1));
  // The refusals above leave the loaded file in place, so a valid number still parses.
  EXPECT_TRUE(loader.ParseModel(&m, 1));

  NSLoader::Loader bare;  // never given a device
  EXPECT_FALSE(bare.Init(nullptr));
  // ParseEff is called directly with no file loaded, and the checkpoint shows that the device
  // check is the one that answers.
  EXPECT_FALSE(bare.ParseEff(&m, 0));
  EXPECT_STREQ(Utility->LastCheckpoint(), "!Dev");
  GameModel g;
  EXPECT_FALSE(g.Load(nullptr, "two.eff"));
  EXPECT_FALSE(g.Load(&loader, nullptr));
}

TEST_F(LoaderTest, TbmLightmapsAreCopiedRowByRowAndMaterialsFollowThePixels) {
  RecordDesc r = Triangles("room", 2);
  MaterialDesc lit, plain;
  lit.name = "lit";
  lit.triangles = 1;
  lit.lightmapW = 3;
  lit.lightmapH = 2;
  // All six pixels differ, so a swapped row, a swapped column or a wrong row length would show up
  // in the comparison below.
  lit.lightmap = {0x01020304, 0x05060708, 0x090A0B0C, 0x11121314, 0x15161718, 0x191A1B1C};
  plain.name = "after";
  plain.firstIndex = 3;
  plain.triangles = 1;
  plain.lightmapW = 99;  // sizes are present but unused without the flag
  plain.lightmapH = 99;
  r.materials = {lit, plain};
  WriteFile(dir / "room.tbm", ModelFile({r}, true));

  Model m;
  ASSERT_TRUE(Load("room.tbm", m));
  std::vector<float> v = ReadVertices(m);
  // A .tbm vertex is stored with all ten floats, so the second pair arrives unchanged, unlike in
  // an .eff file.
  EXPECT_EQ(v[8], 0.75f) << "tbm vertices keep their lightmap coordinates";
  EXPECT_EQ(v[9], 0.125f);
  ASSERT_EQ(m.MaterialCount, 2);
  // The pixels of the first lightmap, 3 * 2 * 4 = 24 bytes, lie between the two materials. This
  // name reads correctly only if the parser steps over exactly that many.
  EXPECT_STREQ(m.Materials[1].MaterialName, "after");
  EXPECT_EQ(m.Materials[1].FirstIndex, 3);
  EXPECT_EQ(m.Materials[1].Lightmap, nullptr);
  IDirect3DTexture8* lm = m.Materials[0].Lightmap;
  ASSERT_NE(lm, nullptr);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(lm->GetLevelDesc(0, &desc), S_OK);
  EXPECT_EQ(desc.Width, 3u);
  EXPECT_EQ(desc.Height, 2u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  D3DLOCKED_RECT rect;
  ASSERT_EQ(lm->LockRect(0, &rect, nullptr, D3DLOCK_READONLY), S_OK);
  // Rows are found through Pitch, because a locked texture's rows may be longer than width * 4
  // bytes.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(((uint32_t*)((BYTE*)rect.pBits + y * rect.Pitch))[x], lit.lightmap[y * 3 + x]);
  lm->UnlockRect(0);
}

TEST_F(LoaderTest, SearchPathsAreJoinedToTheCurrentDirectory) {
  ChangeDir cd(dir.path);
  NSLoader::Loader l;
  l.AddPath("Data\\Models");
  l.AddPath("\\Data\\Textures\\");
  l.AddPath("C:\\games\\x");
  l.AddPath("/opt/game/Data/");
  l.AddPath("");
  // Five calls leave four paths because the empty one is ignored. The first two are joined to the
  // current directory, even with a leading backslash, while a drive letter or a leading forward
  // slash marks a path as complete. Trailing separators are cut.
  ASSERT_EQ(l.PathCount(), 4);
  EXPECT_EQ(std::string(l.Path(0)), dir.path + "\\Data\\Models");
  EXPECT_EQ(std::string(l.Path(1)), dir.path + "\\Data\\Textures");
  EXPECT_STREQ(l.Path(2), "C:\\games\\x");
  EXPECT_STREQ(l.Path(3), "/opt/game/Data");
  // With four paths already present, thirty more overfill the table; the count stops at the limit.
  for (int i = 0; i < 30; ++i) l.AddPath("more");
  EXPECT_EQ(l.PathCount(), NSLoader::MAX_PATHS);
  l.AddPath(std::string(300, 'a').c_str());
  EXPECT_EQ(l.PathCount(), NSLoader::MAX_PATHS);
}

TEST_F(LoaderTest, FindFilePrefersTheNameAsGivenThenPathsInOrderAndOpensReadOnlyFiles) {
  ChangeDir cd(dir.path);
  ::mkdir("one", 0755);
  ::mkdir("two", 0755);
  WriteFile("x.eff", {1});
  WriteFile("one/x.eff", {1});
  WriteFile("two/y.eff", {1});
  WriteFile("one/Ro.EFF", {1});
  ::chmod("one/Ro.EFF", 0444);
  NSLoader::Loader l;
  l.AddPath("one");
  l.AddPath("two");
  char out[NSLoader::PATH_SIZE];
  // x.eff lies both in the current directory and in the first search path. The name as given wins
  // and comes back unchanged, without a directory in front.
  ASSERT_TRUE(l.FindFile(out, "x.eff"));
  EXPECT_STREQ(out, "x.eff");
  ASSERT_TRUE(l.FindFile(out, "y.eff"));
  EXPECT_EQ(std::string(out), dir.path + "\\two\\y.eff");
  ASSERT_TRUE(l.FindFile(out, "ro.eff")) << "a read-only data file is found, in any case";
  // The match ignores case, but the result keeps the spelling that was asked for, not the one on
  // disk.
  EXPECT_EQ(std::string(out), dir.path + "\\one\\ro.eff");
  EXPECT_FALSE(l.FindFile(out, "z.eff"));
  ::mkdir("two/folder.eff", 0755);
  EXPECT_FALSE(l.FindFile(out, "folder.eff")) << "a folder is no file";
  EXPECT_FALSE(l.FindFile(out, std::string(300, 'q').c_str()));
}

TEST_F(LoaderTest, MaterialTexturesAreSharedByNameUnlessNeverShared) {
  ChangeDir cd(dir.path);
  WriteFile("wood.tga", Tex2x2(0xFF804020));
  RecordDesc r = Triangles("t", 3);
  MaterialDesc own, shared, again, missing;
  // Three materials name the same file. The first is flagged as never shared and gets a texture of
  // its own; the other two must end up with one texture between them.
  shared.texture = again.texture = own.texture = "wood.tga";
  shared.triangles = again.triangles = own.triangles = missing.triangles = 1;
  own.textureFlags = 1;  // read first: its entry is never found by name
  shared.firstIndex = 3;
  again.firstIndex = 6;
  missing.texture = "..";  // names a folder, not a texture file
  r.materials = {own, shared, again};
  RecordDesc r2 = Triangles("t2", 1);
  r2.materials = {missing};
  WriteFile("tex.eff", ModelFile({r, r2}, false));
  // The search path gives a second way to reach wood.tga, so the names checked below show which
  // spelling becomes the cache key.
  loader.AddPath(dir.path.c_str());

  Model m, n;
  ASSERT_TRUE(loader.LoadFile("tex.eff"));
  ASSERT_TRUE(loader.ParseModel(&m, 0));
  ASSERT_TRUE(loader.ParseModel(&n, 1)) << "a missing texture file is no failure";
  EXPECT_EQ(n.Materials[0].Texture.Get(), nullptr);
  IDirect3DTexture8* t1 = m.Materials[1].Texture.Get();
  ASSERT_NE(t1, nullptr);
  ASSERT_NE(m.Materials[0].Texture.Get(), nullptr);
  EXPECT_NE(m.Materials[0].Texture.Get(), t1);
  EXPECT_EQ(m.Materials[2].Texture.Get(), t1);
  EXPECT_STREQ(m.Materials[1].Texture.name.GetText(), "wood.tga") << "cached under the written name";
  // Two entries are live: the private texture and the shared one. The failed lookup of the other
  // record adds none.
  EXPECT_EQ(loader.Cache()->LiveCount(), 2);
  // The shared entry is held by materials 1 and 2, one reference each.
  EXPECT_EQ(loader.Cache()->RefCount(m.Materials[1].Texture.slot), 2);

  TextureRef ref;
  ASSERT_TRUE(loader.LoadTexture("wood.tga", ref));
  EXPECT_STREQ(ref.name.GetText(), "wood.tga") << "the name as given is found first";
  ::mkdir("sub", 0755);
  WriteFile("sub/bark.tga", Tex2x2(0xFF000000));
  loader.AddPath("sub");
  // bark.tga is not in the current directory, so the search path supplies it and the full path
  // becomes its name in the cache.
  ASSERT_TRUE(loader.LoadTexture("bark.tga", ref));
  EXPECT_EQ(ref.name.GetText(), dir.path + "\\sub\\bark.tga") << "cached under the found path";
  EXPECT_FALSE(loader.LoadTexture("nowhere.tga", ref));
  EXPECT_FALSE(loader.LoadTexture("", ref));
}

// Every field that the parser follows is checked against the file before use; a damaged
// file is refused with a log line, and the model is left untouched.
TEST_F(LoaderTest, DamagedFilesAreRefusedWithoutReadingOutsideThem) {
  RecordDesc r = Triangles("good", 2);
  MaterialDesc mat;
  mat.triangles = 2;
  r.materials = {mat};
  // Both base files are valid, so each refusal below comes from the single change made to a copy.
  const std::vector<uint8_t> eff = ModelFile({r}, false);
  MaterialDesc lit = mat;
  lit.lightmapW = lit.lightmapH = 2;
  lit.lightmap.assign(4, 0xFF000000);
  RecordDesc room = r;
  room.materials = {lit};
  const std::vector<uint8_t> tbm = ModelFile({room}, true);

  struct Patch {
    const char* what;
    bool tbm;
    // The file header takes 8 bytes, with the model count at 4. Within a record the length is at
    // 0, the vertex offset at 58, the vertex count at 62, the material offset at 66 and the
    // material count at 70. Vertices start at 158 in an .eff and 162 in a .tbm, and the material
    // follows the six of them: its triangle count in the .eff is at 8 + 158 + 192 + 90 = 448.
    size_t offset;  // from the file start
    // Overwrites four bytes. In the overflowing lightmap case, 0x40000000 * 2 * 4 is 2^33, which
    // wraps to zero in 32 bits and would pass a plain size check.
    int32_t value;
  } patches[] = {
      {"record length zero", false, 8, 0},
      {"record length negative", false, 8, -5},
      {"record length past the end", false, 8, 1 << 30},
      {"model count zero", false, 4, 0},
      {"model count most negative", false, 4, INT32_MIN},
      {"vertex offset past the record", false, 8 + 58, 100000},
      {"vertex offset negative", false, 8 + 58, -64},
      {"vertex count past the record", false, 8 + 62, 6000},
      {"vertex count beyond 16-bit indices", false, 8 + 62, 70000 * 3},
      {"material offset past the record", false, 8 + 66, 1 << 29},
      {"material count past the record", false, 8 + 70, 50},
      {"material range past the mesh", false, 8 + 158 + 6 * 32 + 90, 3},
      {"material first index negative", false, 8 + 158 + 6 * 32 + 86, -3},
      {"lightmap wider than the record", true, 8 + 162 + 6 * 40 + 136, 1000},
      {"lightmap size negative", true, 8 + 162 + 6 * 40 + 140, -2},
      {"lightmap size overflowing", true, 8 + 162 + 6 * 40 + 136, 0x40000000},
  };
  for (const Patch& p : patches) {
    std::vector<uint8_t> bytes = p.tbm ? tbm : eff;
    std::memcpy(&bytes[p.offset], &p.value, 4);
    WriteFile(dir / "bad.bin", bytes);
    Model m;
    // LoadFile must still succeed, since the record fields are checked only in ParseModel.
    ASSERT_TRUE(loader.LoadFile((dir / "bad.bin").c_str())) << p.what;
    EXPECT_FALSE(loader.ParseModel(&m, 0)) << p.what;
    EXPECT_EQ(m.VertexBuffer, nullptr) << p.what << ": nothing is built from a damaged file";
  }
  // The damage reaches the log (the checkpoint keeps the last text).
  EXPECT_NE(std::strstr(Utility->LastCheckpoint(), "damaged model file"), nullptr);

  // Every truncation of a valid file is refused or parsed, never read past.
  for (const std::vector<uint8_t>* file : {&eff, &tbm})
    for (size_t len = 1; len < file->size(); ++len) {
      // The lengths start at 1 because an empty file is already refused by LoadFile. Even one
      // missing byte at the end must be refused.
      WriteFile(dir / "cut.bin", std::vector<uint8_t>(file->begin(), file->begin() + len));
      Model m;
      ASSERT_TRUE(loader.LoadFile((dir / "cut.bin").c_str()));
      EXPECT_FALSE(loader.ParseModel(&m, 0)) << "cut at " << len;
    }

  // 16-bit indices number at most 65536 vertices.
  RecordDesc huge = Triangles("huge", 65536 / 3 + 1);
  // 65536 / 3 + 1 is 21846 triangles, the smallest count that passes the limit; the last vertex
  // would need index 65537.
  WriteFile(dir / "huge.eff", ModelFile({huge}, false));
  Model big;
  ASSERT_TRUE(loader.LoadFile((dir / "huge.eff").c_str()));
  EXPECT_FALSE(loader.ParseModel(&big, 0)) << "65538 vertices";

  // Names without a terminator are cut to their field.
  std::vector<uint8_t> names = eff;
  // Fills the whole 48-byte name field, so no terminator is left in it. The model keeps 47
  // characters and gives the last byte to the terminator; the 30-byte material name is cut to 29
  // in the same way.
  std::memset(&names[8 + 4], 'N', 48);
  std::memset(&names[8 + 158 + 6 * 32], 'M', 30);
  WriteFile(dir / "names.eff", names);
  Model m;
  ASSERT_TRUE(Load("names.eff", m));
  EXPECT_EQ(std::strlen(m.Name), 47u);
  EXPECT_EQ(std::strlen(m.Materials[0].MaterialName), 29u);
}

}  // namespace
