// The game's small models: ball, rackets, landing mark, training targets and ball machine,
// scenery effects and every bonus game's objects. Positions in millimetres in the frame the
// game places each model in (table frame: top at y = 0, net at z = 0).
#include <cmath>

#include "assets/models/GameModels.h"

namespace {

const float kPi = 3.14159265f;

Vertex Vx(Vec3 p, float u, float v) { return MakeVertex(p, u, v); }

// A quad seen from both sides.
void TwoSided(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    m.Quad(Vx(a, u0, v1), Vx(b, u1, v1), Vx(c, u1, v0), Vx(d, u0, v0));
    m.Quad(Vx(a, u0, v1), Vx(d, u0, v0), Vx(c, u1, v0), Vx(b, u1, v1));
}

Mesh Ball() {
    Mesh m;
    m.Use(Mat("ball", "ball_skin.jpg"));
    m.Sphere(Vec3(0, 0, 0), 19, 16, 12);
    return m;
}

Mesh Racket() {
    // Face normal +z, up +y, face centred at the origin; the handle runs down to y = -187.
    Mesh m;
    int face = m.Use(Mat("racket face", "rubber_red.jpg"));
    int edge = m.Use(Mat("racket edge", "edge_black.jpg"));
    m.EllipsePrism(83.25f, 92, -7, 7, 40, face, edge);
    m.Use(Mat("racket handle", "wood_light.jpg"));
    m.Box(Vec3(-14, -187, -12), Vec3(14, -84, 12));
    return m;
}

Mesh Mark() {
    Mesh m;
    m.Use(AlphaMat("landing mark", "metka.tga"));
    m.Disc(Vec3(0, 1.5f, 0), 55, 32);
    return m;
}

Mesh FloorTarget() {
    Mesh m;
    m.Use(AlphaMat("target", "target_rings.tga"));
    m.Disc(Vec3(0, 0, 0), 250, 48);
    return m;
}

// A flat zone marker on the table, half sizes hx by hz.
Mesh Zone(float hx, float hz, bool along) {
    Mesh m;
    // Below full strength under the match light, so that a hit's flash (the zone drawn unlit,
    // in the texture's own colours) shows brighter than the lit zone.
    MeshMaterial zone = AlphaMat("zone", "zone_frame.tga");
    for (int c = 0; c < 3; ++c) zone.diffuse[c] = zone.ambient[c] = 0.6f;
    m.Use(zone);
    Vec3 a(-hx, 0, -hz), b(hx, 0, -hz), c(hx, 0, hz), d(-hx, 0, hz);
    // The texture is long in v: lay it along the zone's long side.
    if (along) m.Quad(Vx(a, 0, 1), Vx(d, 0, 0), Vx(c, 1, 0), Vx(b, 1, 1));
    else m.Quad(Vx(a, 1, 1), Vx(d, 0, 1), Vx(c, 0, 0), Vx(b, 1, 0));
    return m;
}

Mesh BallMachine() {
    // Body round the origin, barrel along +z with its muzzle 660 mm out, hopper on top.
    Mesh m;
    m.Use(Mat("machine body", "machine.jpg"));
    m.Box(Vec3(-170, -140, -260), Vec3(170, 140, 90), 0);
    m.Use(Mat("machine hopper", "steel.jpg"));
    m.Push(Xform::Translate(Vec3(0, 140, -90)));
    m.Lathe({{70, 0}, {110, 60}, {210, 260}, {200, 270}}, 24, false, 2);
    m.Pop();
    m.Use(Mat("machine barrel", "steel_dark.jpg"));
    m.Push(Xform::RotateX(kPi / 2));
    m.Cylinder(Vec3(0, 60, 0), 34, 540, 20, true, 2);   // local y -> +z
    m.Cylinder(Vec3(0, 600, 0), 44, 60, 20, true, 2);
    m.Pop();
    m.Use(Mat("machine trim", "edge_black.jpg"));
    m.Box(Vec3(-180, -150, -270), Vec3(180, -120, 100));
    return m;
}

Mesh MachineStand() {
    // On the floor; the machine sits at 1100 above it.
    Mesh m;
    m.Use(Mat("stand", "steel_dark.jpg"));
    m.Cylinder(Vec3(0, 0, 0), 28, 960, 16, true, 1);
    m.Box(Vec3(-120, 940, -120), Vec3(120, 960, 120));
    for (int k = 0; k < 3; ++k) {
        float a = k * 2 * kPi / 3;
        m.Push(Xform::RotateY(a));
        m.Push(Xform::Translate(Vec3(0, 300, 0)) * Xform::RotateX(-0.72f));
        m.Box(Vec3(-14, -420, -14), Vec3(14, 0, 14));
        m.Pop();
        m.Pop();
    }
    return m;
}

Mesh CandleFlame() {
    // A flame billboard facing -z (the game turns +z away from the eye), base at the origin.
    Mesh m;
    m.Use(AlphaMat("flame", "svech001.tga"));
    TwoSided(m, Vec3(22, 0, 0), Vec3(-22, 0, 0), Vec3(-22, 80, 0), Vec3(22, 80, 0));
    return m;
}

Mesh Bolt() {
    // Lightning: a zigzag ribbon in the x-z plane (z is the world's up here) seen from +y.
    Mesh m;
    m.Use(AlphaMat("bolt", "bolt.tga"));
    const int kSegs = 22;
    float x = 0, z = 9000;
    auto jag = [](int i) { return std::sin(i * 12.9898f) * 43758.5453f - std::floor(std::sin(i * 12.9898f) * 43758.5453f); };
    std::vector<Vec3> pts;
    for (int i = 0; i <= kSegs; ++i) {
        pts.push_back(Vec3(x, 0, z));
        z -= 10700.0f / kSegs;
        x += (jag(i) - 0.5f) * 900;
    }
    for (int i = 0; i < kSegs; ++i) {
        Vec3 a = pts[size_t(i)], b = pts[size_t(i + 1)];
        float w = 160 - 4.0f * i;
        TwoSided(m, a + Vec3(-w, 0, 0), a + Vec3(w, 0, 0), b + Vec3(w, 0, 0), b + Vec3(-w, 0, 0));
    }
    // One branch.
    Vec3 p = pts[8];
    for (int i = 0; i < 6; ++i) {
        Vec3 q = p + Vec3(380 + 60 * i, 0, -420);
        TwoSided(m, p + Vec3(-70, 0, 0), p + Vec3(70, 0, 0), q + Vec3(60, 0, 0), q + Vec3(-60, 0, 0));
        p = q;
    }
    return m;
}

Mesh Clamp() {
    // Net posts and clamps of the world-4 table (table frame), unlit.
    Mesh m;
    m.Use(Mat("clamp", "net_post.jpg"));
    for (float s : {-1.0f, 1.0f}) {
        m.Box(Vec3(s > 0 ? 860 : -895, 0, -12), Vec3(s > 0 ? 895 : -860, 160, 12));
        m.Box(Vec3(s > 0 ? 740 : -895, -32, -22), Vec3(s > 0 ? 895 : -740, 8, 22));
        m.Box(Vec3(s > 0 ? 740 : -780, -60, -22), Vec3(s > 0 ? 780 : -740, -32, 22));
    }
    return m;
}

// A lid, tile or cover lying on the table: top textured 0..1, edges in trim.
Mesh Slab(float hx, float hz, float h, const std::string& top, const std::string& trim) {
    Mesh m;
    m.Use(Mat("slab top", top));
    m.Quad(Vx(Vec3(-hx, h, -hz), 0, 1), Vx(Vec3(-hx, h, hz), 0, 0), Vx(Vec3(hx, h, hz), 1, 0), Vx(Vec3(hx, h, -hz), 1, 1));
    m.Use(Mat("slab edge", trim));
    m.Push(Xform::Translate(Vec3(0, 0, 0)));
    Vec3 lo(-hx, 0, -hz), hi(hx, h, hz);
    Vec3 c[4] = {Vec3(lo.x, 0, lo.z), Vec3(hi.x, 0, lo.z), Vec3(hi.x, 0, hi.z), Vec3(lo.x, 0, hi.z)};
    for (int i = 0; i < 4; ++i) {
        Vec3 a = c[i], b = c[(i + 1) % 4];
        m.Quad(Vx(a, 0, 1), Vx(a + Vec3(0, h, 0), 0, 0), Vx(b + Vec3(0, h, 0), 1, 0), Vx(b, 1, 1));
    }
    m.Pop();
    return m;
}

Mesh Token(int kind) {
    Mesh m;
    int cap = m.Use(Mat("token face", "token" + std::to_string(kind) + ".jpg"));
    int side = m.Use(Mat("token rim", "gold.jpg"));
    m.Puck(Vec3(0, 0, 0), 90, 10, 32, cap, side);
    return m;
}

Mesh Coin(float r) {
    Mesh m;
    int cap = m.Use(Mat("coin face", "coin_gold.jpg"));
    int side = m.Use(Mat("coin rim", "gold.jpg"));
    m.Puck(Vec3(0, 0, 0), r, 8 + r * 0.04f, 40, cap, side);
    return m;
}

Mesh CoinShadow(float r) {
    Mesh m;
    m.Use(AlphaMat("coin shadow", "shadow_soft.tga"));
    m.Disc(Vec3(0, 0, 0), r * 1.15f, 32);
    return m;
}

Mesh RingTarget() {
    Mesh m;
    m.Use(AlphaMat("ring target", "target_rings.tga"));
    m.Disc(Vec3(0, 1.5f, 0), 200, 48);
    return m;
}

Mesh WhirlBase() {
    Mesh m;
    int cap = m.Use(Mat("whirl base", "whirl_base.jpg"));
    int side = m.Use(Mat("whirl base rim", "steel_dark.jpg"));
    m.Puck(Vec3(0, 0, 0), 200, 6, 40, cap, side);
    return m;
}

Mesh Whirl() {
    // A funnel of turning air, seen from inside and outside.
    Mesh m;
    m.Use(AlphaMat("whirl", "whirl.tga"));
    std::vector<std::pair<float, float>> prof = {{40, 6}, {70, 120}, {120, 260}, {190, 400}, {250, 520}};
    m.Lathe(prof, 24, true, 2, false);
    m.Lathe(prof, 24, true, 2, true);
    return m;
}

Mesh FanBlades() {
    // Rotor turning about the model's y axis (the game points y along the wind).
    Mesh m;
    m.Use(Mat("fan blade", "steel.jpg"));
    for (int k = 0; k < 4; ++k) {
        m.Push(Xform::RotateY(k * kPi / 2) * Xform::RotateZ(0.35f));
        m.Box(Vec3(26, -3, -32), Vec3(190, 3, 32));
        m.Pop();
    }
    m.Use(Mat("fan hub", "edge_black.jpg"));
    m.Cylinder(Vec3(0, -25, 0), 30, 50, 16);
    return m;
}

Mesh FanHousing() {
    // Guard ring round the y axis, motor behind it, post down along -z to the floor (960).
    Mesh m;
    m.Use(Mat("fan guard", "fan_body.jpg"));
    m.Lathe({{215, -45}, {215, 45}}, 32, false, 4, false);
    m.Lathe({{205, -45}, {205, 45}}, 32, false, 4, true);
    m.Lathe({{205, 45}, {215, 45}}, 32);
    m.Lathe({{215, -45}, {205, -45}}, 32);
    m.Cylinder(Vec3(0, -150, 0), 62, 110, 20);
    m.Use(Mat("fan post", "steel_dark.jpg"));
    m.Box(Vec3(-20, -120, -960), Vec3(20, -80, -60));
    m.Box(Vec3(-160, -260, -960), Vec3(160, 60, -940));
    return m;
}

Mesh Barrier(bool glow) {
    // 400 wide, 180 high along the model's z (the game stands z up), thin along y.
    Mesh m;
    MeshMaterial mt = Mat(glow ? "barrier glow" : "barrier", "barrier_glow.jpg");
    if (glow) { mt.diffuse[0] = 1; mt.diffuse[1] = 0.85f; mt.diffuse[2] = 0.6f; }
    m.Use(mt);
    m.Box(Vec3(-200, -6, -90), Vec3(200, 6, 90));
    return m;
}

Mesh PuzzleBoard() {
    // Both halves' picture areas, 1000 x 1000 each, the picture upright from the near end.
    Mesh m;
    m.Use(Mat("puzzle picture", "pic001.jpg"));
    for (float z0 : {200.0f, -1200.0f}) {
        m.Quad(Vx(Vec3(-500, 3.5f, z0), 0, 1), Vx(Vec3(-500, 3.5f, z0 + 1000), 0, 0), Vx(Vec3(500, 3.5f, z0 + 1000), 1, 0),
               Vx(Vec3(500, 3.5f, z0), 1, 1));
    }
    m.Use(Mat("puzzle frame", "wood_dark.jpg"));
    for (float z0 : {200.0f, -1200.0f}) {
        m.Box(Vec3(-530, 0, z0 - 30), Vec3(530, 7, z0));
        m.Box(Vec3(-530, 0, z0 + 1000), Vec3(530, 7, z0 + 1030));
        m.Box(Vec3(-530, 0, z0), Vec3(-500, 7, z0 + 1000));
        m.Box(Vec3(500, 0, z0), Vec3(530, 7, z0 + 1000));
    }
    return m;
}

Mesh PuzzlePiece(int kind) {
    // 200 mm pieces; the kinds differ in tone and in the tabs along their edges.
    Mesh m;
    MeshMaterial top = Mat("piece", "puzzle_back.jpg");
    float tone = 0.86f + 0.035f * kind;
    top.diffuse[0] = top.diffuse[1] = top.diffuse[2] = tone;
    m.Use(top);
    m.Box(Vec3(-98, 0, -98), Vec3(98, 7, 98), 0, false, false);
    // Tabs: a corner piece has two, an edge piece three, the others four. They sit lower than
    // the pieces, hidden under the neighbour until it is taken.
    int tabs = kind == 2 ? 2 : (kind == 3 || kind == 4) ? 3 : 4;
    for (int i = 0; i < tabs; ++i) {
        m.Push(Xform::RotateY(i * kPi / 2));
        m.Cylinder(Vec3(0, 0, 98 + 8), 18, 6, 12, true, 1);
        m.Pop();
    }
    return m;
}

Mesh Flag() {
    // Blade hanging from the pivot at the origin: 200 wide, 140 down; textured both sides.
    Mesh m;
    m.Use(Mat("flag cloth", "flag001.jpg"));
    m.Quad(Vx(Vec3(-100, -140, -2), 0, 1), Vx(Vec3(-100, 0, -2), 0, 0), Vx(Vec3(100, 0, -2), 1, 0), Vx(Vec3(100, -140, -2), 1, 1));
    m.Quad(Vx(Vec3(100, -140, 2), 0, 1), Vx(Vec3(100, 0, 2), 0, 0), Vx(Vec3(-100, 0, 2), 1, 0), Vx(Vec3(-100, -140, 2), 1, 1));
    m.Use(Mat("flag hem", "gold.jpg"));
    m.Box(Vec3(-102, -4, -4), Vec3(102, 6, 4));
    m.Box(Vec3(-102, -143, -3), Vec3(102, -137, 3));
    return m;
}

Mesh FlagBar() {
    // Bar over the net at the flags' pivot height, posts beside the table down to the floor.
    Mesh m;
    m.Use(Mat("flag bar", "gold.jpg"));
    m.Push(Xform::Translate(Vec3(0, 318, 0)) * Xform::RotateZ(kPi / 2));
    m.Cylinder(Vec3(0, -920, 0), 9, 1840, 12);
    m.Pop();
    m.Use(Mat("flag post", "steel_dark.jpg"));
    for (float s : {-1.0f, 1.0f}) {
        m.Cylinder(Vec3(s * 920, -760, 0), 16, 1090, 14);
        m.Cylinder(Vec3(s * 920, -760, 0), 120, 12, 20);
    }
    return m;
}

Mesh Tile() {
    Mesh m;
    m.Use(Mat("tile", "tile_glaze.jpg"));
    m.Box(Vec3(-126, 0, -126), Vec3(126, 8, 126), 0, false, false);
    return m;
}

}  // namespace

Mesh BuildBrazier();
Mesh BuildCastleWall();
Mesh BuildSky();
Mesh BuildHallScreen();

std::vector<ModelEntry> PropModels() {
    std::vector<ModelEntry> v = {
        {"ball001.eff", Ball},
        {"raket001.eff", Racket},
        {"metka001.eff", Mark},
        {"aim002.eff", FloorTarget},
        {"aim_v001.eff", [] { return Zone(200, 650, true); }},
        {"aim_g001.eff", [] { return Zone(650, 200, false); }},
        {"gun001.eff", BallMachine},
        {"gun_d001.eff", MachineStand},
        {"fire002.eff", CandleFlame},
        {"zippe001.eff", Bolt},
        {"krepl001.eff", Clamp},
        {"fire001.eff", BuildBrazier},
        {"klksa001.eff", BuildCastleWall},
        {"sky001.eff", BuildSky},
        {"ekran001.eff", BuildHallScreen},
        {"krshk001.eff", [] { return Slab(328, 328, 5, "lid.jpg", "gold.jpg"); }},
        {"krshk002.eff", [] { return Slab(762.5f, 670, 2.5f, "cover_w2.jpg", "wood_dark.jpg"); }},
        {"krish031.eff", [] { return Slab(762.5f, 1370, 2, "cover_w3.jpg", "wood_dark.jpg"); }},
        {"krish032.eff", [] { return Slab(762.5f, 1370, 2, "cover_spots.jpg", "wood_dark.jpg"); }},
        {"coin001.eff", [] { return Coin(100); }},
        {"coin002.eff", [] { return Coin(150); }},
        {"coin003.eff", [] { return Coin(200); }},
        {"coish001.eff", [] { return CoinShadow(100); }},
        {"coish002.eff", [] { return CoinShadow(150); }},
        {"coish003.eff", [] { return CoinShadow(200); }},
        {"aim001.eff", RingTarget},
        {"pritg001.eff", WhirlBase},
        {"vihr001.eff", Whirl},
        {"vent001.eff", FanBlades},
        {"vent002.eff", FanHousing},
        {"pregr001.eff", [] { return Barrier(false); }},
        {"pregr002.eff", [] { return Barrier(true); }},
        {"pazl_pl001.eff", PuzzleBoard},
        {"pltka001.eff", Tile},
        {"flag001.eff", Flag},
        {"for_flags001.eff", FlagBar},
    };
    for (int k = 1; k <= 6; ++k) v.push_back({"fishk00" + std::to_string(k) + ".eff", [k] { return Token(k); }});
    for (int k = 1; k <= 5; ++k) v.push_back({"pazl00" + std::to_string(k) + ".eff", [k] { return PuzzlePiece(k); }});
    return v;
}
