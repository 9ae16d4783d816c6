/*
 * Turns a mesh into one model record in memory and then writes it to disk in a single step. Encode
 * drives the work: Header lays down the fixed part with zeros where the length and offsets belong,
 * vertices and materials follow, and each hole is patched once its value is known. The two formats
 * share this path, with the tbm flag adding lightmap coordinates and a lightmap block per
 * material.
 */
#include "assets/models/ModelFile.h"

#include <cstring>
#include <stdexcept>

#include "assets/common/ImageFile.h"

namespace {

struct Writer {
    std::vector<uint8_t> b;
    // Low byte first on any host, so 0x212 becomes 12 02 00 00; shifting the unsigned value keeps
    // the sign bit from spreading.
    void I32(int32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i))); }
    void I16(int16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(uint16_t(v) >> 8)); }
    void F(float f) { uint32_t u; std::memcpy(&u, &f, 4); I32(int32_t(u)); }
    // Fixed field of n bytes padded with zeros. The last byte stays zero, so a 30-byte field keeps
    // at most 29 characters and longer text is cut silently.
    void Text(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i) b.push_back(i < s.size() && i + 1 < n ? uint8_t(s[i]) : 0);
    }
    void PutI32(size_t at, int32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i)); }
};

void Header(Writer& w, const std::string& name, bool tbm, const Mesh& m, size_t& recStart, size_t& vtxOffAt,
            size_t& matOffAt, int& materialCount) {
    size_t verts = m.VertexCount();
    if (verts > kMaxModelVertices) throw std::runtime_error(name + ": too many vertices (" + std::to_string(verts) + ")");
    // Leaves room for the closing zero in the 48-byte field; Text would otherwise shorten the name
    // unnoticed.
    if (name.size() > 47) throw std::runtime_error("model name too long: " + name);
    materialCount = 0;
    // Encode skips the same empty materials, and the two must agree or the count would not match
    // the records.
    for (auto& t : m.tris) if (!t.empty()) ++materialCount;
    w.I32(tbm ? kTbmTypeCode : kEffTypeCode);
    w.I32(1);
    recStart = w.b.size();
    w.I32(0);                    // record length, filled in at the end
    if (tbm) w.I32(0);           // not read
    w.Text(name, 48);
    w.I16(0);                    // kept by the loader, not interpreted
    w.I32(0x212);                // vertex format: position, normal, two texture pairs
    vtxOffAt = w.b.size();
    w.I32(0);
    w.I32(int32_t(verts));
    matOffAt = w.b.size();
    w.I32(0);
    w.I32(materialCount);
    for (int i = 0; i < 16; ++i) w.F(i % 5 == 0 ? 1.0f : 0.0f);  // identity world matrix
    w.F(1); w.F(1); w.F(1);      // scale
    w.I32(0);                    // not read
    w.I32(0);                    // radius flag
}

void Material(Writer& w, const MeshMaterial& mt, int firstIndex, int triCount) {
    w.Text(mt.name, 30);
    for (float f : mt.diffuse) w.F(f);
    for (float f : mt.ambient) w.F(f);
    for (float f : mt.specular) w.F(f);
    w.F(0);
    w.I32(mt.blend);
    w.I32(firstIndex);
    w.I32(triCount);
    w.Text(mt.texture, 30);
    w.I32(mt.overlay);
    w.I32(mt.texture.empty() ? 1 : mt.textureFlags);
}

std::vector<uint8_t> Encode(const std::string& name, const Mesh& m, bool tbm, const std::vector<LightmapImage>* lms) {
    Writer w;
    size_t rec, vtxAt, matAt;
    int matCount;
    Header(w, name, tbm, m, rec, vtxAt, matAt, matCount);
    // Offsets count from the length field at byte 8, not from the start of the file.
    w.PutI32(vtxAt, int32_t(w.b.size() - rec));
    for (auto& t : m.tris)
        for (const Vertex& v : t) {
            w.F(v.p.x); w.F(v.p.y); w.F(v.p.z);
            w.F(v.n.x); w.F(v.n.y); w.F(v.n.z);
            w.F(v.u); w.F(v.v);
            if (tbm) { w.F(v.lu); w.F(v.lv); }
        }
    w.PutI32(matAt, int32_t(w.b.size() - rec));
    int first = 0;
    for (size_t i = 0; i < m.tris.size(); ++i) {
        int tcount = int(m.tris[i].size() / 3);
        if (tcount == 0) continue;
        Material(w, m.materials[i], first, tcount);
        // Counts vertices, not triangles: materials of 2 and 5 triangles start at 0 and 6.
        first += 3 * tcount;
        if (tbm) {
            // A list that is too short or an entry without pixels gives null, written as three
            // zeros.
            const LightmapImage* lm = lms && i < lms->size() && !(*lms)[i].argb.empty() ? &(*lms)[i] : nullptr;
            w.I32(lm ? 1 : 0);
            w.I32(lm ? lm->width : 0);
            w.I32(lm ? lm->height : 0);
            if (lm) for (uint32_t px : lm->argb) w.I32(int32_t(px));
        }
    }
    // The length includes its own four bytes.
    w.PutI32(rec, int32_t(w.b.size() - rec));
    return w.b;
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!WriteWholeFile(path, bytes)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::vector<uint8_t> EncodeEff(const std::string& name, const Mesh& m) { return Encode(name, m, false, nullptr); }
std::vector<uint8_t> EncodeTbm(const std::string& name, const Mesh& m, const std::vector<LightmapImage>& lms) {
    return Encode(name, m, true, &lms);
}
void WriteEffFile(const std::string& path, const std::string& name, const Mesh& m) { Save(path, EncodeEff(name, m)); }
void WriteTbmFile(const std::string& path, const std::string& name, const Mesh& m, const std::vector<LightmapImage>& lms) {
    Save(path, EncodeTbm(name, m, lms));
}
