// Triangle meshes for the model and room files, built from boxes, cylinders, spheres, lathes
// and planes. Units are millimetres, y up, left-handed axes as the game's renderer uses them.
//
// Winding: the match draws with clockwise culling, so a face is visible when its corners
// appear counter-clockwise on screen. In the left-handed frame that means
// cross(v2 - v0, v1 - v0) points out of the face. Builders take corners in the usual
// right-hand order around the outward normal (cross(b - a, c - a) = n) and Mesh::Tri swaps
// the last two when it stores them, so this rule lives in one place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
float Length(Vec3 a);
Vec3 Normalize(Vec3 a);

// A model-file vertex: position, normal, texture and lightmap coordinates.
struct Vertex {
    Vec3 p, n;
    float u = 0, v = 0;
    float lu = 0, lv = 0;
};

// A vertex at p with texture coordinates (u, v); a zero normal is filled in from the face.
Vertex MakeVertex(Vec3 p, float u, float v, Vec3 n = Vec3());

// What the model file stores per material, plus what the lightmap baker needs to know.
struct MeshMaterial {
    std::string name;
    float diffuse[4] = {1, 1, 1, 1};
    float ambient[4] = {1, 1, 1, 1};
    float specular[4] = {0, 0, 0, 1};
    int blend = 0;        // 0 opaque, 4 faded by the diffuse alpha
    int overlay = 0;      // 1: drawn in the alpha-blended overlay pass
    int textureFlags = 0; // 1: never shared by name in the texture cache
    std::string texture;  // bare file name, found through the loader's search paths
    // Baking: surfaces that glow get a full-strength lightmap of this colour instead.
    bool emissive = false;
    bool castsShadow = true;
    bool lightmapped = true;
    // Strongest veil of lamp colour the lightmap may lay over a lit spot (0: only darkening,
    // for surfaces whose colours must stay rich, such as the table top).
    float veil = 0.1f;
};

// A 3 x 4 affine transform (rotation/scale rows applied to column vectors, then offset).
struct Xform {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;
    static Xform Translate(Vec3 d);
    static Xform RotateY(float a);
    static Xform RotateX(float a);
    static Xform RotateZ(float a);
    static Xform Scale(float sx, float sy, float sz);
    // Columns are where the local x, y, z axes go.
    static Xform Basis(Vec3 ax, Vec3 ay, Vec3 az, Vec3 origin);
    Vec3 Point(Vec3 p) const;
    Vec3 Dir(Vec3 d) const;  // for normals: inverse transpose, normalised
    Xform operator*(const Xform& o) const;  // this after o
};

class Mesh {
public:
    // Selects (creating on first use) the material named; triangles go to it until the next call.
    int Use(const MeshMaterial& m);
    int Use(const std::string& name);  // an existing material
    // Transform applied to everything added; Push/Pop nest.
    void Push(const Xform& x);
    void Pop();

    // One triangle with corners a, b, c counter-clockwise around the outward normal (right-hand
    // rule); flat normal when the vertices' own normals are zero.
    void Tri(Vertex a, Vertex b, Vertex c);
    // A planar quad a, b, c, d in that order around the outward normal; kept as one lightmap chart.
    void Quad(Vertex a, Vertex b, Vertex c, Vertex d);

    // Shapes. uvRepeat: millimetres per texture repeat (0: each face maps 0..1).
    void Box(Vec3 lo, Vec3 hi, float uvRepeat = 0, bool inward = false, bool bottom = true);
    // Rectangle in the plane through origin spanned by du and dv (normal = du x dv); nu x nv cells.
    void Plane(Vec3 origin, Vec3 du, Vec3 dv, int nu, int nv, float uRepeat, float vRepeat);
    // Lathe around the y axis: profile points (radius, height) from bottom to top; a radius of 0
    // closes the shape at that point. Smooth normals around, flat along the profile unless
    // smoothProfile. v runs along the profile (0..1), u around (0..uWraps).
    // vRepeat > 0: v advances one repeat every vRepeat millimetres of profile instead.
    void Lathe(const std::vector<std::pair<float, float>>& profile, int segments, bool smoothProfile = false,
               float uWraps = 1, bool inward = false, float vRepeat = 0);
    void Cylinder(Vec3 base, float radius, float height, int segments, bool caps = true, float uWraps = 1);
    // Sphere at c; shared corners are bit-identical so the mesh is closed.
    void Sphere(Vec3 c, float radius, int segments, int rings);
    // Ellipse prism along z from z0 to z1 (semi-axes rx, ry), caps mapped 0..1 over the ellipse.
    void EllipsePrism(float rx, float ry, float z0, float z1, int segments, int capMaterial, int sideMaterial);

    // Flat disc at c facing up (or down), planar texture 0..1 over the disc.
    void Disc(Vec3 c, float radius, int segments, bool up = true);
    // Closed cylinder standing on base with planar-mapped caps (capMat) and a side (sideMat).
    void Puck(Vec3 base, float radius, float height, int segments, int capMat, int sideMat);

    size_t VertexCount() const;
    std::vector<MeshMaterial> materials;
    std::vector<std::vector<Vertex>> tris;      // per material, 3 vertices a triangle
    std::vector<std::vector<int>> faces;        // per material, one chart id per triangle
private:
    int current_ = -1;
    int nextFace_ = 0;
    std::vector<Xform> stack_;
    Xform top_;
    void Emit(Vertex a, Vertex b, Vertex c, int face);
};
