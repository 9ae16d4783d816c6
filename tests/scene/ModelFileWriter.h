// A small writer of the loader's model files, texture files and images for the tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace scenetest {

struct Vertex {
  float x, y, z, nx, ny, nz, u, v, lu, lv;
};

struct MaterialDesc {
  std::string name = "mat";
  float diffuse[4] = {1, 1, 1, 1};
  float ambient[4] = {1, 1, 1, 1};
  float specular[4] = {0, 0, 0, 1};
  int blend = 0;
  int firstIndex = 0;
  int triangles = 0;
  std::string texture;
  int overlay = 0;
  int textureFlags = 0;
  int lightmapW = 0, lightmapH = 0;        // .tbm only; pixels present when not empty
  std::vector<uint32_t> lightmap;          // A8R8G8B8, rows from the top
};

struct RecordDesc {
  std::string name = "model";
  int16_t word = 7;
  int32_t format = 0x112;
  std::vector<Vertex> vertices;
  std::vector<MaterialDesc> materials;
  float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float scale[3] = {1, 1, 1};
  int32_t radiusFlag = 0;
};

class Bytes {
 public:
  std::vector<uint8_t> b;
  template <class T> void Put(const T& v) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + sizeof v);
  }
  void Text(const std::string& s, size_t size) {
    std::vector<uint8_t> f(size, 0);
    std::memcpy(f.data(), s.data(), s.size() < size ? s.size() : size);
    b.insert(b.end(), f.begin(), f.end());
  }
  void Zero(size_t n) { b.insert(b.end(), n, 0); }
  template <class T> void At(size_t off, const T& v) { std::memcpy(&b[off], &v, sizeof v); }
};

inline std::vector<uint8_t> MaterialBytes(const MaterialDesc& m, bool tbm) {
  Bytes o;
  o.Text(m.name, 30);
  for (float f : m.diffuse) o.Put(f);
  for (float f : m.ambient) o.Put(f);
  for (float f : m.specular) o.Put(f);
  o.Put(0.0f);
  o.Put<int32_t>(m.blend);
  o.Put<int32_t>(m.firstIndex);
  o.Put<int32_t>(m.triangles);
  o.Text(m.texture, 30);
  o.Put<int32_t>(m.overlay);
  o.Put<int32_t>(m.textureFlags);
  if (tbm) {
    o.Put<int32_t>(m.lightmap.empty() ? 0 : 1);
    o.Put<int32_t>(m.lightmapW);
    o.Put<int32_t>(m.lightmapH);
    for (uint32_t p : m.lightmap) o.Put(p);
  }
  return o.b;
}

inline std::vector<uint8_t> RecordBytes(const RecordDesc& r, bool tbm) {
  const int fixed = tbm ? 162 : 158;
  const int vsize = tbm ? 40 : 32;
  Bytes o;
  o.Put<int32_t>(0);  // length, patched below
  if (tbm) o.Zero(4);
  o.Text(r.name, 48);
  o.Put(r.word);
  o.Put(r.format);
  o.Put<int32_t>(fixed);
  o.Put<int32_t>((int32_t)r.vertices.size());
  o.Put<int32_t>(fixed + (int32_t)r.vertices.size() * vsize);
  o.Put<int32_t>((int32_t)r.materials.size());
  for (float f : r.matrix) o.Put(f);
  for (float f : r.scale) o.Put(f);
  o.Zero(4);
  o.Put(r.radiusFlag);
  for (const Vertex& v : r.vertices) {
    const float* f = &v.x;
    for (int i = 0; i < vsize / 4; ++i) o.Put(f[i]);
  }
  for (const MaterialDesc& m : r.materials) {
    auto mb = MaterialBytes(m, tbm);
    o.b.insert(o.b.end(), mb.begin(), mb.end());
  }
  o.At<int32_t>(0, (int32_t)o.b.size());
  return o.b;
}

// A whole .eff (tbm false) or .tbm file.
inline std::vector<uint8_t> ModelFile(const std::vector<RecordDesc>& records, bool tbm) {
  Bytes o;
  o.Put<int32_t>(tbm ? 0xD7 : 0xEFF);
  o.Put<int32_t>((int32_t)records.size());
  for (const RecordDesc& r : records) {
    auto rb = RecordBytes(r, tbm);
    o.b.insert(o.b.end(), rb.begin(), rb.end());
  }
  return o.b;
}

// An axis-aligned quad of two triangles facing `normal` (0 = +y up, 1 = -z toward a viewer
// looking along +z), spanning [x0, x1] x [a0, a1] at height/depth `c`; counter-clockwise on
// screen for that viewer (near edge a0, far edge a1).
inline void AddQuad(std::vector<Vertex>& out, int facing, float x0, float x1, float a0, float a1,
                    float c) {
  Vertex p[4];
  float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
  float xs[4] = {x0, x1, x1, x0}, as[4] = {a0, a0, a1, a1};
  for (int i = 0; i < 4; ++i) {
    if (facing == 0) p[i] = {xs[i], c, as[i], 0, 1, 0, us[i], vs[i], us[i], vs[i]};
    else p[i] = {xs[i], as[i], c, 0, 0, -1, us[i], vs[i], us[i], vs[i]};
  }
  // (0, 1, 2) and (0, 2, 3) appear counter-clockwise to that viewer: front faces when
  // clockwise triangles are culled, as in a match.
  int idx[6] = {0, 1, 2, 0, 2, 3};
  for (int i : idx) out.push_back(p[i]);
}

// An uncompressed 32-bit TGA, rows from the top; pixels are A8R8G8B8.
inline std::vector<uint8_t> Tga(int w, int h, const std::vector<uint32_t>& argb) {
  Bytes o;
  uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        (uint8_t)w, (uint8_t)(w >> 8), (uint8_t)h, (uint8_t)(h >> 8), 32, 0x28};
  o.b.assign(header, header + 18);
  for (uint32_t p : argb) o.Put(p);  // B, G, R, A in memory
  return o.b;
}

// The game's own texture file around an image file.
inline std::vector<uint8_t> TbnFile(const std::vector<uint8_t>& image) {
  Bytes o;
  o.Put<int32_t>(0xAEE);
  o.b.push_back('T');
  o.b.push_back('B');
  o.b.push_back('N');
  for (uint8_t c : image) o.b.push_back((uint8_t)(255 - c));
  return o.b;
}

}  // namespace scenetest
