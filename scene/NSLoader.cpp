/*
 * Turns a model file held in memory into Direct3D buffers, materials and textures, and resolves
 * file names against a list of search directories. Init must come first, since it stores the
 * device and makes the texture cache and texture reader. LoadFile then reads one file into `data`
 * and sets TypeFile from its first four bytes, after which numbered records can be parsed out of
 * that same data. Both formats go through one Parse, steered by a RecordLayout. CheckRecord runs
 * before the model is touched, so a damaged record leaves it unchanged, while a later device or
 * texture failure can leave it partly replaced.
 */
#include "scene/NSLoader.h"
#include <unistd.h>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include "platform/win32/Path.h"
#include "scene/FileBytes.h"
#include "scene/Model.h"
#include "scene/SceneLog.h"

namespace NSLoader {

namespace {

// Where the fields of a model record lie; .tbm records have four more bytes up front.
struct RecordLayout {
  // Offsets count from the record's own length field, which is part of the record.
  int name, word, format, vertexOffset, vertexCount, materialOffset, materialCount;
  // fixedSize is the least length a record may have; vertexSize is the size of a vertex in the
  // file, not in the vertex buffer.
  int matrix, scale, radiusFlag, fixedSize, vertexSize;
};
const RecordLayout kEff = {4, 52, 54, 58, 62, 66, 70, 74, 138, 154, 158, 32};
const RecordLayout kTbm = {8, 56, 58, 62, 66, 70, 74, 78, 142, 158, 162, 40};

// A .tbm material header is the 132-byte material plus three ints: a lightmap flag at 132, its
// width at 136 and its height at 140. MAX_VERTICES is what 16-bit indices can address.
enum { MATERIAL_SIZE = 132, TBM_MATERIAL_HEADER = 144, MAX_LIGHTMAP_SIDE = 4096,
       MAX_VERTICES = 65536 };

// Copied bytewise because fields lie at unaligned offsets such as 54, where a direct int read
// would be undefined.
int32_t ReadInt(const unsigned char* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
float ReadFloat(const unsigned char* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
void ReadColor(const unsigned char* p, D3DCOLORVALUE& c) {
  c.r = ReadFloat(p);
  c.g = ReadFloat(p + 4);
  c.b = ReadFloat(p + 8);
  c.a = ReadFloat(p + 12);
}
// Copies a fixed-size name field; the copy is always terminated, whatever the file holds.
void CopyName(char* dst, size_t dstSize, const unsigned char* src, size_t srcSize) {
  size_t n = 0;
  while (n < srcSize && n + 1 < dstSize && src[n]) ++n;
  std::memcpy(dst, src, n);
  dst[n] = 0;
}
// `out` must hold PATH_SIZE characters with the terminator, so 259 is the longest text that fits;
// a longer one leaves `out` untouched.
bool Join(char* out, const std::string& text) {
  if (text.size() >= (size_t)PATH_SIZE) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

// The numbers of one model record that the parser uses, checked against the file.
struct RecordCheck {
  size_t start = 0;
  int64_t length = 0;
  int triangles = 0;
  int materialCount = 0;
  size_t vertices = 0;   // file offset of the vertex block
  size_t materials = 0;  // file offset of the material block
};

// Checks every offset, count and size that the parser will follow; the first problem
// found is returned as text.
const char* CheckRecord(const unsigned char* data, size_t size, int number, const RecordLayout& L,
                        bool tbm, RecordCheck& rc) {
  if (size < 8) return "file too short for its header";
  int64_t count = ReadInt(data + 4);  // 64 bits: a count of INT32_MIN must not overflow
  // Parse compares this exact text to tell a number out of range from damage, so change both
  // together. With a count of 3, numbers 0 to 2 pass.
  if (number < 0 || number > count - 1) return "number > (int)ModelCount - 1";
  size_t off = 8;
  // Records are found by stepping over the lengths of those before them. Each length is at least
  // fixedSize and at most what is left, so the walk moves forward and size - off cannot wrap.
  for (int i = 0;; ++i) {
    if (size - off < 4) return "record outside the file";
    int32_t len = ReadInt(data + off);
    if (len < L.fixedSize || (uint64_t)len > size - off) return "bad record length";
    if (i == number) {
      rc.start = off;
      rc.length = len;
      break;
    }
    off += (size_t)len;
  }
  const unsigned char* r = data + rc.start;
  // Both offsets are relative to the record; 64-bit values keep the sums and products below from
  // overflowing.
  int64_t vOff = ReadInt(r + L.vertexOffset), vCount = ReadInt(r + L.vertexCount);
  int64_t mOff = ReadInt(r + L.materialOffset), mCount = ReadInt(r + L.materialCount);
  if (vCount < 0 || vCount > MAX_VERTICES) return "bad vertex count";
  // Leftover vertices that make no whole triangle are dropped: 100 vertices give 33 triangles and
  // 99 vertices.
  int64_t triangles = vCount / 3;
  if (vOff < 0 || vOff + triangles * 3 * L.vertexSize > rc.length) return "vertex block outside the record";
  if (mCount < 0 || (mCount > 0 && (mOff < 0 || mOff > rc.length)))
    return "material block outside the record";
  // With no materials the offset is never read: whatever it holds is no damage.
  if (!tbm && mCount > 0 && mOff + mCount * MATERIAL_SIZE > rc.length) return "material block outside the record";
  rc.triangles = (int)triangles;
  rc.materialCount = (int)mCount;
  rc.vertices = rc.start + (size_t)vOff;
  // Meaningful only when materialCount is above zero; otherwise the unsigned sum may wrap, and
  // Parse does not use it.
  rc.materials = rc.start + (size_t)mOff;
  int64_t pos = mOff;
  // Lightmaps make .tbm materials vary in size, so only this walk can bound them. A huge count
  // ends at the first header past the record, since each turn advances pos.
  for (int64_t m = 0; m < mCount; ++m) {
    int64_t header = tbm ? TBM_MATERIAL_HEADER : MATERIAL_SIZE;
    if (pos + header > rc.length) return "material block outside the record";
    const unsigned char* p = r + pos;
    int64_t first = ReadInt(p + 86), tris = ReadInt(p + 90);
    // `first` counts indices but `tris` counts triangles: in a mesh of 10 triangles, first 24 with
    // 2 triangles ends exactly at index 30 and passes, with 3 it fails.
    if (first < 0 || tris < 0 || first + tris * 3 > triangles * 3) return "material range outside the mesh";
    pos += header;
    if (tbm && ReadInt(p + 132) != 0) {
      int64_t w = ReadInt(p + 136), h = ReadInt(p + 140);
      if (w <= 0 || h <= 0 || w > MAX_LIGHTMAP_SIDE || h > MAX_LIGHTMAP_SIDE) return "bad lightmap size";
      if (pos + w * h * 4 > rc.length) return "lightmap outside the record";
      pos += w * h * 4;
    }
  }
  return nullptr;
}

}  // namespace

Loader::Loader()
    : TypeFile(0), Dev(nullptr), pathCount(0), cache(nullptr), fileSize(0),
      textureFile(nullptr) {
  std::memset(paths, 0, sizeof paths);
}

Loader::~Loader() { Release(); }

void Loader::FreeData() {
  data.clear();
  // clear() alone keeps the capacity, so the memory of a large file would stay allocated.
  data.shrink_to_fit();
}

// A repeated call drops the loaded file and the old cache but keeps the search paths. A null
// device changes nothing.
bool Loader::Init(IDirect3DDevice8* device) {
  if (!device) return false;
  FreeData();
  delete cache;
  delete textureFile;
  fileSize = 0;
  TypeFile = 0;
  Dev = device;
  cache = new TextureCache();
  textureFile = new TextureFile();
  return textureFile->SetDevice(device);
}

// Also forgets the search paths, so Init and AddPath are both needed before further use. The
// device is not released, because Init took no reference to it. A second call does no harm.
void Loader::Release() {
  FreeData();
  delete cache;
  cache = nullptr;
  delete textureFile;
  textureFile = nullptr;
  Dev = nullptr;
  pathCount = 0;
  TypeFile = 0;
  fileSize = 0;
}

void Loader::AddPath(const char* text) {
  if (pathCount >= MAX_PATHS || !text || !*text) return;
  std::string path;
  // A drive path, and on this system an absolute path, is kept as it is; anything else
  // is taken relative to the current directory.
  if (std::strchr(text, ':') || text[0] == '/') {
    path = text;
  } else {
    char cwd[PATH_SIZE];
    if (!::getcwd(cwd, sizeof cwd)) return;
    path = cwd;
    // A leading backslash in the text serves as the separator, so "Data" and "\Data" give the same
    // path.
    if (text[0] != '\\') path += '\\';
    path += text;
  }
  // FindFile puts its own backslash after the path, so one trailing separator is removed; a lone
  // "/" stays.
  if (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  if (!Join(paths[pathCount], path)) {
    SceneLog("path too long");
    return;
  }
  // Counted only once the copy succeeded, so a path that is too long leaves its slot free for the
  // next call.
  ++pathCount;
}

bool Loader::FindFile(char* out, const char* name) {
  return FindFile(out, name, [](const char*) { return false; });
}

// Each candidate is tested against `known` and then the disk before the next path is tried, so a
// file under an earlier path wins over a known name under a later one. On failure `out` is
// untouched.
bool Loader::FindFile(char* out, const char* name, const std::function<bool(const char*)>& known) {
  if (!out || !name || !*name) return false;
  // In the search order, the first candidate that is known already or present on disk.
  auto tryOpen = [out, &known](const std::string& candidate) {
    // A candidate that is too long is skipped and the search goes on.
    if (candidate.size() >= (size_t)PATH_SIZE) return false;
    return (known(candidate.c_str()) || IsGameFile(candidate.c_str())) && Join(out, candidate);
  };
  if (tryOpen(name)) return true;
  for (int i = 0; i < pathCount; ++i)
    if (tryOpen(std::string(paths[i]) + "\\" + name)) return true;
  return false;
}

// The previous file is dropped before the search, so after a failed search or read TypeFile stays
// 0 and the parse methods refuse. An empty name returns earlier and keeps the old file.
bool Loader::LoadFile(const char* name) {
  if (!name || !*name) return false;
  FreeData();
  fileSize = 0;
  TypeFile = 0;
  char found[PATH_SIZE];
  if (!FindFile(found, name)) {
    SceneTrace("not find file");
    return false;
  }
  switch (ReadGameFile(found, data, MAX_MODEL_FILE)) {
    case FILE_READ_OK: break;
    case FILE_NOT_OPEN: SceneTrace("not open file"); return false;
    case FILE_EMPTY: SceneTrace("size=0"); return false;
    case FILE_TOO_BIG: SceneLog("model file too big"); return false;
    default: SceneLog("model file could not be read"); return false;
  }
  long size = (long)data.size();
  fileSize = (int)size;
  TypeFile = OTHER;
  // A short file or an unknown code still loads successfully, as OTHER; ParseModel then returns
  // false for it, as it does for UNPARSED.
  if (size >= 4) {
    int32_t code = ReadInt(data.data());
    if (code == TBM || code == UNPARSED || code == EFF) TypeFile = code;
  }
  return true;
}

bool Loader::ParseModel(Model* model, int number) {
  if (data.empty() || !Dev) return false;
  if (TypeFile == TBM) return ParseTbm(model, number);
  if (TypeFile == EFF) return ParseEff(model, number);
  return false;
}

bool Loader::ParseEff(Model* model, int number) {
  if (!Dev) { SceneTrace("!Dev"); return false; }
  if (data.empty()) { SceneTrace("!data"); return false; }
  if (TypeFile != EFF) { SceneTrace("TypeFile != NSLoader::EFF"); return false; }
  return Parse(model, number, false);
}

bool Loader::ParseTbm(Model* model, int number) {
  if (!Dev || data.empty() || TypeFile != TBM) return false;
  return Parse(model, number, true);
}

// May be called on a model that is already filled: old buffers and materials are given up as they
// are replaced.
bool Loader::Parse(Model* model, int number, bool tbm) {
  if (!model) return false;
  const RecordLayout& L = tbm ? kTbm : kEff;
  RecordCheck rc;
  if (const char* problem = CheckRecord(data.data(), (size_t)fileSize, number, L, tbm, rc)) {
    // A number out of range is not damage, so it is at most traced, while every other problem is
    // logged.
    if (std::strcmp(problem, "number > (int)ModelCount - 1") == 0) {
      if (!tbm) SceneTrace(problem);
    } else {
      SceneLog((std::string("damaged model file: ") + problem).c_str());
    }
    return false;
  }
  const unsigned char* r = data.data() + rc.start;

  model->Device = Dev;
  CopyName(model->Name, sizeof model->Name, r + L.name, 48);
  int16_t word;
  std::memcpy(&word, r + L.word, 2);
  model->FileWord = word;
  model->VertexFormat = ReadInt(r + L.format);
  model->TriangleCount = (uint32_t)rc.triangles;
  const UINT tris = (UINT)rc.triangles;

  if (model->VertexBuffer) model->VertexBuffer->Release();
  model->VertexBuffer = nullptr;
  // 120 bytes are three 40-byte vertices; the largest mesh, 21845 triangles, needs 2621400 bytes.
  if (FAILED(Dev->CreateVertexBuffer(tris * 120, 0, Model::VERTEX_FORMAT, D3DPOOL_MANAGED,
                                     &model->VertexBuffer)) || !model->VertexBuffer) {
    model->VertexBuffer = nullptr;
    SceneTrace("error create bufer");
    return false;
  }
  if (model->IndexBuffer) model->IndexBuffer->Release();
  model->IndexBuffer = nullptr;
  if (FAILED(Dev->CreateIndexBuffer(tris * 6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                    &model->IndexBuffer)) || !model->IndexBuffer) {
    model->IndexBuffer = nullptr;
    SceneTrace("error CreateIndexBuffer");
    return false;
  }
  BYTE* vb = nullptr;
  BYTE* ib = nullptr;
  if (FAILED(model->VertexBuffer->Lock(0, 0, &vb, 0)) || !vb) {
    SceneTrace("error Lock");
    return false;
  }
  if (FAILED(model->IndexBuffer->Lock(0, 0, &ib, 0)) || !ib) {
    // The vertex buffer is already locked here and must not stay so.
    model->VertexBuffer->Unlock();
    SceneTrace("error Lock");
    return false;
  }
  // Inverted start values let the first vertex set both ends of the box.
  float mx[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX}, mn[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
  const unsigned char* src = data.data() + rc.vertices;
  for (UINT i = 0; i < tris * 3; ++i) {
    // An .eff vertex fills only 32 of the 40 bytes, so its lightmap coordinates stay zero; a .tbm
    // vertex fills all ten floats.
    float v[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(v, src + (size_t)i * L.vertexSize, (size_t)L.vertexSize);
    std::memcpy(vb + (size_t)i * Model::VERTEX_SIZE, v, sizeof v);
    // Vertices are not shared, so index i names vertex i and a material's index range is also its
    // vertex range. At most 65535 vertices reach this cast, so nothing is cut off.
    uint16_t index = (uint16_t)i;
    std::memcpy(ib + (size_t)i * 2, &index, 2);
    for (int k = 0; k < 3; ++k) {
      if (v[k] > mx[k]) mx[k] = v[k];
      if (v[k] < mn[k]) mn[k] = v[k];
    }
  }
  model->VertexBuffer->Unlock();
  model->IndexBuffer->Unlock();

  delete[] model->Materials;
  model->Materials = nullptr;
  model->MaterialCount = 0;
  // Without materials in the record, one stand-alone material covers the whole mesh, so a parsed
  // model has at least one.
  if (rc.materialCount == 0) {
    Material* m = new Material[1];
    std::strcpy(m->MaterialName, " None Material");
    std::strcpy(m->TextureName, " None Texture");
    m->FirstIndex = 0;
    m->IndexCount = (int)tris * 3;
    m->Overlay = 0;
    m->Blend = 0;
    m->TextureFlags = 1;
    m->Texture.flags = 1;
    model->Materials = m;
    model->MaterialCount = 1;
  } else {
    model->Materials = new Material[rc.materialCount];
    model->MaterialCount = rc.materialCount;
    const unsigned char* p = data.data() + rc.materials;
    for (int i = 0; i < rc.materialCount; ++i) {
      Material& m = model->Materials[i];
      CopyName(m.MaterialName, sizeof m.MaterialName, p, 30);
      ReadColor(p + 30, m.Colors.Diffuse);
      ReadColor(p + 46, m.Colors.Ambient);
      ReadColor(p + 62, m.Colors.Specular);
      m.Colors.Emissive.r = m.Colors.Emissive.g = m.Colors.Emissive.b = m.Colors.Emissive.a = 0;
      m.Colors.Power = 100.0f;
      m.Blend = ReadInt(p + 82);
      m.FirstIndex = ReadInt(p + 86);
      // The file counts triangles: 12 become 36 indices.
      m.IndexCount = ReadInt(p + 90) * 3;
      CopyName(m.TextureName, sizeof m.TextureName, p + 94, 30);
      if (!m.TextureName[0]) {
        m.Overlay = 0;
        m.TextureFlags = 1;
        m.Texture.flags = 1;
        std::strcpy(m.TextureName, " None Texture");
      } else {
        m.Overlay = ReadInt(p + 124);
        m.TextureFlags = ReadInt(p + 128);
        char found[PATH_SIZE];
        // A texture file that is not found is no error and the material goes without it, but one
        // that is found and cannot be created fails the whole parse.
        if (FindFile(found, m.TextureName)) {
          m.Texture.Release();
          m.Texture.flags = m.TextureFlags;
          // Registered under the name in the record, whereas LoadTexture registers the path it
          // found.
          m.Texture.name.Assign(m.TextureName);
          if (!cache->Find(m.Texture)) {
            if (!textureFile->CreateTexture(found, m.Texture)) {
              SceneTrace("error create texture from file");
              return false;
            }
            // Set again so that Add sees the same flags and name as Find did, whatever
            // CreateTexture did to the reference.
            m.Texture.flags = m.TextureFlags;
            m.Texture.name.Assign(m.TextureName);
            if (!cache->Add(m.Texture)) {
              SceneTrace("error Lock");
              return false;
            }
          }
        }
      }
      p += tbm ? TBM_MATERIAL_HEADER : MATERIAL_SIZE;
      // p already stands past the 144-byte header, so the flag is at p - 12, the width at p - 8,
      // the height at p - 4, and the texels begin at p.
      if (tbm && ReadInt(p - TBM_MATERIAL_HEADER + 132) != 0) {
        UINT w = (UINT)ReadInt(p - 8), h = (UINT)ReadInt(p - 4);
        IDirect3DTexture8* lm = nullptr;
        if (FAILED(Dev->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &lm)) || !lm)
          return false;
        D3DLOCKED_RECT rect;
        if (FAILED(lm->LockRect(0, &rect, nullptr, D3DLOCK_NOSYSLOCK)) || !rect.pBits) {
          // No material holds the texture yet, so it must be released here.
          lm->Release();
          return false;
        }
        // Copied row by row because the texture's Pitch may be larger than w * 4.
        for (UINT y = 0; y < h; ++y)
          std::memcpy((BYTE*)rect.pBits + (size_t)y * rect.Pitch, p + (size_t)y * w * 4, (size_t)w * 4);
        lm->UnlockRect(0);
        m.SetLightmap(lm);
        p += (size_t)w * h * 4;
      }
    }
  }

  // The file stores the matrix row by row: float 7 goes to m[1][3].
  for (int i = 0; i < 16; ++i) model->World.m[i / 4][i % 4] = ReadFloat(r + L.matrix + 4 * i);
  for (int i = 0; i < 3; ++i) model->Scale[i] = ReadFloat(r + L.scale + 4 * i);
  model->RadiusFlag = ReadInt(r + L.radiusFlag);
  for (int k = 0; k < 3; ++k) {
    model->BoxMax[k] = mx[k];
    model->BoxMin[k] = mn[k];
  }
  float hx = (mx[0] - mn[0]) / 2, hy = (mx[1] - mn[1]) / 2, hz = (mx[2] - mn[2]) / 2;
  // Half the box diagonal: a box of 6 by 8 by 0 gives 5. Without triangles the box is still
  // inverted, so the radius is set to 0.
  model->Radius = tris ? std::sqrt(hx * hx + hy * hy + hz * hz) : 0.0f;
  return true;
}

// If no file is found, `ref` keeps its texture; once one is found the old texture is given back,
// even if creating the new one then fails.
bool Loader::LoadTexture(const char* name, TextureRef& ref) {
  if (!name || !*name || !cache || !textureFile) return false;
  // A texture the cache holds is shared without opening its file again.
  char found[PATH_SIZE];
  if (!FindFile(found, name, [this](const char* candidate) { return cache->Holds(candidate); })) return false;
  // Give back what the reference held first, under the name it was registered with;
  // renaming it before would make the cache free a texture that others still share.
  int flags = ref.flags;
  ref.Release();
  ref.flags = flags;
  ref.name.Assign(found);
  if (cache->Find(ref)) return true;
  if (!textureFile->CreateTexture(found, ref)) return false;
  ref.flags = flags;
  return cache->Add(ref);
}

}  // namespace NSLoader
