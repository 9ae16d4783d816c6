// Writers of the two model formats the game's loader reads: ".eff" meshes (type 0xEFF) and
// lightmapped ".tbm" rooms (type 0xD7). One model record a file, identity world matrix, unit
// scale, triangle lists sorted by material.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/models/Mesh.h"

constexpr int32_t kEffTypeCode = 0xEFF;
constexpr int32_t kTbmTypeCode = 0xD7;
constexpr size_t kMaxModelVertices = 65535;

// A lightmap of one material: A8R8G8B8 pixels, rows from the top; empty = none.
struct LightmapImage {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

std::vector<uint8_t> EncodeEff(const std::string& modelName, const Mesh& mesh);
// lightmaps: one per material of the mesh (missing entries mean no lightmap).
std::vector<uint8_t> EncodeTbm(const std::string& modelName, const Mesh& mesh, const std::vector<LightmapImage>& lightmaps);
// Encode and write (parent folders created). Throw std::runtime_error on failure.
void WriteEffFile(const std::string& path, const std::string& modelName, const Mesh& mesh);
void WriteTbmFile(const std::string& path, const std::string& modelName, const Mesh& mesh,
                  const std::vector<LightmapImage>& lightmaps);
