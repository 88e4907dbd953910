/*
 * Supplies repeatable noise, distances to lines, and the assembly of triangle meshes. The noise
 * comes in layers: lattice hashes one grid point, valueNoise blends four of them, and fbm sums
 * valueNoise at rising frequencies. On the mesh side, box and cylinder work out corners and pass
 * them to quad, which goes through vertex and tri, so the vertex arrays stay equally long and the
 * index lists point into them. A filled builder becomes an engine mesh in toMesh, either whole or
 * after splitIntoTiles has divided it.
 */
#include "Geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace worldgen {

namespace {
// Unsigned arithmetic wraps on overflow, so negative coordinates hash as well as positive ones.
// The top 24 bits fit a float exactly: 0 gives −1, 2^23 gives 0, and the largest value stays just
// below 1.
float lattice(uint64_t seed, int64_t x, int64_t y) {
    uint64_t h = seed ^ (static_cast<uint64_t>(x) * 0x9E3779B185EBCA87ull) ^
                 (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}
}  // namespace

float valueNoise(uint64_t seed, float x, float y) {
    // floor, not a plain cast, keeps cells even below zero: x = −0.25 lies in cell −1 at tx =
    // 0.75, where a cast would put it in cell 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
    float tx = x - fx, ty = y - fy;
    // The fade has zero slope at 0 and 1, so neighbouring cells meet without a crease.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = lattice(seed, ix, iy), b = lattice(seed, ix + 1, iy);
    const float c = lattice(seed, ix, iy + 1), d = lattice(seed, ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Dividing by the summed amplitudes keeps the result in −1…1: three octaves add up to 1 + 0.5 +
// 0.25 = 1.75. It needs at least one octave, or that sum is zero. The factor 2.03 keeps the
// octaves' lattice lines from falling on top of each other.
float fbm(uint64_t seed, float x, float y, int octaves) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(seed + static_cast<uint64_t>(i) * 1013, x, y);
        norm += amp;
        amp *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / norm;
}

float segmentDistance(const Vector2& p, const Vector2& a, const Vector2& b, float* along) {
    const Vector2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // A segment of zero length counts as its point a. The clamp makes the ends count too: from
    // (0,0) to (10,0), the point (12,0) gives t = 1.2, cut to 1, and distance 2.
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    if (along) *along = t;
    const Vector2 q{a.x + ab.x * t, a.y + ab.y * t};
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
}

// A line with fewer than two points has no segment and returns 1e30, which reads as very far away.
float polylineDistance(const Vector2& p, const std::vector<Vector2>& line) {
    float best = 1e30f;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, segmentDistance(p, line[i], line[i + 1]));
    return best;
}

// Positive yaw turns +z towards +x: (0,0,1) at 90 degrees becomes (1,0,0).
Vector3 rotateY(const Vector3& v, float yawDegrees) {
    const float r = yawDegrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

uint32_t MeshBuilder::vertex(const Vector3& p, const Vector3& n, const Vector2& t, const Color& c) {
    pos.push_back(p);
    nrm.push_back(n);
    uv.push_back(t);
    col.push_back(c);
    // One tinted vertex switches colours on for the whole mesh; white ones are stored as well, so
    // col keeps the same indices as pos.
    if (!(c == Color::white())) useColors = true;
    return static_cast<uint32_t>(pos.size() - 1);
}

// The four vertices are not shared with other quads, which keeps edges hard. The normal comes from
// a, b and c alone, so d has to lie in their plane; v runs from a to b and u from b to c.
void MeshBuilder::quad(int material, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       float u, float v, const Color& color) {
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    const uint32_t i = vertex(a, n, {0, 0}, color), j = vertex(b, n, {0, v}, color),
                   k = vertex(c, n, {u, v}, color), l = vertex(d, n, {u, 0}, color);
    tri(material, i, j, k);
    tri(material, i, k, l);
}

void MeshBuilder::box(int material, const Vector3& center, const Vector3& size, float yaw, float tile,
                      int roofMaterial, const Color& color) {
    const Vector3 h = size * 0.5f;
    // Takes corner signs of ±1, scales them by the half size and turns them about the centre.
    auto P = [&](float x, float y, float z) { return center + rotateY({x * h.x, y * h.y, z * h.z}, yaw); };
    const float sx = size.x / tile, sy = size.y / tile, sz = size.z / tile;
    // Each face clockwise seen from outside (left-handed world: x right, y up, z forward).
    quad(material, P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1), sx, sy, color);  // -z
    quad(material, P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), P(-1, -1, 1), sx, sy, color);      // +z
    quad(material, P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), P(-1, -1, -1), sz, sy, color);  // -x
    quad(material, P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), sz, sy, color);      // +x
    // The top is the last face; no underside is built. A negative roofMaterial means the walls'
    // material.
    quad(roofMaterial >= 0 ? roofMaterial : material, P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), sx,
         sz,
         color);  // top
}

void MeshBuilder::cylinder(int material, const Vector3& base, float radius, float height, int sides,
                           float tile, const Color& color) {
    const float circumference = 2 * 3.14159265f * radius;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * 3.14159265f * i / sides, a1 = 2 * 3.14159265f * (i + 1) / sides;
        const Vector3 p0 = base + Vector3{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        const Vector3 p1 = base + Vector3{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        const Vector3 up{0, height, 0};
        // Every side is a flat quad whose u starts again at 0, so the texture is continuous across
        // sides only when a side's share of the circumference is a whole number of tiles.
        quad(material, p0, p0 + up, p1 + up, p1, circumference / sides / tile, height / tile, color);
        const Vector3 top = base + up;
        const Vector3 n{0, 1, 0};
        uint32_t c = vertex(top, n, {0.5f, 0.5f}, color), a = vertex(p0 + up, n, {0, 0}, color),
                 b = vertex(p1 + up, n, {1, 0}, color);
        // The order centre, b, a makes the cap face upwards, as the angle grows from +x towards
        // +z.
        tri(material, c, b, a);
    }
}

engine::Mesh MeshBuilder::toMesh() const {
    engine::Mesh m;
    m.setIndexFormat(engine::IndexFormat::UInt32);
    m.setVertices(pos);
    m.setNormals(nrm);
    m.setUV(uv);
    if (useColors) m.setColors(col);
    // Empty lists are passed on too, so the submesh number stays equal to the material slot.
    for (size_t i = 0; i < lists.size(); ++i) m.setTriangles(lists[i], static_cast<int>(i), false);
    // The format is narrowed only once the vertex count is known to fit.
    if (pos.size() <= engine::Mesh::kMaxUInt16Vertices) m.setIndexFormat(engine::IndexFormat::UInt16);
    m.recalculateBounds();
    return m;
}

std::vector<MeshBuilder> MeshBuilder::splitIntoTiles(float tile) const {
    // The key is (z, x), and the map's sorting by it gives the promised order of squares.
    std::map<std::pair<int, int>, MeshBuilder> tiles;
    std::map<std::pair<int, int>, std::vector<uint32_t>> remap;
    for (size_t m = 0; m < lists.size(); ++m) {
        const std::vector<uint32_t>& list = lists[m];
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            const Vector3 c = (pos[list[i]] + pos[list[i + 1]] + pos[list[i + 2]]) * (1.0f / 3);
            // floor sends a centre at −1 to square −1, not to square 0 with the positive side.
            const std::pair<int, int> key{static_cast<int>(std::floor(c.z / tile)),
                                          static_cast<int>(std::floor(c.x / tile))};
            auto [it, made] = tiles.try_emplace(key, static_cast<int>(lists.size()));
            MeshBuilder& t = it->second;
            std::vector<uint32_t>& to = remap[key];
            if (made) {
                t.useColors = useColors;
                // Maps old vertex indices to this square's own; UINT32_MAX marks one not copied
                // yet. Vertices are thus shared within a square and duplicated between squares.
                to.assign(pos.size(), UINT32_MAX);
            }
            uint32_t corner[3];
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = list[i + static_cast<size_t>(k)];
                if (to[v] == UINT32_MAX) {
                    to[v] = static_cast<uint32_t>(t.pos.size());
                    t.pos.push_back(pos[v]);
                    t.nrm.push_back(nrm[v]);
                    t.uv.push_back(uv[v]);
                    // A builder filled without vertex() may have no colours at all, hence the
                    // check.
                    if (!col.empty()) t.col.push_back(col[v]);
                }
                corner[k] = to[v];
            }
            t.tri(static_cast<int>(m), corner[0], corner[1], corner[2]);
        }
    }
    std::vector<MeshBuilder> out;
    for (auto& [key, t] : tiles) out.push_back(std::move(t));
    return out;
}

}  // namespace worldgen
