// A strict reader of the generated model files for the tests: checks every offset and size
// against the file and returns what a loader would build from record 0.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Keep p, n and uv first and in this order: the room comparison treats them as one 32-byte run. lm
// stays zero for type 0xEFF.
struct ReadVertex { float p[3], n[3], uv[2], lm[2]; };
// firstIndex and triangles are handed over as read; checking that they fit the vertices is left to
// the caller.
struct ReadMaterial {
    std::string name, texture;
    int blend = 0, firstIndex = 0, triangles = 0, overlay = 0, flags = 0;
    int lightmap = 0, lmW = 0, lmH = 0;
    std::vector<uint32_t> lightmapPixels;
};
// Filled while parsing goes on, so after an error it may hold part of a model.
struct ReadModel {
    int type = 0;
    std::string name;
    std::vector<ReadVertex> vertices;
    std::vector<ReadMaterial> materials;
};

// Returns an empty string on success, else what is wrong.
inline std::string ParseModelFile(const std::vector<uint8_t>& b, ReadModel& out) {
    // Copies with memcpy because offsets need not be aligned. Past the end it returns false and
    // leaves v as it was.
    auto i32 = [&](size_t at, int32_t& v) {
        if (at + 4 > b.size()) return false;
        std::memcpy(&v, &b[at], 4);
        return true;
    };
    // Has no bounds test, and neither has text, so both may be used only on ranges already
    // checked.
    auto f32 = [&](size_t at) { float f; std::memcpy(&f, &b[at], 4); return f; };
    // Cuts at the first zero byte; a field with none is kept at its full n characters.
    auto text = [&](size_t at, size_t n) {
        std::string s(reinterpret_cast<const char*>(&b[at]), n);
        return s.substr(0, s.find('\0'));
    };
    int32_t type, count;
    if (!i32(0, type) || !i32(4, count)) return "short header";
    if (type != 0xEFF && type != 0xD7) return "unknown type code";
    if (count != 1) return "model count is not 1";
    const bool tbm = type == 0xD7;
    out.type = type;
    // Record fields after the length sit d = 4 bytes later in type 0xD7, hence the fixed part of
    // 162 instead of 158.
    const size_t rec = 8, fixed = tbm ? 162 : 158, d = tbm ? 4 : 0;
    int32_t len = 0, vtxOff = 0, vtxCount = 0, matOff = 0, matCount = 0;
    // The length counts from byte 8, so a file of 1008 bytes must say 1000.
    if (!i32(rec, len) || size_t(len) + rec != b.size()) return "record length does not cover the file";
    // Once this holds, the fixed fields below can be read without testing each i32 result.
    if (b.size() < rec + fixed) return "short record";
    out.name = text(rec + 4 + d, 48);
    i32(rec + 58 + d, vtxOff);
    i32(rec + 62 + d, vtxCount);
    i32(rec + 66 + d, matOff);
    i32(rec + 70 + d, matCount);
    // The limit itself is reachable, as 65535 is 3 * 21845.
    if (vtxCount <= 0 || vtxCount % 3 || vtxCount > 65535) return "bad vertex count";
    const size_t vsz = tbm ? 40 : 32;
    if (size_t(vtxOff) < fixed || size_t(vtxOff) + vsz * vtxCount > size_t(len)) return "vertex block outside record";
    // Elements 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix.
    for (int k = 0; k < 16; ++k)
        if (f32(rec + 74 + d + 4 * k) != (k % 5 == 0 ? 1.0f : 0.0f)) return "world matrix is not identity";
    for (int i = 0; i < vtxCount; ++i) {
        ReadVertex v{};
        size_t at = rec + vtxOff + vsz * i;
        for (int k = 0; k < 3; ++k) { v.p[k] = f32(at + 4 * k); v.n[k] = f32(at + 12 + 4 * k); }
        v.uv[0] = f32(at + 24); v.uv[1] = f32(at + 28);
        if (tbm) { v.lm[0] = f32(at + 32); v.lm[1] = f32(at + 36); }
        out.vertices.push_back(v);
    }
    // Materials follow one another with varying sizes, so at must move past each part exactly for
    // the next to be found.
    size_t at = rec + matOff;
    for (int m = 0; m < matCount; ++m) {
        if (at + 132 > b.size()) return "material outside file";
        ReadMaterial mt;
        mt.name = text(at, 30);
        int32_t v = 0;
        i32(at + 82, v); mt.blend = v;
        i32(at + 86, v); mt.firstIndex = v;
        i32(at + 90, v); mt.triangles = v;
        mt.texture = text(at + 94, 30);
        i32(at + 124, v); mt.overlay = v;
        i32(at + 128, v); mt.flags = v;
        at += 132;
        if (tbm) {
            if (!i32(at, v)) return "short lightmap header";
            mt.lightmap = v;
            // If the file ends here, the sizes stay 0 and a material with a lightmap is refused
            // below.
            i32(at + 4, mt.lmW);
            i32(at + 8, mt.lmH);
            at += 12;
            if (mt.lightmap) {
                // Pixels take four bytes each: 64 by 32 needs 8192.
                if (mt.lmW <= 0 || mt.lmH <= 0 || at + size_t(mt.lmW) * mt.lmH * 4 > b.size()) return "lightmap outside file";
                mt.lightmapPixels.resize(size_t(mt.lmW) * mt.lmH);
                std::memcpy(mt.lightmapPixels.data(), &b[at], mt.lightmapPixels.size() * 4);
                at += mt.lightmapPixels.size() * 4;
            }
        }
        out.materials.push_back(mt);
    }
    if (at != b.size()) return "bytes after the last material";
    return "";
}
