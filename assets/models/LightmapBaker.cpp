/*
 * Computes light per texel for the materials of a mesh and encodes it as ARGB lightmaps. Triangles
 * of shadow-casting materials go into a Bvh, which the Baker queries with occlusion and lamp rays.
 * For a lightmapped material, runs of triangles with one face id become charts, the charts are
 * packed into one image, the vertices get coordinates into it, and threads light the texels.
 * Emissive materials leave that path early with their own texture or a flat colour. The Bvh and
 * the ray directions are finished before the threads start and are only read afterwards.
 */
#include "assets/models/LightmapBaker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

// Corner a with the edges e1 and e2 leaving it, as Intersect needs them; lo and hi bound the
// triangle and c is its centroid, the key Build splits by.
struct Tri { Vec3 a, e1, e2; Vec3 lo, hi, c; };

Vec3 Min3(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max3(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Bounding volume hierarchy answering "does this segment hit anything" for shadow rays.
class Bvh {
public:
    explicit Bvh(std::vector<Tri> tris) : t_(std::move(tris)) {
        if (!t_.empty()) Build(0, int(t_.size()));
    }
    // True as soon as one triangle is hit between the start and maxT, not necessarily the nearest.
    // d has unit length in the calls here, so maxT is a distance. A negative maxT finds nothing,
    // since BoxHit then rejects the root.
    bool Hit(Vec3 o, Vec3 d, float maxT) const {
        if (nodes_.empty()) return false;
        // A zero component becomes 1e-20, so its inverse stays finite and BoxHit never multiplies
        // zero by infinity, which would give NaN.
        Vec3 inv(1.0f / (d.x != 0 ? d.x : 1e-20f), 1.0f / (d.y != 0 ? d.y : 1e-20f), 1.0f / (d.z != 0 ? d.z : 1e-20f));
        int stack[96];
        int sp = 0;
        stack[sp++] = 0;
        while (sp) {
            const Node& n = nodes_[stack[--sp]];
            if (!BoxHit(n.lo, n.hi, o, inv, maxT)) continue;
            if (n.count) {
                // A popped inner node adds two entries, so the stack grows by one per level.
                // Halving keeps the tree about as deep as log2 of the triangle count, far below
                // the limit of 94 that leaves room for both pushes.
                for (int i = n.first; i < n.first + n.count; ++i)
                    if (Intersect(t_[i], o, d, maxT)) return true;
            } else if (sp < 94) {
                stack[sp++] = n.left;
                stack[sp++] = n.right;
            }
        }
        return false;
    }
private:
    // A leaf has count > 0 and covers t_[first] to t_[first + count - 1]; an inner node has count
    // 0 and two child indices.
    struct Node { Vec3 lo, hi; int left = -1, right = -1, first = 0, count = 0; };
    std::vector<Tri> t_;
    std::vector<Node> nodes_;
    // Builds the node for a range of t_ and returns its index, reordering t_ inside that range
    // only. Nodes are addressed by index throughout because the recursive calls grow nodes_ and
    // may move its storage, which would break a held reference.
    int Build(int first, int count) {
        int idx = int(nodes_.size());
        nodes_.emplace_back();
        Vec3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f), clo = lo, chi = hi;
        for (int i = first; i < first + count; ++i) {
            lo = Min3(lo, t_[i].lo);
            hi = Max3(hi, t_[i].hi);
            clo = Min3(clo, t_[i].c);
            chi = Max3(chi, t_[i].c);
        }
        nodes_[idx].lo = lo;
        nodes_[idx].hi = hi;
        if (count <= 4) {
            nodes_[idx].first = first;
            nodes_[idx].count = count;
            return idx;
        }
        // Splits along the axis on which the centroids spread most, as the triangle bounds could
        // be wide where the centroids hardly differ.
        Vec3 ext = chi - clo;
        int axis = ext.x > ext.y && ext.x > ext.z ? 0 : ext.y > ext.z ? 1 : 2;
        auto key = [axis](const Tri& t) { return axis == 0 ? t.c.x : axis == 1 ? t.c.y : t.c.z; };
        // The split is by count, not by position, so both halves are non-empty even if all
        // centroids coincide, and the recursion ends. Five triangles split into 2 and 3.
        int mid = first + count / 2;
        std::nth_element(t_.begin() + first, t_.begin() + mid, t_.begin() + first + count,
                         [&](const Tri& a, const Tri& b) { return key(a) < key(b); });
        int l = Build(first, mid - first);
        int r = Build(mid, first + count - mid);
        nodes_[idx].left = l;
        nodes_[idx].right = r;
        return idx;
    }
    // Slab test: cuts the range 0..maxT down by the entry and exit distances of each axis and
    // misses once the range is empty. The swap handles rays running in the negative direction.
    static bool BoxHit(Vec3 lo, Vec3 hi, Vec3 o, Vec3 inv, float maxT) {
        float t0 = 0, t1 = maxT;
        const float ls[3] = {lo.x, lo.y, lo.z}, hs[3] = {hi.x, hi.y, hi.z}, os[3] = {o.x, o.y, o.z},
                    is[3] = {inv.x, inv.y, inv.z};
        for (int k = 0; k < 3; ++k) {
            float a = (ls[k] - os[k]) * is[k], b = (hs[k] - os[k]) * is[k];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        return true;
    }
    // Moeller-Trumbore test with u and v as barycentric coordinates. The sign of det is ignored,
    // so both sides of a triangle block light; rays nearly parallel to it and degenerate triangles
    // count as misses.
    static bool Intersect(const Tri& t, Vec3 o, Vec3 d, float maxT) {
        Vec3 p = Cross(d, t.e2);
        float det = Dot(t.e1, p);
        if (std::fabs(det) < 1e-12f) return false;
        float inv = 1.0f / det;
        Vec3 s = o - t.a;
        float u = Dot(s, p) * inv;
        if (u < 0 || u > 1) return false;
        Vec3 q = Cross(s, t.e1);
        float v = Dot(d, q) * inv;
        if (v < 0 || u + v > 1) return false;
        float tt = Dot(t.e2, q) * inv;
        // Hits within the first 0.5 units are ignored, which together with the lifted start point
        // in Light keeps a surface from shadowing itself.
        return tt > 0.5f && tt < maxT;
    }
};

// One planar face of a material (one or two triangles) and its rectangle in the lightmap.
struct Chart {
    int mat = 0, firstTri = 0, triCount = 0;
    // Frame of the face: a point is origin + e1 * s + e2 * t, and smin, tmin, sext and text give
    // the range of s and t that the face covers.
    Vec3 origin, e1, e2, normal;
    float smin = 0, tmin = 0, sext = 1, text = 1;
    // Size and top left corner in texels. Both sides are at least 2, because the texel positions
    // divide by w - 1 and h - 1.
    int w = 2, h = 2, x = 0, y = 0;
};

struct Baker {
    const Bvh& bvh;
    const std::vector<Lamp>& lamps;
    const BakeSettings& s;

    // Fixed hemisphere directions (z up) for the occlusion rays, cosine distributed.
    std::vector<Vec3> dirs;

    void MakeDirs() {
        const float kGolden = 2.39996323f;
        for (int i = 0; i < s.aoRays; ++i) {
            // Even spacing in r squared spreads the points evenly over the unit disc; lifting them
            // onto the hemisphere gives the cosine weighting, so a plain hit count suffices in
            // Light. With 16 rays r runs from 0.177 (z 0.984) to 0.984 (z 0.177).
            float r = std::sqrt((i + 0.5f) / s.aoRays);
            float a = i * kGolden;
            dirs.push_back(Vec3(r * std::cos(a), r * std::sin(a), std::sqrt(std::max(0.0f, 1 - r * r))));
        }
    }

    // Brightness factor at a point (1 = as the plain model looks).
    float Light(Vec3 p, Vec3 n, int hx, int hy, Rgb& tint) const {
        // Start a little above the surface so the rays clear the face they leave.
        Vec3 o = p + n * 3.0f;
        float occ = 0;
        if (!dirs.empty()) {
            // Tangent frame around n. The helper axis changes when n is close to the y axis, where
            // the cross product would shrink towards zero.
            Vec3 t = std::fabs(n.y) < 0.9f ? Normalize(Cross(Vec3(0, 1, 0), n)) : Normalize(Cross(Vec3(1, 0, 0), n));
            Vec3 b = Cross(n, t);
            // Each texel turns the shared directions by its own hashed angle, so a small ray count
            // shows as grain rather than bands; hashing keeps the result repeatable.
            float rot = Hash01(hx, hy, 7) * 6.2831853f, c = std::cos(rot), sn = std::sin(rot);
            for (const Vec3& d0 : dirs) {
                float dx = d0.x * c - d0.y * sn, dy = d0.x * sn + d0.y * c;
                Vec3 d = t * dx + b * dy + n * d0.z;
                if (bvh.Hit(o, d, s.aoRadius)) occ += 1;
            }
            occ /= dirs.size();
        }
        float lampSum = 0;
        Rgb col(0, 0, 0);
        for (const Lamp& l : lamps) {
            Vec3 L = l.pos - p;
            float d = Length(L);
            if (d < 1) continue;
            Vec3 ld = L * (1.0f / d);
            float ndl = Dot(n, ld);
            if (ndl <= 0) continue;
            // Falls to a half at d = range and to a fifth at twice the range.
            float fall = 1.0f / (1.0f + (d / l.range) * (d / l.range));
            float e = l.intensity * ndl * fall;
            // Contributions too small to see are dropped before the costly shadow ray.
            if (e < 0.01f) continue;
            // The ray ends 60 units before the lamp, so geometry right around the lamp, such as
            // its own housing, casts no shadow.
            if (bvh.Hit(o, ld, d - 60)) continue;
            lampSum += e;
            col = {col.r + l.colour.r * e, col.g + l.colour.g * e, col.b + l.colour.b * e};
        }
        // Average lamp colour weighted by contribution. It carries hue only; the amount of light
        // is in the return value.
        tint = lampSum > 0 ? Scale(col, 1.0f / lampSum) : Rgb(1, 0.95f, 0.85f);
        // Occlusion dims lamp light as well as the base. With base 0.62, strength 0.55, no lamps
        // and every ray blocked the factor is 0.45 * 0.62 = 0.279.
        return (1 - s.aoStrength * occ) * (s.base + lampSum);
    }
};

uint32_t Encode(float m, Rgb tint, float maxVeil) {
    // Below 1: darken (black over the surface). Above 1: a thin veil of lamp colour; it is
    // blended over the surface, so it also pales it: kept faint to leave the colours rich.
    float a;
    Rgb c(0, 0, 0);
    // A factor of 0.62 gives black with alpha 0.38, stored as 97. A factor of 2 gives alpha 0.2,
    // stored as 51, unless maxVeil is lower. With maxVeil at 0 anything above 1 becomes fully
    // transparent.
    if (m <= 1 || maxVeil <= 0) {
        a = 1 - std::clamp(m, 0.0f, 1.0f);
    } else {
        a = std::min(maxVeil, (m - 1) * 0.2f);
        c = tint;
    }
    auto B = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (B(a) << 24) | (B(c.r) << 16) | (B(c.g) << 8) | B(c.b);
}

// A glowing surface mapped once over its texture (a screen, a window, a lamp) gets that texture
// itself as its lightmap, laid on almost opaque with the same coordinates: it shows its own
// picture at full brightness whatever light reaches it. False when that does not apply.
bool GlowFromTexture(const MeshMaterial& mat, std::vector<Vertex>& tv, const BakeSettings& s, LightmapImage& img) {
    // A texture that repeats over the surface can't be reused, because the lightmap here covers
    // the range 0..1 once.
    for (const Vertex& v : tv)
        if (v.u < -0.001f || v.u > 1.001f || v.v < -0.001f || v.v > 1.001f) return false;
    Image tex(1, 1);
    if (!s.glowTexture || !s.glowTexture(mat.texture, tex)) return false;
    // Box-filtered down to at most 256 texels a side (the sizes stay powers of two).
    int f = 1;
    while (tex.W() / f > 256 || tex.H() / f > 256) f *= 2;
    // A 1024 x 512 texture has f = 4 and becomes 256 x 128. A very thin one could round down to 0,
    // hence the minimum of 1; the reads below are clamped to the texture for the same case.
    img.width = std::max(1, tex.W() / f);
    img.height = std::max(1, tex.H() / f);
    img.argb.assign(size_t(img.width) * img.height, 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float r = 0, g = 0, b = 0;
            for (int j = 0; j < f; ++j)
                for (int i = 0; i < f; ++i) {
                    Rgb c = tex.Get(std::min(tex.W() - 1, x * f + i), std::min(tex.H() - 1, y * f + j));
                    r += c.r; g += c.g; b += c.b;
                }
            // Averages the f * f samples and scales to bytes in one step. There is no clamp, so
            // this relies on channels between 0 and 1.
            float n = 255.0f / (f * f);
            img.argb[size_t(y) * img.width + x] = 0xD8000000u | (uint32_t(r * n + 0.5f) << 16) |
                                                  (uint32_t(g * n + 0.5f) << 8) | uint32_t(b * n + 0.5f);
        }
    for (Vertex& v : tv) {
        v.lu = v.u;
        v.lv = v.v;
    }
    return true;
}

}  // namespace

std::vector<LightmapImage> BakeLightmaps(Mesh& target, const std::vector<const Mesh*>& occluders,
                                         const std::vector<Lamp>& lamps, const BakeSettings& s) {
    std::vector<Tri> tris;
    for (const Mesh* m : occluders)
        for (size_t mi = 0; mi < m->tris.size(); ++mi) {
            // Materials that cast no shadow, such as overlays, stay out of the tree and block
            // neither lamp nor occlusion rays.
            if (!m->materials[mi].castsShadow) continue;
            const auto& t = m->tris[mi];
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                Tri r;
                r.a = t[i].p;
                r.e1 = t[i + 1].p - t[i].p;
                r.e2 = t[i + 2].p - t[i].p;
                r.lo = Min3(Min3(t[i].p, t[i + 1].p), t[i + 2].p);
                r.hi = Max3(Max3(t[i].p, t[i + 1].p), t[i + 2].p);
                r.c = (t[i].p + t[i + 1].p + t[i + 2].p) * (1.0f / 3);
                tris.push_back(r);
            }
        }
    Bvh bvh(std::move(tris));
    Baker baker{bvh, lamps, s, {}};
    baker.MakeDirs();

    // Parallel to target.materials; skipped materials keep their empty image.
    std::vector<LightmapImage> out(target.materials.size());
    for (size_t mi = 0; mi < target.materials.size(); ++mi) {
        auto& tv = target.tris[mi];
        const MeshMaterial& mat = target.materials[mi];
        if (tv.empty() || !mat.lightmapped) continue;
        LightmapImage& img = out[mi];
        if (mat.emissive && GlowFromTexture(mat, tv, s, img)) continue;
        if (mat.emissive) {
            // Glowing surfaces: a small uniform map that lifts them to near full brightness.
            img.width = img.height = 2;
            img.argb.assign(4, 0xD0FFF8E8u);
            for (auto& v : tv) { v.lu = 0.5f; v.lv = 0.5f; }
            continue;
        }
        // Charts: consecutive triangles with the same face id.
        std::vector<Chart> charts;
        // One id per triangle, in step with tv. Only neighbours in the list are joined, so the
        // triangles of a face must be emitted one after another, as Mesh::Quad does.
        const auto& fid = target.faces[mi];
        for (size_t t = 0; t < fid.size();) {
            size_t e = t + 1;
            while (e < fid.size() && fid[e] == fid[t]) ++e;
            Chart c;
            c.mat = int(mi);
            c.firstTri = int(t);
            c.triCount = int(e - t);
            const Vertex* v = &tv[t * 3];
            // Stored corners are v0, v2, v1 in right-hand order around the outward normal.
            c.normal = Normalize(Cross(v[2].p - v[0].p, v[1].p - v[0].p));
            c.e1 = Normalize(v[1].p - v[0].p);
            c.e2 = Cross(c.normal, c.e1);
            c.origin = v[0].p;
            float s0 = 1e30f, s1 = -1e30f, t0 = 1e30f, t1 = -1e30f;
            for (size_t k = t * 3; k < e * 3; ++k) {
                Vec3 d = tv[k].p - c.origin;
                float ss = Dot(d, c.e1), tt = Dot(d, c.e2);
                s0 = std::min(s0, ss); s1 = std::max(s1, ss);
                t0 = std::min(t0, tt); t1 = std::max(t1, tt);
            }
            c.smin = s0; c.tmin = t0;
            // At least one unit, since the extents are divisors further down.
            c.sext = std::max(1.0f, s1 - s0);
            c.text = std::max(1.0f, t1 - t0);
            charts.push_back(c);
            t = e;
        }
        // Pack the charts into rows; grow the texel size until they fit 1024 x 1024.
        float texel = s.texel;
        int W = 0, H = 0;
        for (int attempt = 0; attempt < 12; ++attempt) {
            double area = 0;
            for (Chart& c : charts) {
                // The extra texel puts a sample on both edges: 1200 units at texel 120 give 10 + 1
                // = 11. A face that exceeds maxChart keeps its full extent and gets wider spaced
                // samples.
                c.w = std::clamp(int(std::ceil(c.sext / texel)) + 1, 2, s.maxChart);
                c.h = std::clamp(int(std::ceil(c.text / texel)) + 1, 2, s.maxChart);
                // The added 1 is an empty column and row that separates neighbouring charts.
                area += double(c.w + 1) * (c.h + 1);
            }
            // Smallest power of two whose square holds the area plus a quarter for packing waste.
            W = 32;
            while (W < 1024 && double(W) * W < area * 1.25) W *= 2;
            std::vector<int> order(charts.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
            // Tallest first, so the first chart of a row sets its height and later ones waste
            // little. The stable sort keeps the layout repeatable for equal heights.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return charts[a].h > charts[b].h; });
            int x = 0, y = 0, rowH = 0;
            bool ok = true;
            for (int i : order) {
                Chart& c = charts[i];
                if (c.w + 1 > W) { ok = false; break; }
                if (x + c.w + 1 > W) { x = 0; y += rowH; rowH = 0; }
                c.x = x; c.y = y;
                x += c.w + 1;
                rowH = std::max(rowH, c.h + 1);
            }
            H = y + rowH;
            int H2 = 1;
            while (H2 < H) H2 *= 2;
            H = H2;
            if (ok && H <= 1024) break;
            // Coarser texels shrink the charts before the next try: 120, 156, 202.8 and so on.
            texel *= 1.3f;
        }
        img.width = W;
        img.height = H;
        img.argb.assign(size_t(W) * H, 0x00000000u);
        // Lightmap coordinates: the face's edges land on the centres of its border texels.
        for (const Chart& c : charts)
            for (int k = c.firstTri * 3; k < (c.firstTri + c.triCount) * 3; ++k) {
                Vec3 d = tv[k].p - c.origin;
                float fs = (Dot(d, c.e1) - c.smin) / c.sext, ft = (Dot(d, c.e2) - c.tmin) / c.text;
                // With x = 0, w = 11 and W = 64 the edges fall on 0.5/64 and 10.5/64. Bilinear
                // filtering at an edge therefore doesn't blend in the empty gap texels.
                tv[k].lu = (c.x + 0.5f + fs * (c.w - 1)) / W;
                tv[k].lv = (c.y + 0.5f + ft * (c.h - 1)) / H;
            }
        // Light every texel, charts shared out over the machine's threads.
        std::atomic<size_t> next{0};
        // Charts occupy separate rectangles, so the threads write to the same image without a
        // lock.
        auto work = [&]() {
            for (size_t ci; (ci = next++) < charts.size();) {
                const Chart& c = charts[ci];
                std::vector<float> fac(size_t(c.w) * c.h);
                std::vector<Rgb> tints(fac.size());
                for (int j = 0; j < c.h; ++j)
                    for (int i = 0; i < c.w; ++i) {
                        // Inverse of the coordinate mapping above: texel 0 lies on the near edge,
                        // texel w - 1 on the far one.
                        float ss = c.smin + c.sext * i / (c.w - 1), tt = c.tmin + c.text * j / (c.h - 1);
                        Vec3 p = c.origin + c.e1 * ss + c.e2 * tt;
                        // Interpolated normal of the closest triangle of the face, point clamped onto it.
                        Vec3 n = c.normal, best = p;
                        float bestD = 1e30f;
                        for (int t = c.firstTri; t < c.firstTri + c.triCount; ++t) {
                            const Vertex* v = &tv[t * 3];
                            Vec3 e1 = v[1].p - v[0].p, e2 = v[2].p - v[0].p, q = p - v[0].p;
                            float d11 = Dot(e1, e1), d12 = Dot(e1, e2), d22 = Dot(e2, e2);
                            float q1 = Dot(q, e1), q2 = Dot(q, e2), den = d11 * d22 - d12 * d12;
                            // A triangle without area has no barycentric solution. If all are like
                            // that, the chart normal and the unmoved point are used.
                            if (std::fabs(den) < 1e-9f) continue;
                            float b1 = (d22 * q1 - d12 * q2) / den, b2 = (d11 * q2 - d12 * q1) / den;
                            // Keeps the point on the triangle. Texels of the rectangle that the
                            // face doesn't cover are thus lit as a point on the face, not in
                            // mid-air or inside a wall, and blend cleanly into the border.
                            b1 = std::clamp(b1, 0.0f, 1.0f);
                            b2 = std::clamp(b2, 0.0f, 1.0f - b1);
                            Vec3 cp = v[0].p + e1 * b1 + e2 * b2;
                            float dd = Dot(cp - p, cp - p);
                            if (dd < bestD) {
                                bestD = dd;
                                best = cp;
                                n = Normalize(v[0].n * (1 - b1 - b2) + v[1].n * b1 + v[2].n * b2);
                            }
                        }
                        Rgb tint;
                        // The image is at most 1024 high when packing succeeds, so a step of 4096
                        // gives each material its own hash rows.
                        fac[size_t(j) * c.w + i] = baker.Light(best, n, c.x + i, c.y + j + int(mi) * 4096, tint);
                        tints[size_t(j) * c.w + i] = tint;
                    }
                // A light 3 x 3 blur inside the chart takes the grain out of the occlusion rays.
                for (int j = 0; j < c.h; ++j)
                    for (int i = 0; i < c.w; ++i) {
                        // Weights are 1 2 1, 2 4 2, 1 2 1, with a sum of 16 inside and 9 in a
                        // corner. Dividing by the weights actually used keeps the borders from
                        // darkening. It reads fac, which must be complete first.
                        float sum = 0, wsum = 0;
                        for (int dj = -1; dj <= 1; ++dj)
                            for (int di = -1; di <= 1; ++di) {
                                int x = i + di, y = j + dj;
                                if (x < 0 || y < 0 || x >= c.w || y >= c.h) continue;
                                float wgt = (di == 0 ? 2.0f : 1.0f) * (dj == 0 ? 2.0f : 1.0f);
                                sum += fac[size_t(y) * c.w + x] * wgt;
                                wsum += wgt;
                            }
                        img.argb[size_t(c.y + j) * W + c.x + i] = Encode(sum / wsum, tints[size_t(j) * c.w + i], mat.veil);
                    }
            }
        };
        // hardware_concurrency may return 0, so at least one thread is forced.
        unsigned nt = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
        std::vector<std::thread> pool;
        for (unsigned i = 0; i < nt; ++i) pool.emplace_back(work);
        for (auto& th : pool) th.join();
    }
    return out;
}
