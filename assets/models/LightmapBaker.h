// Bakes the lightmaps of the lightmapped rooms: each planar face of a material gets its own
// rectangle in that material's lightmap, and every texel is lit by the hall's lamps (with
// shadows cast by all of the room's geometry) and darkened by ambient occlusion.
//
// The game blends a lightmap texel over the already lit surface by the texel's alpha, so a
// texel stores either black with alpha = how much darker the spot is, or the lamp colour with
// a small alpha where the lamps add light. Untouched surfaces therefore look like the plain
// model, and shadows and light pools come on top.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "assets/models/Mesh.h"
#include "assets/models/ModelFile.h"
#include "assets/models/TextureMaker.h"

struct Lamp {
    Vec3 pos;
    Rgb colour{1.0f, 0.95f, 0.85f};
    float intensity = 1;  // light added at distance 0 (before the falloff)
    float range = 6000;   // distance at which the light has fallen to a half
};

struct BakeSettings {
    float texel = 120;       // millimetres per lightmap texel
    int maxChart = 96;       // texels per chart side at most
    float aoRadius = 900;    // reach of the occlusion rays
    float aoStrength = 0.55f;
    float base = 0.62f;      // brightness of a lit-only-by-the-match-light surface
    int aoRays = 16;
    // Draws a material's texture (by file name) for the glowing surfaces; false when unknown.
    std::function<bool(const std::string&, Image&)> glowTexture;
};

// Fills the lightmap coordinates of every vertex of target and returns one lightmap per
// material (empty where the material is not lightmapped). occluders: every mesh whose
// triangles cast shadows (target included when it should shadow itself).
std::vector<LightmapImage> BakeLightmaps(Mesh& target, const std::vector<const Mesh*>& occluders,
                                         const std::vector<Lamp>& lamps, const BakeSettings& settings);
