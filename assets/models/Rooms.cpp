// The four halls. Each room is written twice: as a plain model (room0W1.eff, room0W2.eff)
// and as a lightmapped room with baked lamp light and occlusion (roomsh0W1.tbm, ...).
// The first file of a room (W1) holds the hall itself, the second (W2) the tables and
// furniture. Room-local coordinates: floor at y = 0, table tops at y = 760 (the game sets
// rooms 760 below the match table top).
// The tables stand where the hall's placement puts the match table: world 1 at (+-2000, +-3000),
// world 2 at (0, +-5000), world 3 at (-1000, -1000), world 4 at (+-2000, 0).
#include <cmath>
#include <string>

#include "assets/models/GameModels.h"
#include "assets/models/LightmapBaker.h"
#include "assets/models/ModelFile.h"
#include "assets/models/ModelTextures.h"

namespace {

// Builds four halls from boxes, planes and lathed shapes, bakes their lighting and writes them to
// model files. WriteWorldRooms picks one World function, which returns a Room holding two meshes,
// the lamps gathered while building and the bake settings; baking comes last because it reads all
// of these. The shapes share running state in the mesh: they take the material last given to Use
// and the transforms pushed so far, so a Push needs its Pop. The Build functions lie outside the
// unnamed namespace because Props.cpp declares them and lists them among its models.
const float kPi = 3.14159265f;
// Height of the playing surface above the room's floor. Tables, net posts and clamps are measured
// from it, so changing it here alone would part the room's tables from the match table.
const float kTop = 760;
// The two fire bowls beside the far end of the courtyard's match table, where the match
// camera sees them over the opponent's shoulders.
// The hall screen of the industrial arena, on its mount at the far wall.
const float kScreenHalfW = 2000, kScreenY0 = 420, kScreenY1 = 2420;
// Shared by BuildBrazier, which models the bowls, and World2, which puts a lamp at the same spots.
// Moving the bowls through these constants keeps the baked light under the visible flames.
const float kBrazierX = 3000, kBrazierZ = 8200;

Vertex Vx(Vec3 p, float u, float v) { return MakeVertex(p, u, v); }

// Number of divisions so that a cell is about the wanted size, at least one. The 0.01 keeps
// rounding noise from adding a cell: 16000 / 1000 gives ceil(15.99) = 16, and 16.005 would still
// give 16. It can also bring the count to zero, as for a 50 wide line with a cell of 6000 (0.008 -
// 0.01), which is where the lower limit of 1 matters.
int Cells(float len, float cell) { return std::max(1, int(std::ceil(len / cell - 0.01f))); }

// The first edge runs along +z and the second along +x, so their cross product points up. The
// ranges must ascend: swapping x0 and x1 alone would turn the floor face down. The sports hall's
// 16000 by 20000 floor with a cell of 1000 is split into 20 by 16.
void Floor(Mesh& m, float x0, float x1, float z0, float z1, float y, float cell, float rep) {
    m.Plane(Vec3(x0, y, z0), Vec3(0, 0, z1 - z0), Vec3(x1 - x0, 0, 0), Cells(z1 - z0, cell), Cells(x1 - x0, cell), rep, rep);
}
// The same rectangle as Floor with its two edges exchanged, which turns the face down into the
// room.
void Ceiling(Mesh& m, float x0, float x1, float z0, float z1, float y, float cell, float rep) {
    m.Plane(Vec3(x0, y, z0), Vec3(x1 - x0, 0, 0), Vec3(0, 0, z1 - z0), Cells(x1 - x0, cell), Cells(z1 - z0, cell), rep, rep);
}
// A vertical wall from a to b (on the floor plan) between heights y0 and y1, facing the left of
// the walk from a to b (top view, x to the right and z up).
void Wall(Mesh& m, Vec3 a, Vec3 b, float y0, float y1, float cell, float rep) {
    // The height of a and b should be equal: a difference would stay in d and tilt the wall. The
    // callers pass 0 and give the real heights as y0 and y1.
    Vec3 d = b - a;
    float len = Length(d);
    m.Plane(Vec3(a.x, y0, a.z), d, Vec3(0, y1 - y0, 0), Cells(len, cell), Cells(y1 - y0, cell), rep, rep);
}
// The four walls of a rectangle, facing inward.
void WallsAround(Mesh& m, float x0, float x1, float z0, float z1, float y0, float y1, float cell, float rep) {
    // The corners are walked so that the inside stays on the left: along +x at z0 the wall faces
    // +z, then along +z at x1 it faces -x, and so on round. This needs x0 < x1 and z0 < z1;
    // reversing one range would turn the walls outward.
    Wall(m, Vec3(x0, 0, z0), Vec3(x1, 0, z0), y0, y1, cell, rep);
    Wall(m, Vec3(x1, 0, z0), Vec3(x1, 0, z1), y0, y1, cell, rep);
    Wall(m, Vec3(x1, 0, z1), Vec3(x0, 0, z1), y0, y1, cell, rep);
    Wall(m, Vec3(x0, 0, z1), Vec3(x0, 0, z0), y0, y1, cell, rep);
}

// A table tennis table centred at (cx, cz): top 1525 x 2740 at y = 760.
void Table(Mesh& m, float cx, float cz, const std::string& topTex, const std::string& legTex, bool posts) {
    // The top is a slab 25 thick, from y0 = 735 to 760. Its upper face, edges and underside are
    // separate quads so that the playing surface can have its own material.
    const float hx = 762.5f, hz = 1370, y0 = 735;
    // The lightmap only darkens the playing surface: a lamp veil would pale its colour.
    MeshMaterial top = Mat("table top " + topTex.substr(0, 9), topTex);
    // Set on the local copy before Use, so that the material handed to the mesh already carries
    // it.
    top.veil = 0;
    m.Use(top);
    m.Quad(Vx(Vec3(cx - hx, kTop, cz - hz), 0, 1), Vx(Vec3(cx - hx, kTop, cz + hz), 0, 0),
           Vx(Vec3(cx + hx, kTop, cz + hz), 1, 0), Vx(Vec3(cx + hx, kTop, cz - hz), 1, 1));
    m.Use(Mat("table edge", "tbl_frame.jpg"));
    Vec3 c[4] = {Vec3(cx - hx, 0, cz - hz), Vec3(cx + hx, 0, cz - hz), Vec3(cx + hx, 0, cz + hz), Vec3(cx - hx, 0, cz + hz)};
    // Goes round the four corners and closes with (i + 1) % 4. The order bottom, top, top, bottom
    // makes the edge strips face outward: on the side at cz - hz it goes up and then along +x,
    // whose cross product is -z.
    for (int i = 0; i < 4; ++i) {
        Vec3 a = c[i], b = c[(i + 1) % 4];
        Vec3 a0 = a + Vec3(0, y0, 0), a1 = a + Vec3(0, kTop, 0), b0 = b + Vec3(0, y0, 0), b1 = b + Vec3(0, kTop, 0);
        m.Quad(Vx(a0, 0, 1), Vx(a1, 0, 0), Vx(b1, 1, 0), Vx(b0, 1, 1));
    }
    m.Quad(Vx(Vec3(cx - hx, y0, cz - hz), 0, 0), Vx(Vec3(cx + hx, y0, cz - hz), 1, 0), Vx(Vec3(cx + hx, y0, cz + hz), 1, 1),
           Vx(Vec3(cx - hx, y0, cz + hz), 0, 1));
    // Apron and undercarriage.
    m.Box(Vec3(cx - 700, 680, cz - 1320), Vec3(cx + 700, y0, cz - 1290));
    // The end boards span the full 1400 width, while the side boards stop at 1290, the inner face
    // of the end boards, so the corners butt together without overlapping.
    m.Box(Vec3(cx - 700, 680, cz + 1290), Vec3(cx + 700, y0, cz + 1320));
    m.Box(Vec3(cx - 700, 680, cz - 1290), Vec3(cx - 670, y0, cz + 1290));
    m.Box(Vec3(cx + 670, 680, cz - 1290), Vec3(cx + 700, y0, cz + 1290));
    m.Box(Vec3(cx - 700, 680, cz - 20), Vec3(cx + 700, y0, cz + 20));
    m.Use(Mat("table legs " + legTex.substr(0, 8), legTex));
    // The parts meet face to face, so their numbers depend on each other. A leg stands on its foot
    // at 40 and ends at 680 under the apron; its outer side is at 640 + 30 = 670, the apron's
    // inner face. The cross bars end at 640 - 30 = 610, and the long bar ends at 1080 - 20 = 1060,
    // against the cross bars.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            m.Box(Vec3(cx + sx * 640 - 30, 40, cz + sz * 1080 - 30), Vec3(cx + sx * 640 + 30, 680, cz + sz * 1080 + 30));
            m.Box(Vec3(cx + sx * 640 - 55, 0, cz + sz * 1080 - 55), Vec3(cx + sx * 640 + 55, 40, cz + sz * 1080 + 55));
        }
    for (float sz : {-1.0f, 1.0f}) m.Box(Vec3(cx - 610, 300, cz + sz * 1080 - 20), Vec3(cx + 610, 340, cz + sz * 1080 + 20));
    m.Box(Vec3(cx - 20, 300, cz - 1060), Vec3(cx + 20, 340, cz + 1060));
    // World 4 passes false because its posts and clamps are a model of their own, Clamp in
    // Props.cpp, with the same reach from 740 to 895.
    if (posts) {
        m.Use(Mat("net post", "net_post.jpg"));
        for (float s : {-1.0f, 1.0f}) {
            // The post stands 115 outside the table's side (762.5 + 115). The clamp below joins
            // them: it reaches from 740, which is 22.5 in over the table top, out to 895, just
            // past the post.
            float xo = cx + s * 877.5f;
            m.Box(Vec3(xo - 12, kTop, cz - 10), Vec3(xo + 12, kTop + 158, cz + 10));
            // Chosen by side so that the lower x comes first in the box on both sides, instead of
            // multiplying by s, which would reverse the corners on the left.
            float xa = s > 0 ? cx + 740 : cx - 895, xb = s > 0 ? cx + 895 : cx - 740;
            m.Box(Vec3(xa, kTop - 30, cz - 20), Vec3(xb, kTop + 8, cz + 20));
        }
    }
}

// What one World function hands to WriteWorldRooms. The parts become separate files with lightmaps
// of their own, but they are lit by the same lamps and shade each other. Lamps are in the room's
// coordinates.
struct Room {
    Mesh part1, part2;
    std::vector<Lamp> lamps;
    BakeSettings bake;
};

// Fields of Lamp not set here keep their defaults. The position is not affected by a Push on a
// mesh, so callers inside a pushed frame must pass the full room position.
Lamp MakeLamp(Vec3 p, Rgb c, float intensity, float range) {
    Lamp l;
    l.pos = p;
    l.colour = c;
    l.intensity = intensity;
    l.range = range;
    return l;
}

// ---------------------------------------------------------------- world 1: the sports hall
Room World1() {
    Room r;
    Mesh& m = r.part1;
    const float X = 8000, Z = 10000, H = 7000;
    m.Use(Mat("hall floor", "w1_floor.jpg"));
    Floor(m, -X, X, -Z, Z, 0, 1000, 4000);
    // Court lines round each table's area.
    m.Use(Mat("court lines", "w1_line.jpg"));
    for (float tx : {-2000.0f, 2000.0f})
        for (float tz : {-3000.0f, 3000.0f}) {
            // The area is 3600 by 5600 round a table, which leaves 400 between neighbouring areas:
            // x runs from -3800 to -200 and from 200 to 3800. The lines lie 1 above the floor, as
            // surfaces at the same height would flicker against each other. The side lines start
            // and end one line width in, so the corners are not drawn twice.
            float x0 = tx - 1800, x1 = tx + 1800, z0 = tz - 2800, z1 = tz + 2800, w = 50, y = 1;
            Floor(m, x0, x1, z0, z0 + w, y, 4000, 0);
            Floor(m, x0, x1, z1 - w, z1, y, 4000, 0);
            Floor(m, x0, x0 + w, z0 + w, z1 - w, y, 6000, 0);
            Floor(m, x1 - w, x1, z0 + w, z1 - w, y, 6000, 0);
        }
    m.Use(Mat("wainscot", "w1_wainscot.jpg"));
    WallsAround(m, -X, X, -Z, Z, 0, 1200, 2000, 2000);
    m.Use(Mat("hall wall", "w1_wall.jpg"));
    WallsAround(m, -X, X, -Z, Z, 1200, H, 2000, 3000);
    m.Use(Mat("hall ceiling", "w1_ceiling.jpg"));
    Ceiling(m, -X, X, -Z, Z, H, 2000, 2500);
    m.Use(GlowMat("hall windows", "w1_window.jpg"));
    for (float s : {-1.0f, 1.0f})
        for (int k = -2; k <= 2; ++k) {
            float zc = k * 4000.0f, x = s * (X - 10);
            // Multiplying by s reverses the walk on the left wall, so both rows of windows face
            // into the hall. They hang 10 in front of the wall to stay visible, and their top at
            // 6200 stays below the roof beams at 6500.
            Vec3 a(x, 0, zc - 1200 * s), b(x, 0, zc + 1200 * s);
            Wall(m, a, b, 4200, 6200, 3000, 0);
        }
    // Club banners along both end walls, low enough to be seen over the far end of the table,
    // and a score display in the middle of each end wall.
    m.Use(Mat("banners", "w1_banner.jpg"));
    for (float s : {-1.0f, 1.0f})
        for (int k = -2; k <= 2; ++k) {
            // The middle place is left to the score display. The nearest banners begin at 2600 -
            // 600 = 2000, clear of the display frame's edge at 1150.
            if (k == 0) continue;
            float x = k * 2600.0f, z = s * (Z - 15);
            // At the +z end the walk goes towards -x and at the other end towards +x, so both rows
            // face inward.
            Wall(m, Vec3(x + s * 600, 0, z), Vec3(x - s * 600, 0, z), 1500, 3900, 3000, 0);
        }
    for (float s : {-1.0f, 1.0f}) {
        float z = s * (Z - 60);
        m.Use(Mat("display frame", "edge_black.jpg"));
        m.Box(Vec3(-1150, 1250, s > 0 ? z - 10 : Z * -1), Vec3(1150, 2450, s > 0 ? Z : z + 10), 0, false, false);
        m.Use(GlowMat("score display", "ekran001.jpg"));
        // With s > 0, z is 9940, the frame's front is at 9930 and the picture at 9900, so 30 lies
        // between them. The other end mirrors this.
        float zf = s > 0 ? z - 40 : z + 40;  // well clear of the frame for the depth buffer
        Wall(m, Vec3(s * 1050, 0, zf), Vec3(-s * 1050, 0, zf), 1330, 2370, 3000, 0);
    }
    m.Use(Mat("roof beams", "steel_dark.jpg"));
    for (int k = -2; k <= 2; ++k) m.Box(Vec3(-X, H - 500, k * 4000.0f - 150), Vec3(X, H, k * 4000.0f + 150), 2000);
    m.Use(GlowMat("hall lamps", "lamp_white.jpg"));
    for (float tx : {-2000.0f, 2000.0f})
        for (float tz : {-3000.0f, 3000.0f})
            for (float dz : {-900.0f, 900.0f}) {
                m.Box(Vec3(tx - 650, 6420, tz + dz - 160), Vec3(tx + 650, 6480, tz + dz + 160));
                // The light is 40 below the underside of its housing. The housing is part of the
                // mesh that casts shadows in the bake, so a light inside it would be shut in.
                r.lamps.push_back(MakeLamp(Vec3(tx, 6380, tz + dz), Rgb(1, 0.97f, 0.9f), 0.5f, 5200));
            }
    m.Use(Mat("lamp wires", "steel_dark.jpg"));
    for (float tx : {-2000.0f, 2000.0f})
        for (float tz : {-3000.0f, 3000.0f})
            for (float dz : {-900.0f, 900.0f}) m.Box(Vec3(tx - 6, 6480, tz + dz - 6), Vec3(tx + 6, H - 500, tz + dz + 6));

    Mesh& f = r.part2;
    for (float tx : {-2000.0f, 2000.0f})
        for (float tz : {-3000.0f, 3000.0f}) Table(f, tx, tz, "tbl_blue.jpg", "tbl_frame.jpg", true);
    f.Use(Mat("barriers", "w1_barrier.jpg"));
    // Barriers round the block of courts and between its two columns (gaps for walking through).
    for (float s : {-1.0f, 1.0f}) {
        // Six barriers of 1800 on a pitch of 2000, from -5900 to 5900, leave gaps of 200. The row
        // stands at 4600, outside the court areas, which end at 3800.
        for (int k = -3; k < 3; ++k) {
            float z0 = k * 2000.0f + 100, z1 = z0 + 1800;
            f.Box(Vec3(s * 4600 - 20, 0, z0), Vec3(s * 4600 + 20, 700, z1));
        }
        for (int k = -2; k < 2; ++k) {
            float x0 = k * 2000.0f + 100, x1 = x0 + 1800;
            f.Box(Vec3(x0, 0, s * 6800 - 20), Vec3(x1, 700, s * 6800 + 20));
        }
    }
    for (int k = -3; k < 3; ++k) {
        // Leaving out these two opens the middle from z = -2100 to 2100. The remaining barriers
        // stand in the 400 wide strip between the two columns of courts.
        if (k == -1 || k == 0) continue;  // opening between the two rows of courts
        float z0 = k * 2000.0f + 100, z1 = z0 + 1800;
        f.Box(Vec3(-20, 0, z0), Vec3(20, 700, z1));
    }
    f.Use(Mat("benches", "w1_bench.jpg"));
    for (float s : {-1.0f, 1.0f})
        for (int k = -1; k <= 1; ++k) {
            float x = s * 7300, zc = k * 5000.0f;
            f.Box(Vec3(x - 220, 420, zc - 1200), Vec3(x + 220, 460, zc + 1200), 1000);
            // The back rest is shifted by s * 200, towards the side wall, so the benches on both
            // sides face the courts.
            f.Box(Vec3(x + s * 200 - 20, 460, zc - 1200), Vec3(x + s * 200 + 20, 900, zc + 1200), 1000);
            for (float dz : {-1000.0f, 0.0f, 1000.0f}) f.Box(Vec3(x - 180, 0, zc + dz - 25), Vec3(x + 180, 420, zc + dz + 25));
        }
    r.bake.texel = 110;
    return r;
}

// ---------------------------------------------------------------- world 2: the storm courtyard
void Fountain(Mesh& m, Vec3 spout, Vec3 dir) {
    // Turning by a about y carries +x to (cos a, 0, -sin a), hence the minus on dir.z. For the
    // direction (0.7071, 0, -0.7071) a is 45 degrees, which gives that vector back. The rock then
    // lies behind the spout and the basin in front of it. The spout's y is not used: the model
    // stands on the floor.
    float a = std::atan2(-dir.z, dir.x);  // local +x along the water's direction
    m.Push(Xform::Translate(Vec3(spout.x, 0, spout.z)) * Xform::RotateY(a));
    m.Use(Mat("fountain rock", "w2_rock.jpg"));
    m.Box(Vec3(-700, 0, -420), Vec3(-40, 1500, 420), 1200);
    m.Box(Vec3(-760, 1500, -480), Vec3(20, 1640, 480), 1200);
    m.Box(Vec3(-60, 1215, -90), Vec3(60, 1265, 90), 400);  // the spout lip
    m.Use(Mat("basin stone", "w2_stone.jpg"));
    m.Box(Vec3(-40, 0, -560), Vec3(900, 120, 560), 1500);
    m.Box(Vec3(-40, 120, -560), Vec3(900, 560, -480), 1500);
    m.Box(Vec3(-40, 120, 480), Vec3(900, 560, 560), 1500);
    m.Box(Vec3(820, 120, -480), Vec3(900, 560, 480), 1500);
    m.Use(Mat("basin water", "w2_water.jpg"));
    // The water fills the space between the basin's walls exactly and lies at 500, 60 below their
    // rim at 560.
    Floor(m, -40, 820, -480, 480, 500, 2000, 1200);
    m.Pop();
}

Room World2() {
    Room r;
    Mesh& m = r.part1;
    const float X = 9000, Z = 16500;
    m.Use(Mat("courtyard flags", "w2_flags.jpg"));
    Floor(m, -X, X, -Z, Z, 0, 1500, 3000);
    m.Use(Mat("parapet", "w2_stone.jpg"));
    // Low walls round the courtyard, with a coping on top.
    m.Box(Vec3(-X - 600, 0, -Z - 600), Vec3(X + 600, 1100, -Z), 2000);
    m.Box(Vec3(-X - 600, 0, Z), Vec3(X + 600, 1100, Z + 600), 2000);
    m.Box(Vec3(-X - 600, 0, -Z), Vec3(-X, 1100, Z), 2000);
    m.Box(Vec3(X, 0, -Z), Vec3(X + 600, 1100, Z), 2000);
    m.Use(Mat("coping", "w2_rock.jpg"));
    // The coping rests on the walls at 1100 and overhangs them by 80 on both faces. The two long
    // pieces take the corners and the side pieces fit between them.
    m.Box(Vec3(-X - 680, 1100, -Z - 680), Vec3(X + 680, 1220, -Z + 80), 2000);
    m.Box(Vec3(-X - 680, 1100, Z - 80), Vec3(X + 680, 1220, Z + 680), 2000);
    m.Box(Vec3(-X - 680, 1100, -Z + 80), Vec3(-X + 80, 1220, Z - 80), 2000);
    m.Box(Vec3(X - 80, 1100, -Z + 80), Vec3(X + 680, 1220, Z - 80), 2000);
    // Beyond the near parapet the castle goes on: a lower curtain wall with merlons between two
    // round towers, seen through the rain from the far table.
    m.Use(Mat("outer wall", "w2_castle.jpg"));
    m.Box(Vec3(-4000, 0, -Z - 2600), Vec3(4000, 2400, -Z - 1800), 2500, false, false);
    for (int k = -6; k <= 6; ++k)
        m.Box(Vec3(k * 600.0f - 180, 2400, -Z - 1800 - 300), Vec3(k * 600.0f + 180, 2800, -Z - 1800), 2500, false, false);
    for (float sx : {-1.0f, 1.0f}) {
        // The towers stand at 4600 with a foot radius of 1300, so they reach in to 3300 and cover
        // the ends of the curtain wall at 4000. Profile points are radius and height; the roof
        // starts at radius 1500, 100 wider than the tower's top.
        m.Push(Xform::Translate(Vec3(sx * 4600, 0, -Z - 2200)));
        m.Use(Mat("outer towers", "w2_castle.jpg"));
        m.Lathe({{1300, 0}, {1200, 7800}, {1400, 8000}, {1400, 8600}}, 24, false, 3, false, 2500);
        m.Use(Mat("outer tower roofs", "wood_dark.jpg"));
        m.Lathe({{1500, 8600}, {0, 11800}}, 24, false, 5, false, 1500);
        m.Pop();
    }
    // Colonnades along both sides.
    for (float s : {-1.0f, 1.0f})
        for (int k = -3; k <= 3; ++k) {
            float x = s * 7000, z = k * 4400.0f;
            m.Use(Mat("pillars", "w2_stone.jpg"));
            m.Box(Vec3(x - 300, 0, z - 300), Vec3(x + 300, 3400, z + 300), 1500);
            m.Use(Mat("pillar caps", "w2_rock.jpg"));
            m.Box(Vec3(x - 420, 3400, z - 420), Vec3(x + 420, 3650, z + 420), 1500);
            m.Box(Vec3(x - 420, 0, z - 420), Vec3(x + 420, 220, z + 420), 1500);
        }
    // Torches on the inner faces of the pillars.
    for (float s : {-1.0f, 1.0f})
        for (int k = -3; k <= 3; ++k) {
            if (k == 0) continue;
            // The inner face of the pillar: 7000 less its half width of 300, on either side.
            float x = s * 7000 - s * 300, z = k * 4400.0f;
            m.Use(Mat("torch iron", "iron.jpg"));
            // The bracket reaches 140 from the pillar towards the courtyard. The conditions keep
            // the lower x first: x - 140 to x on the right, x to x + 140 on the left.
            m.Box(Vec3(x - (s > 0 ? 140 : 0), 1900, z - 30), Vec3(x + (s > 0 ? 0 : 140), 1960, z + 30));
            float tx = x - s * 150;
            m.Push(Xform::Translate(Vec3(tx, 1960, z)));
            m.Lathe({{0, 0}, {40, 0}, {70, 160}, {60, 170}, {0, 150}}, 12);
            m.Pop();
            m.Use(AlphaMat("torch flames", "flame.tga"));
            // Two upright sheets crossing at a right angle, so the flame has width from any side.
            // Both are added with opposite corner orders so that they show from front and back.
            // They start at 2080, inside the bowl, whose rim is at 2130.
            for (int q = 0; q < 2; ++q) {
                float a = q * kPi / 2;
                Vec3 d(90 * std::cos(a), 0, 90 * std::sin(a));
                Vec3 lo(tx, 2080, z), hi(tx, 2400, z);
                Vertex v[4] = {Vx(lo - d, 0, 1), Vx(lo + d, 1, 1), Vx(hi + d, 1, 0), Vx(hi - d, 0, 0)};
                m.Quad(v[0], v[1], v[2], v[3]);
                m.Quad(v[0], v[3], v[2], v[1]);
            }
            // Set 200 further into the courtyard than the flame, which keeps the light clear of
            // the bowl and lets it reach the pillar's face.
            r.lamps.push_back(MakeLamp(Vec3(tx - s * 200, 2300, z), Rgb(1, 0.62f, 0.32f), 0.55f, 2600));
        }
    m.Use(Mat("architrave", "w2_stone.jpg"));
    for (float s : {-1.0f, 1.0f}) m.Box(Vec3(s * 7000 - 400, 3650, -13600), Vec3(s * 7000 + 400, 4250, 13600), 2000);
    // Mossy beds along the colonnades.
    m.Use(Mat("moss", "w2_moss.jpg"));
    // The bounds are picked per side so that x ascends, which Floor needs to face up. The beds lie
    // 3 above the flagstones they cover.
    for (float s : {-1.0f, 1.0f}) Floor(m, s > 0 ? 7600 : -X, s > 0 ? X : -7600, -Z, Z, 3, 1500, 2000);
    // The fountains the waterfalls pour from, for both layouts of the hall.
    const float c1 = 0.3827f, s1 = 0.9239f, h = 0.7071f;
    // The six form three pairs under a half turn about the courtyard's centre: this one with the
    // fourth, the second with the fifth, the third with the sixth, with position and direction
    // both negated. The tables at z = -5000 and +5000 swap places under the same turn, so a change
    // to one fountain needs the same change to its partner. The directions are horizontal unit
    // vectors; this one turns the model by 67.5 degrees.
    Fountain(m, Vec3(-3340, 0, 14410), Vec3(c1, 0, -s1));
    Fountain(m, Vec3(3269, 0, -4481), Vec3(h, 0, -h));
    Fountain(m, Vec3(-3340, 0, -4410), Vec3(-h, 0, -h));
    Fountain(m, Vec3(3340, 0, -14410), Vec3(-c1, 0, s1));
    Fountain(m, Vec3(-3269, 0, 4481), Vec3(-h, 0, h));
    Fountain(m, Vec3(3340, 0, 4410), Vec3(h, 0, h));

    Mesh& f = r.part2;
    for (float tz : {-5000.0f, 5000.0f}) Table(f, 0, tz, "tbl_green.jpg", "wood_dark.jpg", true);
    // Candle stands round the table at +5000; the flames burn at 300 above the floor.
    const float cand[6][2] = {{-2300, 3700}, {2300, 3700}, {-2300, 6300}, {2300, 6300}, {0, 2300}, {0, 7700}};
    for (auto& c : cand) {
        f.Use(Mat("candle stand", "iron.jpg"));
        // The pieces stack without gaps: foot 0 to 20, stem to 220, dish to 234, wax to 298, just
        // under the flame at 300. The lamp is at 340, above the wax, so the candle does not block
        // its own light upward and sideways.
        f.Cylinder(Vec3(c[0], 0, c[1]), 110, 20, 16);
        f.Cylinder(Vec3(c[0], 20, c[1]), 16, 200, 10);
        f.Cylinder(Vec3(c[0], 220, c[1]), 55, 14, 16);
        f.Use(Mat("candle wax", "wax.jpg"));
        f.Cylinder(Vec3(c[0], 234, c[1]), 26, 64, 14);
        r.lamps.push_back(MakeLamp(Vec3(c[0], 340, c[1]), Rgb(1, 0.75f, 0.45f), 0.35f, 1100));
    }
    // The bowls themselves are in neither part of the room, so the bake gives their light but no
    // shadow from them. The height of 1500 lies within the flames, which run from 1080 to 1950.
    for (float s : {-1.0f, 1.0f}) r.lamps.push_back(MakeLamp(Vec3(s * kBrazierX, 1500, kBrazierZ), Rgb(1, 0.6f, 0.3f), 0.9f, 3200));
    // A weak bluish light high over the middle with a long range, which gives the open courtyard a
    // glow from above besides the small warm flames.
    r.lamps.push_back(MakeLamp(Vec3(0, 9000, 0), Rgb(0.75f, 0.8f, 0.9f), 0.25f, 30000));
    r.bake.texel = 140;
    // The other halls leave this at its default.
    r.bake.base = 0.58f;
    return r;
}

// ---------------------------------------------------------------- world 3: the palace hall
Room World3() {
    Room r;
    Mesh& m = r.part1;
    // The bounds are uneven so that the middle of the hall falls on the table at (-1000, -1000):
    // (-9000 + 7000) / 2 and (-11000 + 9000) / 2. This is why positions further down are counted
    // from -1000.
    const float X0 = -9000, X1 = 7000, Z0 = -11000, Z1 = 9000, H = 8500;
    m.Use(Mat("marble floor", "w3_marble.jpg"));
    Floor(m, X0, X1, Z0, Z1, 0, 2000, 2000);
    m.Use(Mat("carpet", "w3_carpet.jpg"));
    // Built as a plane to give its divisions directly, with the edges in Floor's order so that it
    // faces up. It spans x from -2900 to 900 and z from -4600 to 2600, centred on the table, and
    // lies 2 above the marble.
    m.Plane(Vec3(-2900, 2, -4600), Vec3(0, 0, 7200), Vec3(3800, 0, 0), 4, 2, 0, 0);
    m.Use(Mat("dado", "wood_dark.jpg"));
    WallsAround(m, X0, X1, Z0, Z1, 0, 900, 2500, 1500);
    m.Use(Mat("palace wall", "w3_wall.jpg"));
    WallsAround(m, X0, X1, Z0, Z1, 900, 7700, 2500, 2500);
    m.Use(Mat("cornice", "gold.jpg"));
    // The cornice fills the band from 7700 to 7800, where neither the wall below nor the one above
    // has a surface. Changing its height means moving both of those as well.
    m.Box(Vec3(X0, 7700, Z0), Vec3(X1, 7800, Z0 + 120), 1000);
    m.Box(Vec3(X0, 7700, Z1 - 120), Vec3(X1, 7800, Z1), 1000);
    m.Box(Vec3(X0, 7700, Z0 + 120), Vec3(X0 + 120, 7800, Z1 - 120), 1000);
    m.Box(Vec3(X1 - 120, 7700, Z0 + 120), Vec3(X1, 7800, Z1 - 120), 1000);
    m.Use(Mat("palace ceiling", "w3_ceiling.jpg"));
    Ceiling(m, X0, X1, Z0, Z1, H, 2000, 2000);
    m.Use(Mat("upper wall", "w3_wall.jpg"));
    WallsAround(m, X0, X1, Z0, Z1, 7800, H, 4000, 2500);
    // Tall windows with curtains between the columns.
    for (int k = -2; k <= 1; ++k) {
        // Half a pitch away from the columns: the windows fall at -7000, -3000, 1000 and 5000, the
        // columns at -9000, -5000, -1000, 3000 and 7000.
        float zc = -1000 + k * 4000.0f + 2000;
        m.Use(GlowMat("palace windows", "w3_window.jpg"));
        Wall(m, Vec3(X0 + 10, 0, zc + 900), Vec3(X0 + 10, 0, zc - 900), 1800, 6300, 3000, 0);
        Wall(m, Vec3(X1 - 10, 0, zc - 900), Vec3(X1 - 10, 0, zc + 900), 1800, 6300, 3000, 0);
        m.Use(Mat("curtains", "w3_curtain.jpg"));
        // A curtain covers 750 to 1250 from the window's middle, so it overlaps the glass edge at
        // 900 by 150. It starts 20 from the wall, in front of the glass at 10.
        for (float side : {-1.0f, 1.0f}) {
            m.Box(Vec3(X0 + 20, 900, zc + side * 1000 - 250), Vec3(X0 + 140, 6700, zc + side * 1000 + 250), 1500);
            m.Box(Vec3(X1 - 140, 900, zc + side * 1000 - 250), Vec3(X1 - 20, 6700, zc + side * 1000 + 250), 1500);
        }
        r.lamps.push_back(MakeLamp(Vec3(X0 + 600, 4000, zc), Rgb(0.85f, 0.9f, 1), 0.3f, 3500));
        r.lamps.push_back(MakeLamp(Vec3(X1 - 600, 4000, zc), Rgb(0.85f, 0.9f, 1), 0.3f, 3500));
    }
    // Columns along both sides.
    for (float x : {-6500.0f, 4500.0f})
        for (int k = -2; k <= 2; ++k) {
            float z = -1000 + k * 4000.0f;
            m.Push(Xform::Translate(Vec3(x, 0, z)));
            m.Use(Mat("column base", "w3_column.jpg"));
            m.Box(Vec3(-450, 0, -450), Vec3(450, 300, 450), 900);
            m.Use(Mat("column shaft", "w3_column.jpg"));
            // The shaft begins on the base at 300 and ends at 7300, where the capital takes over
            // with the same radius of 300. The slab on top ends at 7800, level with the cornice.
            m.Lathe({{330, 300}, {360, 420}, {300, 560}, {280, 4000}, {260, 7200}, {300, 7300}}, 20, true, 2, false, 3500);
            m.Use(Mat("column capital", "gold.jpg"));
            m.Lathe({{300, 7300}, {420, 7500}, {520, 7700}}, 20, false, 2);
            m.Box(Vec3(-560, 7700, -560), Vec3(560, 7800, 560), 1000);
            m.Pop();
        }
    // A doorway at one end, a gilded mirror at the other.
    m.Use(Mat("doors", "wood_dark.jpg"));
    m.Box(Vec3(-2400, 0, Z1 - 160), Vec3(400, 4200, Z1 - 10), 1200);
    m.Use(Mat("door frame", "gold.jpg"));
    m.Box(Vec3(-2600, 0, Z1 - 220), Vec3(-2400, 4400, Z1 - 10), 800);
    m.Box(Vec3(400, 0, Z1 - 220), Vec3(600, 4400, Z1 - 10), 800);
    m.Box(Vec3(-2600, 4200, Z1 - 220), Vec3(600, 4400, Z1 - 10), 800);
    m.Box(Vec3(-2800, 1400, Z0 + 10), Vec3(800, 1600, Z0 + 200), 800);
    m.Box(Vec3(-2800, 5800, Z0 + 10), Vec3(800, 6000, Z0 + 200), 800);
    m.Box(Vec3(-2800, 1600, Z0 + 10), Vec3(-2600, 5800, Z0 + 200), 800);
    m.Box(Vec3(600, 1600, Z0 + 10), Vec3(800, 5800, Z0 + 200), 800);
    // Two landscapes in gilded frames beside the doorway, hung low enough to be seen over the
    // far end of the table.
    for (float cx : {-4600.0f, 2600.0f}) {
        const float y0 = 1150, y1 = 2450, hw = 1150;
        m.Use(Mat("paintings", "w3_painting.jpg"));
        // The picture is 40 from the wall and the frame comes out to 120, so it sits 80 deep in
        // the frame. The walk towards -x makes it face the hall.
        Wall(m, Vec3(cx + hw, 0, Z1 - 40), Vec3(cx - hw, 0, Z1 - 40), y0, y1, 4000, 0);
        m.Use(Mat("door frame", "gold.jpg"));
        m.Box(Vec3(cx - hw - 150, y0 - 150, Z1 - 120), Vec3(cx + hw + 150, y0, Z1 - 10), 800);
        m.Box(Vec3(cx - hw - 150, y1, Z1 - 120), Vec3(cx + hw + 150, y1 + 150, Z1 - 10), 800);
        m.Box(Vec3(cx - hw - 150, y0, Z1 - 120), Vec3(cx - hw, y1, Z1 - 10), 800);
        m.Box(Vec3(cx + hw, y0, Z1 - 120), Vec3(cx + hw + 150, y1, Z1 - 10), 800);
    }
    m.Use(GlowMat("mirror", "w3_window.jpg"));
    Wall(m, Vec3(-2600, 0, Z0 + 30), Vec3(600, 0, Z0 + 30), 1600, 5800, 4000, 0);
    // Gilded wall sconces on both end walls, beside the paintings and the mirror: warm pools of
    // light on the walls the players look at.
    const float sconceX[2][4] = {{-6100, -3100, 1100, 4100}, {-5000, -3300, 1300, 3600}};
    for (int end = 0; end < 2; ++end)
        for (float x : sconceX[end]) {
            float zw = end == 0 ? Z1 : Z0, s = end == 0 ? -1.0f : 1.0f;  // s: into the hall
            m.Use(Mat("sconce", "gold.jpg"));
            // At the doorway end the wall has the higher z and the bracket grows towards lower z,
            // at the mirror end the reverse. min and max put the corners in ascending order for
            // both.
            m.Box(Vec3(x - 60, 1750, std::min(zw, zw + s * 40)), Vec3(x + 60, 2000, std::max(zw, zw + s * 40)), 0);
            m.Box(Vec3(x - 25, 1950, std::min(zw, zw + s * 220)), Vec3(x + 25, 1990, std::max(zw, zw + s * 220)), 0);
            m.Box(Vec3(x - 70, 1990, zw + s * 220 - 70), Vec3(x + 70, 2020, zw + s * 220 + 70), 0);
            m.Use(GlowMat("sconce flames", "lamp_white.jpg"));
            m.Sphere(Vec3(x, 2080, zw + s * 220), 55, 8, 6);
            // 200 further into the hall than the glowing ball of radius 55, so the ball does not
            // enclose the light.
            r.lamps.push_back(MakeLamp(Vec3(x, 2150, zw + s * 420), Rgb(1, 0.82f, 0.55f), 0.5f, 1500));
        }

    Mesh& f = r.part2;
    Table(f, -1000, -1000, "tbl_green.jpg", "wood_dark.jpg", true);
    // Chandeliers over the table.
    for (float dz : {-2600.0f, 2600.0f}) {
        float cx = -1000, cz = -1000 + dz;
        f.Push(Xform::Translate(Vec3(cx, 0, cz)));
        f.Use(Mat("chandelier", "gold.jpg"));
        f.Cylinder(Vec3(0, 6300, 0), 14, 2200, 8);
        f.Lathe({{0, 5400}, {160, 5500}, {520, 5800}, {560, 5900}, {200, 6050}, {60, 6300}, {0, 6320}}, 24, true, 3);
        f.Use(GlowMat("candle bulbs", "lamp_white.jpg"));
        for (int k = 0; k < 8; ++k) {
            float a = k * kPi / 4;
            f.Sphere(Vec3(600 * std::cos(a), 6000, 600 * std::sin(a)), 45, 8, 6);
        }
        f.Pop();
        // Below the chandelier's body, which would otherwise shadow its own light.
        r.lamps.push_back(MakeLamp(Vec3(cx, 5250, cz), Rgb(1, 0.88f, 0.68f), 0.95f, 5200));
    }
    // Sofas along the walls.
    for (float zc : {-7000.0f, 5000.0f})
        for (float x : {X0 + 500, X1 - 500}) {
            // Works because the hall's side walls lie on opposite sides of x = 0. It moves the
            // back rest towards the nearer wall.
            float s = x < 0 ? -1.0f : 1.0f;
            f.Use(Mat("sofa frame", "wood_dark.jpg"));
            f.Box(Vec3(x - 350, 0, zc - 1200), Vec3(x + 350, 380, zc + 1200), 1000);
            f.Use(Mat("sofa cushions", "w3_curtain.jpg"));
            f.Box(Vec3(x - 330, 380, zc - 1150), Vec3(x + 330, 480, zc + 1150), 1000);
            f.Box(Vec3(x + s * 250 - 80, 380, zc - 1150), Vec3(x + s * 250 + 80, 950, zc + 1150), 1000);
        }
    r.bake.texel = 120;
    return r;
}

// ---------------------------------------------------------------- world 4: the industrial arena
Room World4() {
    Room r;
    Mesh& m = r.part1;
    const float X = 9000, Z = 8000, H = 9000;
    m.Use(Mat("arena floor", "w4_floor.jpg"));
    Floor(m, -X, X, -Z, Z, 0, 1500, 2000);
    m.Use(Mat("hazard stripes", "hazard.jpg"));
    {
        const float x0 = -4600, x1 = 4600, z0 = -5200, z1 = 5200, w = 150, y = 1;
        // Takes the corners going round, with a to b along +x and a to d along +z, and reorders
        // them so that the strip faces up. The stripes repeat once in 600 along a to b: the 9200
        // long end strips get 15.33 repeats.
        auto strip = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, float len) {
            m.Quad(Vx(a, 0, 1), Vx(d, 0, 0), Vx(c, len / 600, 0), Vx(b, len / 600, 1));
        };
        strip(Vec3(x0, y, z0), Vec3(x1, y, z0), Vec3(x1, y, z0 + w), Vec3(x0, y, z0 + w), x1 - x0);
        strip(Vec3(x0, y, z1 - w), Vec3(x1, y, z1 - w), Vec3(x1, y, z1), Vec3(x0, y, z1), x1 - x0);
        strip(Vec3(x0, y, z0 + w), Vec3(x0 + w, y, z0 + w), Vec3(x0 + w, y, z1 - w), Vec3(x0, y, z1 - w), 1);
        strip(Vec3(x1 - w, y, z0 + w), Vec3(x1, y, z0 + w), Vec3(x1, y, z1 - w), Vec3(x1 - w, y, z1 - w), 1);
    }
    m.Use(Mat("kick plates", "steel_dark.jpg"));
    WallsAround(m, -X, X, -Z, Z, 0, 1500, 2000, 2000);
    m.Use(Mat("arena wall", "w4_wall.jpg"));
    WallsAround(m, -X, X, -Z, Z, 1500, H, 2000, 3000);
    m.Use(Mat("arena roof", "steel_dark.jpg"));
    Ceiling(m, -X, X, -Z, Z, H, 2000, 3000);
    // Roof trusses.
    m.Use(Mat("trusses", "steel.jpg"));
    for (int k = -2; k <= 2; ++k) {
        float z = k * 3000.0f;
        m.Box(Vec3(-X, 8700, z - 120), Vec3(X, 8900, z + 120), 2000);
        m.Box(Vec3(-X, 7700, z - 120), Vec3(X, 7900, z + 120), 2000);
        for (int j = -4; j <= 4; ++j) {
            float x = j * 2000.0f;
            // The braces lean alternately left and right. j % 2 is -1 for negative odd j, which
            // still counts as true, so the pattern carries on across zero. At 0.6 a brace reaches
            // about 495 up and down from 8300, so its ends are buried in the beams at 7700 to 7900
            // and 8700 to 8900.
            m.Push(Xform::Translate(Vec3(x, 8300, z)) * Xform::RotateZ(j % 2 ? 0.6f : -0.6f));
            m.Box(Vec3(-70, -600, -60), Vec3(70, 600, 60));
            m.Pop();
        }
    }
    // Pipe runs along the side walls.
    m.Use(Mat("pipes", "w4_pipe.jpg"));
    for (float s : {-1.0f, 1.0f})
        for (float y : {2600.0f, 3100.0f}) {
            // The quarter turn lays the cylinder's local y along +z, so starting at -Z with length
            // 2 * Z it runs from end wall to end wall.
            m.Push(Xform::Translate(Vec3(s * (X - 260), y, 0)) * Xform::RotateX(kPi / 2));
            m.Cylinder(Vec3(0, -Z, 0), 120, 2 * Z, 16, false, 12);
            m.Pop();
        }
    // Steam risers at the far end with outlets at 100 and 1200 above the floor.
    for (float s : {-1.0f, 1.0f}) {
        float x = s * 2500;
        m.Push(Xform::Translate(Vec3(x, 0, 7300)));
        m.Lathe({{0, 0}, {190, 0}, {190, H - 800}, {0, H - 800}}, 20, false, 1, false, 1200);
        m.Pop();
        for (float y : {120.0f, 1200.0f}) {
            m.Push(Xform::Translate(Vec3(x, y, 6500)) * Xform::RotateX(kPi / 2));
            // The pipe starts with its open end at z = 6500, facing the tables, and runs 800 back
            // to the riser's axis at 7300, so the joint is hidden inside the riser. The wider ring
            // after it forms the flange at the mouth.
            m.Cylinder(Vec3(0, 0, 0), 110, 800, 16, true, 1);
            m.Cylinder(Vec3(0, 0, 0), 140, 60, 16, true, 1);
            m.Pop();
        }
        m.Use(Mat("valves", "hazard.jpg"));
        m.Box(Vec3(x - 240, 2000, 7050), Vec3(x + 240, 2300, 7550), 600);
        // Puts the pipe material back for the second riser, whose first shape is drawn before any
        // other Use and would otherwise come out in the valve's stripes.
        m.Use(Mat("pipes", "w4_pipe.jpg"));
    }
    // Frame that holds the hall screen.
    m.Use(Mat("screen mount", "steel_dark.jpg"));
    // The mount is 150 larger than the screen on its four sides. Its front is at 7580, 20 behind
    // the picture that BuildHallScreen places at 7560. Both use the same constants, so they move
    // together.
    m.Box(Vec3(-kScreenHalfW - 150, kScreenY0 - 150, 7580), Vec3(kScreenHalfW + 150, kScreenY1 + 150, 7800), 2000);
    m.Box(Vec3(-kScreenHalfW - 150, 0, 7620), Vec3(-kScreenHalfW + 150, kScreenY0 - 150, 7800), 2000);
    m.Box(Vec3(kScreenHalfW - 150, 0, 7620), Vec3(kScreenHalfW + 150, kScreenY0 - 150, 7800), 2000);
    for (float s : {-1.0f, 1.0f}) m.Box(Vec3(s * 3400 - 120, 0, 7600), Vec3(s * 3400 + 120, 7700, 7850), 2000);
    // Loading bays in the near end wall, behind the tables: steel roller shutters in hazard
    // frames, with a lamp beside each.
    for (float x : {-2000.0f, 2000.0f}) {
        m.Use(Mat("shutters", "steel.jpg"));
        m.Box(Vec3(x - 1500, 0, -Z), Vec3(x + 1500, 2900, -Z + 60), 1200, false, false);
        m.Use(Mat("shutter slats", "steel_dark.jpg"));
        // Nine slats at a pitch of 290 on a shutter 2900 high; a tenth would fall on the top edge,
        // where the frame begins. A slat takes the 25 below its line and stands 20 proud of the
        // shutter.
        for (int k = 1; k <= 9; ++k) m.Box(Vec3(x - 1500, k * 290.0f - 25, -Z + 60), Vec3(x + 1500, k * 290.0f, -Z + 80), 3000, false, false);
        m.Use(Mat("hazard stripes", "hazard.jpg"));
        m.Box(Vec3(x - 1680, 0, -Z), Vec3(x - 1500, 3080, -Z + 140), 600, false, false);
        m.Box(Vec3(x + 1500, 0, -Z), Vec3(x + 1680, 3080, -Z + 140), 600, false, false);
        m.Box(Vec3(x - 1500, 2900, -Z), Vec3(x + 1500, 3080, -Z + 140), 600, false, false);
        m.Use(GlowMat("bay lamps", "lamp_white.jpg"));
        // The lamp of the left bay lies at x = -200 to 0, in the gap between the two bays' frames,
        // which end at -320 and 320.
        m.Box(Vec3(x + 1800, 1900, -Z), Vec3(x + 2000, 2150, -Z + 90));
        r.lamps.push_back(MakeLamp(Vec3(x + 1900, 2000, -Z + 400), Rgb(1, 0.8f, 0.5f), 0.4f, 1600));
    }
    m.Use(GlowMat("arena lamps", "lamp_white.jpg"));
    for (float tx : {-2000.0f, 2000.0f})
        for (float dz : {-1500.0f, 1500.0f}) {
            m.Push(Xform::Translate(Vec3(tx, 0, dz)));
            m.Lathe({{420, 6300}, {200, 6500}, {80, 6560}, {0, 6560}}, 20, false, 1);
            m.Pop();
            // 100 below the rim of the shade, which opens downward at 6300, so the shade does not
            // hold back the light.
            r.lamps.push_back(MakeLamp(Vec3(tx, 6200, dz), Rgb(0.85f, 0.92f, 1), 0.85f, 5200));
        }
    m.Use(Mat("lamp chains", "steel_dark.jpg"));
    for (float tx : {-2000.0f, 2000.0f})
        for (float dz : {-1500.0f, 1500.0f}) m.Box(Vec3(tx - 8, 6560, dz - 8), Vec3(tx + 8, 7700, dz + 8));
    r.lamps.push_back(MakeLamp(Vec3(0, 5000, 7000), Rgb(0.4f, 0.7f, 1), 0.35f, 4000));

    Mesh& f = r.part2;
    // No posts here: the world's own clamp model supplies them.
    for (float tx : {-2000.0f, 2000.0f}) Table(f, tx, 0, "tbl_slate.jpg", "steel_dark.jpg", false);
    // Stands along both side walls.
    for (float s : {-1.0f, 1.0f}) {
        for (int step = 0; step < 5; ++step) {
            float x0 = s > 0 ? X - 4000 + step * 800 : -X + (4 - step) * 800, x1 = x0 + 800;
            // The steps climb away from the tables. On the right, step 0 spans 5000 to 5800 at
            // height 450 and step 4 ends at the wall at 9000 with height 2250; the left side
            // mirrors this. They stand on the floor as solid blocks, so a higher step closes the
            // back of the one before it.
            if (s > 0) { x0 = X - 4000 + step * 800; x1 = x0 + 800; }
            else { x1 = -X + 4000 - step * 800; x0 = x1 - 800; }
            f.Use(Mat("stand steps", "steel_dark.jpg"));
            f.Box(Vec3(x0, 0, -6500), Vec3(x1, 450.0f * (step + 1), 6500), 2000);
            f.Use(Mat("stand seats", "w4_seats.jpg"));
            // Keeps the seats 100 behind the step's front edge on both sides: 5100 to 5500 for the
            // first step on the right, -5500 to -5100 on the left.
            float sx0 = s > 0 ? x0 + 100 : x1 - 500, sx1 = sx0 + 400;
            f.Box(Vec3(sx0, 450.0f * (step + 1), -6400), Vec3(sx1, 450.0f * (step + 1) + 420, 6400), 3200);
        }
    }
    r.bake.texel = 120;
    return r;
}

}  // namespace

// Scenery models placed with a room's frame (they are in room-local coordinates too).
Mesh BuildBrazier() {
    Mesh m;
    for (float s : {-1.0f, 1.0f}) {
        m.Push(Xform::Translate(Vec3(s * kBrazierX, 0, kBrazierZ)));
        m.Use(Mat("brazier iron", "iron.jpg"));
        for (int k = 0; k < 3; ++k) {
            // Applied from right to left: the leg is tilted, then moved 260 out from the middle,
            // then turned to its place, a third of a circle from the next. Turning before moving
            // would put the three legs on one spot.
            m.Push(Xform::RotateY(k * 2 * kPi / 3) * Xform::Translate(Vec3(0, 0, 260)) * Xform::RotateX(0.18f));
            m.Box(Vec3(-25, 0, -25), Vec3(25, 960, 25));
            m.Pop();
        }
        m.Lathe({{0, 900}, {180, 910}, {380, 1000}, {460, 1160}, {430, 1170}, {0, 1100}}, 24);
        m.Use(AlphaMat("brazier flames", "flame.tga"));
        // Three sheets 60 degrees apart through the same axis, doubled with reversed corners so
        // that they show from both faces. They begin at 1080, below the bowl's rim, which hides
        // their lower edge.
        for (int k = 0; k < 3; ++k) {
            float a = k * kPi / 3;
            Vec3 d(360 * std::cos(a), 0, 360 * std::sin(a));
            Vec3 lo(0, 1080, 0), hi(0, 1950, 0);
            Vertex v[4] = {Vx(lo - d, 0, 1), Vx(lo + d, 1, 1), Vx(hi + d, 1, 0), Vx(hi - d, 0, 0)};
            m.Quad(v[0], v[1], v[2], v[3]);
            m.Quad(v[0], v[3], v[2], v[1]);
        }
        m.Pop();
    }
    return m;
}

Mesh BuildCastleWall() {
    // The keep's wall behind the far end of the courtyard, drawn unlit.
    Mesh m;
    const float z0 = 15600, z1 = 16400, H = 6500;
    m.Use(Mat("castle wall", "w2_castle.jpg"));
    m.Box(Vec3(-9800, 0, z0), Vec3(9800, H, z1), 2500, false, false);
    // Battlements 700 wide on a pitch of 1200, so the gaps are 500. They stand along the courtyard
    // side of the wall's top.
    for (int k = -8; k <= 8; ++k) m.Box(Vec3(k * 1200.0f - 350, H, z0), Vec3(k * 1200.0f + 350, H + 700, z0 + 500), 2500, false, false);
    m.Use(Mat("towers", "w2_castle.jpg"));
    for (float s : {-1.0f, 1.0f}) {
        m.Push(Xform::Translate(Vec3(s * 7600, 0, z0 + 600)));
        m.Lathe({{1700, 0}, {1600, 9500}, {1850, 9700}, {1850, 10300}}, 28, false, 4, false, 2500);
        m.Use(Mat("tower roofs", "wood_dark.jpg"));
        m.Lathe({{1950, 10300}, {0, 14200}}, 28, false, 6, false, 1500);
        // Returns to the wall material before the second tower, whose body would otherwise be
        // drawn with the roof's wood.
        m.Use(Mat("towers", "w2_castle.jpg"));
        m.Pop();
    }
    m.Use(Mat("gate", "w2_portcullis.jpg"));
    // The gate stands 30 out from the wall and the arch round it 120, so the gate looks set back
    // by 90.
    m.Box(Vec3(-1600, 0, z0 - 30), Vec3(1600, 3800, z0), 0, false, false);
    // Banners either side of the gate and arrow slits along the wall.
    m.Use(Mat("castle banners", "w2_banner.jpg"));
    for (float s : {-1.0f, 1.0f}) {
        float x = s * 3600;
        // The corners go up and then along +x, which makes the banner face -z, towards the
        // courtyard. It hangs 40 in front of the wall.
        m.Quad(MakeVertex(Vec3(x - 700, 1800, z0 - 40), 0, 1), MakeVertex(Vec3(x - 700, 6200, z0 - 40), 0, 0),
               MakeVertex(Vec3(x + 700, 6200, z0 - 40), 1, 0), MakeVertex(Vec3(x + 700, 1800, z0 - 40), 1, 1));
    }
    m.Use(Mat("arrow slits", "iron.jpg"));
    for (int k = -3; k <= 3; ++k) {
        if (k == 0) continue;
        float x = k * 2400.0f + (k > 0 ? 600 : -600);
        m.Box(Vec3(x - 70, 4300, z0 - 20), Vec3(x + 70, 5400, z0), 0, false, false);
    }
    m.Use(Mat("gate arch", "w2_rock.jpg"));
    m.Box(Vec3(-1900, 3800, z0 - 120), Vec3(1900, 4300, z0), 1500, false, false);
    m.Box(Vec3(-1900, 0, z0 - 120), Vec3(-1600, 3800, z0), 1500, false, false);
    m.Box(Vec3(1600, 0, z0 - 120), Vec3(1900, 3800, z0), 1500, false, false);
    return m;
}

Mesh BuildSky() {
    // Storm sky: a dome seen from inside, v from the zenith (0) to below the horizon (1).
    Mesh m;
    m.Use(Mat("storm sky", "w2_sky.jpg"));
    std::vector<std::pair<float, float>> prof;
    const float R = 21000;
    for (int i = 0; i <= 12; ++i) {
        // Angle above the horizon, from -12 to 90 degrees in twelve steps of 8.5. Starting below
        // the horizon carries the dome down past floor level, to about -4370, so no gap opens at
        // its foot.
        float phi = (-12 + i * 102.0f / 12) * kPi / 180;
        // The last point is set by hand: the cosine of a rounded right angle is not exactly zero,
        // and a radius of exactly 0 closes the dome in one point.
        if (i == 12) phi = kPi / 2;
        prof.push_back({i == 12 ? 0 : R * std::cos(phi), R * std::sin(phi)});
    }
    // The final true turns the surface inward, as for the inner side of the whirl in Props.cpp.
    m.Lathe(prof, 32, true, 1, true);
    return m;
}

Mesh BuildHallScreen() {
    Mesh m;
    m.Use(Mat("hall screen", "ekran001.jpg"));
    // Facing -z, on the mount at the far end of the arena.
    // Its top stays below the upper edge of the match camera's view at the far wall.
    m.Quad(Vx(Vec3(-kScreenHalfW, kScreenY0, 7560), 0, 1), Vx(Vec3(-kScreenHalfW, kScreenY1, 7560), 0, 0),
           Vx(Vec3(kScreenHalfW, kScreenY1, 7560), 1, 0), Vx(Vec3(kScreenHalfW, kScreenY0, 7560), 1, 1));
    return m;
}

void WriteWorldRooms(const std::string& root, int w) {
    // Any w other than 1, 2 or 3 builds world 4, but the file names still use w as given, so
    // callers should keep to 1 to 4. For w = 2 the files are room021, room022, roomsh021 and
    // roomsh022.
    Room r = w == 1 ? World1() : w == 2 ? World2() : w == 3 ? World3() : World4();
    const std::string base = root + "/data/models/";
    const std::string n1 = "room0" + std::to_string(w) + "1", n2 = "room0" + std::to_string(w) + "2";
    WriteEffFile(base + n1 + ".eff", n1, r.part1);
    WriteEffFile(base + n2 + ".eff", n2, r.part2);
    // Both parts block light in both bakes, so the tables throw shadows on the hall's floor and
    // the hall's pillars and walls shade the furniture. The list holds pointers into r, which must
    // therefore stay in place until both bakes are done.
    std::vector<const Mesh*> occ = {&r.part1, &r.part2};
    // Must be set before the bakes below. It gives the baker the function that draws a texture by
    // name, so the bake does not depend on texture files having been written first.
    r.bake.glowTexture = MakeModelTexture;
    auto lm1 = BakeLightmaps(r.part1, occ, r.lamps, r.bake);
    auto lm2 = BakeLightmaps(r.part2, occ, r.lamps, r.bake);
    const std::string s1 = "roomsh0" + std::to_string(w) + "1", s2 = "roomsh0" + std::to_string(w) + "2";
    // A lightmap belongs to the mesh it was baked from, so the pairs must not be mixed and a part
    // must not change between its bake and this write.
    WriteTbmFile(base + s1 + ".tbm", s1, r.part1, lm1);
    WriteTbmFile(base + s2 + ".tbm", s2, r.part2, lm2);
}
