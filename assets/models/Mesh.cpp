/*
 * Collects triangles per material and provides the vector and transform maths for placing them.
 * The shape methods work in local coordinates and end in Tri or Quad, which hand out face ids and
 * pass corners to Emit; Emit applies the current transform and appends to the selected material.
 * So a material must be selected with Use first, and Push and Pop must be paired around the shapes
 * they place. Shapes give corners counter-clockwise around the outward normal, and Emit alone
 * turns that into the stored order. Corners are stored per triangle, without an index list.
 */
#include "assets/models/Mesh.h"

#include <cmath>
#include <stdexcept>

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// A zero vector gives +y, so callers get a unit vector even for a degenerate triangle.
Vec3 Normalize(Vec3 a) {
    float l = Length(a);
    return l > 0 ? a * (1.0f / l) : Vec3(0, 1, 0);
}

// This and the factories below set only the entries that differ from a default Xform, so they rely
// on that being the identity.
Xform Xform::Translate(Vec3 d) {
    Xform x;
    x.t = d;
    return x;
}
// Angle in radians; a positive one turns +z towards +x. RotateX turns +y towards +z and RotateZ
// turns +x towards +y.
Xform Xform::RotateY(float a) {
    Xform x;
    float c = std::cos(a), s = std::sin(a);
    x.m[0][0] = c;  x.m[0][2] = s;
    x.m[2][0] = -s; x.m[2][2] = c;
    return x;
}
Xform Xform::RotateX(float a) {
    Xform x;
    float c = std::cos(a), s = std::sin(a);
    x.m[1][1] = c; x.m[1][2] = -s;
    x.m[2][1] = s; x.m[2][2] = c;
    return x;
}
Xform Xform::RotateZ(float a) {
    Xform x;
    float c = std::cos(a), s = std::sin(a);
    x.m[0][0] = c; x.m[0][1] = -s;
    x.m[1][0] = s; x.m[1][1] = c;
    return x;
}
Xform Xform::Scale(float sx, float sy, float sz) {
    Xform x;
    x.m[0][0] = sx; x.m[1][1] = sy; x.m[2][2] = sz;
    return x;
}
// The axes become the matrix columns: local x, y and z map onto ax, ay and az, and the local
// origin onto origin.
Xform Xform::Basis(Vec3 ax, Vec3 ay, Vec3 az, Vec3 origin) {
    Xform x;
    x.m[0][0] = ax.x; x.m[1][0] = ax.y; x.m[2][0] = ax.z;
    x.m[0][1] = ay.x; x.m[1][1] = ay.y; x.m[2][1] = ay.z;
    x.m[0][2] = az.x; x.m[1][2] = az.y; x.m[2][2] = az.z;
    x.t = origin;
    return x;
}
Vec3 Xform::Point(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
}
Vec3 Xform::Dir(Vec3 d) const {
    // Inverse transpose through the cofactor matrix (the determinant's scale drops out).
    float c[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cyclic indices bring the alternating cofactor signs with them. For Scale(2, 1, 1)
            // the diagonal is 1, 2, 2, so a normal (1, 1, 0) leans to (1, 2, 0), as it must on a
            // surface stretched along x.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    float det = m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
    Vec3 r{c[0][0] * d.x + c[0][1] * d.y + c[0][2] * d.z, c[1][0] * d.x + c[1][1] * d.y + c[1][2] * d.z,
           c[2][0] * d.x + c[2][1] * d.y + c[2][2] * d.z};
    // The cofactor matrix is the inverse transpose times the determinant, so a mirroring transform
    // would turn normals inside out without this.
    if (det < 0) r = r * -1.0f;
    return Normalize(r);
}
// The right operand acts first: (A * B).Point(p) equals A.Point(B.Point(p)).
Xform Xform::operator*(const Xform& o) const {
    Xform r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    r.t = Point(o.t);
    return r;
}
// Only the sign is used, by Emit: negative means the transform mirrors.
static float Det(const Xform& x) {
    return x.m[0][0] * (x.m[1][1] * x.m[2][2] - x.m[1][2] * x.m[2][1]) -
           x.m[0][1] * (x.m[1][0] * x.m[2][2] - x.m[1][2] * x.m[2][0]) +
           x.m[0][2] * (x.m[1][0] * x.m[2][1] - x.m[1][1] * x.m[2][0]);
}

// Selects the material of that name, adding it if new. For a known name the stored settings stay
// and the other fields of m are ignored. materials, tris and faces grow together, so one index
// serves all three.
int Mesh::Use(const MeshMaterial& m) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == m.name) return current_ = int(i);
    if (m.name.size() > 29 || m.texture.size() > 29) throw std::runtime_error("material or texture name too long: " + m.name);
    materials.push_back(m);
    tris.emplace_back();
    faces.emplace_back();
    return current_ = int(materials.size() - 1);
}
int Mesh::Use(const std::string& name) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return current_ = int(i);
    throw std::runtime_error("no material " + name);
}
// Nests x inside the current transform: x acts on the points first, then the transforms pushed
// before it.
void Mesh::Push(const Xform& x) {
    stack_.push_back(top_);
    top_ = top_ * x;
}
// Needs a matching Push, as the stack is read without a check.
void Mesh::Pop() {
    top_ = stack_.back();
    stack_.pop_back();
}

void Mesh::Emit(Vertex a, Vertex b, Vertex c, int face) {
    if (current_ < 0) throw std::runtime_error("mesh: no material selected");
    Vertex* vs[3] = {&a, &b, &c};
    // Taken from the untransformed corners, because it goes through Dir below like a supplied
    // normal.
    Vec3 flat = Normalize(Cross(b.p - a.p, c.p - a.p));
    for (Vertex* v : vs) {
        // A zero normal asks for flat shading.
        if (Dot(v->n, v->n) == 0) v->n = flat;
        v->p = top_.Point(v->p);
        v->n = top_.Dir(v->n);
    }
    // A mirroring transform turns the corner order around; keep faces facing out.
    if (Det(top_) < 0) std::swap(b, c);
    // BakeLightmaps relies on this corner order when it derives face normals, so both must change
    // together.
    auto& t = tris[current_];
    // Stored order a, c, b: counter-clockwise on screen for the clockwise-culling renderer.
    t.push_back(a);
    t.push_back(c);
    t.push_back(b);
    faces[current_].push_back(face);
}

// Each triangle gets its own face id and therefore its own rectangle in a lightmap.
void Mesh::Tri(Vertex a, Vertex b, Vertex c) { Emit(a, b, c, nextFace_++); }

// Splits along a-c. The shared id puts both halves into one lightmap chart, which is laid out in
// the plane of the first, so the corners should be coplanar.
void Mesh::Quad(Vertex a, Vertex b, Vertex c, Vertex d) {
    int f = nextFace_++;
    Emit(a, b, c, f);
    Emit(a, c, d, f);
}

Vertex MakeVertex(Vec3 p, float u, float v, Vec3 n) {
    Vertex r;
    r.p = p;
    r.n = n;
    r.u = u;
    r.v = v;
    return r;
}
static Vertex V(Vec3 p, Vec3 n, float u, float v) { return MakeVertex(p, u, v, n); }

void Mesh::Box(Vec3 lo, Vec3 hi, float rep, bool inward, bool bottom) {
    // Corners computed once so that shared corners are identical.
    Vec3 c[8];
    // The index bits choose hi over lo: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (hi.x,
    // lo.y, hi.z).
    for (int i = 0; i < 8; ++i) c[i] = Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    struct F { int a, b, cc, d; Vec3 n; int ua, va; };  // corners ccw around n; uv axes
    const F fs[6] = {
        {1, 3, 7, 5, {1, 0, 0}, 2, 1},  {0, 4, 6, 2, {-1, 0, 0}, 2, 1}, {2, 6, 7, 3, {0, 1, 0}, 0, 2},
        {0, 1, 5, 4, {0, -1, 0}, 0, 2}, {4, 5, 7, 6, {0, 0, 1}, 0, 1},  {0, 2, 3, 1, {0, 0, -1}, 0, 1}};
    auto comp = [](Vec3 p, int ax) { return ax == 0 ? p.x : ax == 1 ? p.y : p.z; };
    for (int fi = 0; fi < 6; ++fi) {
        const F& f = fs[fi];
        // Entry 3 is the face looking down -y.
        if (!bottom && fi == 3) continue;
        int idx[4] = {f.a, f.b, f.cc, f.d};
        Vertex vs[4];
        Vec3 n = inward ? f.n * -1.0f : f.n;
        Vec3 lo3 = lo, size = hi - lo;
        for (int k = 0; k < 4; ++k) {
            Vec3 p = c[idx[k]];
            float u, v;
            if (rep > 0) {
                // Coordinates come from the position, not the face, so boxes built in the same
                // local space continue each other's pattern. With rep 1000, y = 500 gives v =
                // -0.5; the minus makes v run downwards.
                u = comp(p, f.ua) / rep;
                v = -comp(p, f.va) / rep;
            } else {
                float su = comp(size, f.ua), sv = comp(size, f.va);
                // Without a repeat the texture is stretched once over the face; a flat box has a
                // side of size 0, which gets a constant instead of a division by zero.
                u = su > 0 ? (comp(p, f.ua) - comp(lo3, f.ua)) / su : 0;
                v = sv > 0 ? 1 - (comp(p, f.va) - comp(lo3, f.va)) / sv : 0;
                if (f.va == 2) v = 1 - v;
            }
            vs[k] = V(p, n, u, v);
        }
        // Seen from inside the corners run the other way, so the order is reversed along with the
        // normal.
        if (inward) Quad(vs[0], vs[3], vs[2], vs[1]);
        else Quad(vs[0], vs[1], vs[2], vs[3]);
    }
}

// du and dv span the whole plane from corner o and the normal is du x dv, so swapping them flips
// the side it faces. Each of the nu * nv cells is a separate face with its own lightmap chart.
void Mesh::Plane(Vec3 o, Vec3 du, Vec3 dv, int nu, int nv, float ur, float vr) {
    Vec3 n = Normalize(Cross(du, dv));
    float lu = Length(du), lv = Length(dv);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            float s0 = float(i) / nu, s1 = float(i + 1) / nu, t0 = float(j) / nv, t1 = float(j + 1) / nv;
            auto P = [&](float s, float t) {
                // A positive repeat is a length: 3000 units with ur 1000 run u from 0 to 3.
                // Otherwise the texture covers the plane once.
                float u = ur > 0 ? s * lu / ur : s, v = vr > 0 ? t * lv / vr : t;
                return V(o + du * s + dv * t, n, u, 1 - v);
            };
            Quad(P(s0, t0), P(s1, t0), P(s1, t1), P(s0, t1));
        }
}

// Turns a profile of (radius, y) points around the y axis. The profile must have at least one
// point and run from bottom to top for the normals to face out.
void Mesh::Lathe(const std::vector<std::pair<float, float>>& prof, int seg, bool smooth, float uw, bool inward,
                 float vRepeat) {
    const float kTwoPi = 6.28318530718f;
    std::vector<float> cs(seg + 1), sn(seg + 1);
    for (int i = 0; i <= seg; ++i) {
        // The modulo gives the last column exactly the values of the first, so the seam closes
        // without a gap while u still runs on to uw.
        float a = kTwoPi * (i % seg) / seg;
        cs[i] = std::cos(a);
        sn[i] = std::sin(a);
    }
    // Profile arc length for v.
    std::vector<float> len(prof.size(), 0);
    for (size_t k = 1; k < prof.size(); ++k)
        len[k] = len[k - 1] + std::hypot(prof[k].first - prof[k - 1].first, prof[k].second - prof[k - 1].second);
    float total = len.back() > 0 ? len.back() : 1;
    // Profile normals in the (r, y) plane: per segment, averaged at joints when smooth.
    auto segN = [&](size_t k) {  // segment k..k+1, outward for a bottom-to-top profile
        float dr = prof[k + 1].first - prof[k].first, dy = prof[k + 1].second - prof[k].second;
        float l = std::hypot(dr, dy);
        return l > 0 ? std::make_pair(dy / l, -dr / l) : std::make_pair(1.0f, 0.0f);
    };
    for (size_t k = 0; k + 1 < prof.size(); ++k) {
        auto n0 = segN(k), n1 = n0;
        if (smooth) {
            // Adds the neighbouring segment's normal at each end; the sum is normalized later in
            // P. Segments meeting at a joint thus get the same normal there, and the shading shows
            // no edge.
            if (k > 0) { auto p = segN(k - 1); n0 = {n0.first + p.first, n0.second + p.second}; }
            if (k + 2 < prof.size()) { auto q = segN(k + 1); n1 = {n1.first + q.first, n1.second + q.second}; }
        }
        float r0 = prof[k].first, y0 = prof[k].second, r1 = prof[k + 1].first, y1 = prof[k + 1].second;
        float v0 = vRepeat > 0 ? -len[k] / vRepeat : 1 - len[k] / total;
        float v1 = vRepeat > 0 ? -len[k + 1] / vRepeat : 1 - len[k + 1] / total;
        for (int i = 0; i < seg; ++i) {
            auto P = [&](float r, float y, int j, std::pair<float, float> nn, float v) {
                Vec3 n = Normalize(Vec3(nn.first * cs[j], nn.second, nn.first * sn[j]));
                if (inward) n = n * -1.0f;
                return V(Vec3(r * cs[j], y, r * sn[j]), n, uw * float(j) / seg, v);
            };
            // Going around with increasing angle (x toward z) and up the profile.
            Vertex a = P(r0, y0, i, n0, v0), b = P(r0, y0, i + 1, n0, v0), c = P(r1, y1, i + 1, n1, v1),
                   d = P(r1, y1, i, n1, v1);
            // With angle from +x toward +z and y up, the outward order is a, d, c, b.
            if (inward) {
                // At radius 0 two corners of the quad coincide on the axis, so a single triangle
                // is emitted. The test is exact, so the profile must hold a true 0.
                if (r0 == 0) Tri(a, c, d);
                else if (r1 == 0) Tri(a, b, d);
                else Quad(a, b, c, d);
            } else {
                if (r0 == 0) Tri(a, d, c);
                else if (r1 == 0) Tri(a, d, b);
                else Quad(a, d, c, b);
            }
        }
    }
}

// The caps are part of the profile: its first segment runs outwards and so faces down, its last
// runs inwards and faces up. They share the texture height too: with r = 100 and h = 200 the wall
// covers v from 0.75 to 0.25.
void Mesh::Cylinder(Vec3 base, float r, float h, int seg, bool caps, float uw) {
    Push(Xform::Translate(base));
    if (caps) Lathe({{0, 0}, {r, 0}, {r, h}, {0, h}}, seg, false, uw);
    else Lathe({{r, 0}, {r, h}}, seg, false, uw);
    Pop();
}

void Mesh::Sphere(Vec3 c, float radius, int seg, int rings) {
    // Grid points computed once; every triangle takes its corners from the grid.
    const float kPi = 3.14159265359f;
    std::vector<Vertex> g((rings + 1) * (seg + 1));
    for (int j = 0; j <= rings; ++j) {
        float th = kPi * j / rings;
        float y = std::cos(th), rr = std::sin(th);
        // The sine of pi isn't exactly 0 in float, which would leave the bottom pole as a tiny
        // ring.
        if (j == 0 || j == rings) rr = 0;
        for (int i = 0; i <= seg; ++i) {
            float a = 2 * kPi * (i % seg) / seg;
            Vec3 n(rr * std::cos(a), y, rr * std::sin(a));
            if (j == 0) n = Vec3(0, 1, 0);
            if (j == rings) n = Vec3(0, -1, 0);
            g[j * (seg + 1) + i] = V(c + n * radius, n, float(i) / seg, float(j) / rings);
        }
    }
    auto G = [&](int j, int i) {
        Vertex v = g[j * (seg + 1) + i];
        if (i == seg) {  // same position as column 0, texture continues
            Vertex w = g[j * (seg + 1)];
            w.u = 1;
            return w;
        }
        return v;
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < seg; ++i) {
            Vertex a = G(j, i), b = G(j, i + 1), cc = G(j + 1, i + 1), d = G(j + 1, i);
            // Top pole and bottom pole rows collapse to triangles.
            if (j == 0) Tri(a, cc, d);
            else if (j == rings - 1) Tri(a, b, d);
            else Quad(a, b, cc, d);
        }
}

// A disc-like body along z with an elliptic outline. capMat and sideMat are indices as returned by
// Use; the material selected before is restored at the end.
void Mesh::EllipsePrism(float rx, float ry, float z0, float z1, int seg, int capMat, int sideMat) {
    const float kTwoPi = 6.28318530718f;
    std::vector<Vec3> ring(seg);
    for (int i = 0; i < seg; ++i) {
        float a = kTwoPi * i / seg;
        ring[i] = Vec3(rx * std::cos(a), ry * std::sin(a), 0);
    }
    auto at = [&](int i, float z) { Vec3 p = ring[i % seg]; p.z = z; return p; };
    Vec3 c0(0, 0, z0), c1(0, 0, z1);
    auto cap = [&](Vec3 p, Vec3 n, bool back) {
        Vertex v = V(p, n, 0.5f + p.x / (2 * rx), 0.5f - p.y / (2 * ry));
        if (back) v.u = 1 - v.u;  // the back face reads the skin the right way round from behind
        return v;
    };
    int keep = current_;
    current_ = capMat;
    for (int i = 0; i < seg; ++i) {
        // Front face at z1 looks along +z; back face at z0 along -z.
        Tri(cap(c1, {0, 0, 1}, false), cap(at(i, z1), {0, 0, 1}, false), cap(at(i + 1, z1), {0, 0, 1}, false));
        Tri(cap(c0, {0, 0, -1}, true), cap(at(i + 1, z0), {0, 0, -1}, true), cap(at(i, z0), {0, 0, -1}, true));
    }
    current_ = sideMat;
    for (int i = 0; i < seg; ++i) {
        Vec3 p0 = at(i, z0), p1 = at(i + 1, z0), p2 = at(i + 1, z1), p3 = at(i, z1);
        // The normal of an ellipse isn't radial but follows (x / rx², y / ry²). For rx 200 and ry
        // 100, the point (141, 71) has the normal (0.45, 0.89).
        Vec3 n0 = Normalize(Vec3(p0.x / (rx * rx), p0.y / (ry * ry), 0));
        Vec3 n1 = Normalize(Vec3(p1.x / (rx * rx), p1.y / (ry * ry), 0));
        float u0 = float(i) / seg, u1 = float(i + 1) / seg;
        Quad(V(p0, n0, u0, 1), V(p1, n1, u1, 1), V(p2, n1, u1, 0), V(p3, n0, u0, 0));
    }
    current_ = keep;
}

// A fan of triangles around c, with the texture laid flat over it so that its circle touches the
// picture's edges.
void Mesh::Disc(Vec3 c, float r, int seg, bool up) {
    const float kTwoPi = 6.28318530718f;
    std::vector<Vec3> ring(seg);
    for (int i = 0; i < seg; ++i) ring[i] = Vec3(r * std::cos(kTwoPi * i / seg), 0, r * std::sin(kTwoPi * i / seg));
    Vec3 n(0, up ? 1.0f : -1.0f, 0);
    auto P = [&](Vec3 d) { return V(c + d, n, 0.5f + d.x / (2 * r), 0.5f - d.z / (2 * r)); };
    for (int i = 0; i < seg; ++i) {
        Vec3 a = ring[i], b = ring[(i + 1) % seg];
        // Angle runs from +x toward +z: around +y that is clockwise, so the up face takes b before a.
        if (up) Tri(P(Vec3()), P(b), P(a));
        else Tri(P(Vec3()), P(a), P(b));
    }
}

// Like a capped Cylinder, but with a separate material for the caps, each showing the whole
// picture. Disc takes the position directly, while Lathe builds around the origin and needs the
// pushed transform.
void Mesh::Puck(Vec3 base, float r, float h, int seg, int capMat, int sideMat) {
    int keep = current_;
    current_ = capMat;
    Disc(base + Vec3(0, h, 0), r, seg, true);
    Disc(base, r, seg, false);
    current_ = sideMat;
    Push(Xform::Translate(base));
    Lathe({{r, 0}, {r, h}}, seg, false, 1);
    Pop();
    current_ = keep;
}

// Counts stored corners, shared or not: a Quad adds 6.
size_t Mesh::VertexCount() const {
    size_t n = 0;
    for (auto& t : tris) n += t.size();
    return n;
}
