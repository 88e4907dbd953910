/*
 * Generates the built-in shapes as meshes with normals and texture coordinates. Each shape
 * function feeds vertices and triangles to a Builder, directly or through the grid, ring and disc
 * helpers, and the Builder then turns them into a Mesh. Winding is settled per triangle from the
 * vertex normals, so the shapes need correct normals but no particular corner order. create()
 * picks a shape by type, and shared() keeps one read-only copy of each for all users.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

// Collects the geometry of one shape. v, n and uv grow together in add(), so one index addresses
// all three, and tri() may only be given indices that add() has already returned.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;

    uint32_t add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Adds the triangle wound so that its front faces along the vertex normals.
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        Vector3 avg = n[a] + n[b] + n[c];
        // Swapping two corners reverses the winding. With a normal of (0, 1, 0), corners at the
        // origin, +x and +z give a cross product of (0, -1, 0), so b and c change places.
        if (Vector3::Dot(face, avg) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // The corners must go round the outline in order, as the quad is split along the a to c
    // diagonal.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    Mesh build(const char* name) {
        Mesh m;
        m.name = name;
        // Indices are widened before the data goes in, so a large shape is not held to the 16-bit
        // vertex limit.
        if (v.size() > Mesh::kMaxUInt16Vertices) (void)m.setIndexFormat(IndexFormat::UInt32);
        (void)m.setVertices(v);
        (void)m.setNormals(n);
        (void)m.setUV(uv);
        (void)m.setTriangles(idx, 0, true);
        return m;
    }
};

// A grid over a rectangle: origin + s·du + t·dv for s, t in 0…1.
void grid(Builder& b, const Vector3& origin, const Vector3& du, const Vector3& dv, const Vector3& normal,
          int nu, int nv) {
    // Starting from the current count lets several grids share one Builder, as the six cube faces
    // do.
    uint32_t base = static_cast<uint32_t>(b.v.size());
    for (int j = 0; j <= nv; ++j) {
        for (int i = 0; i <= nu; ++i) {
            float s = static_cast<float>(i) / nu, t = static_cast<float>(j) / nv;
            b.add(origin + du * s + dv * t, normal, {s, t});
        }
    }
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // A row holds nu + 1 vertices. With nu = 2 and base 0, the first cell of the second
            // row has a = 3 and corners 3, 4, 7, 6.
            uint32_t a = base + j * (nu + 1) + i;
            b.quad(a, a + 1, a + nu + 2, a + nu + 1);
        }
    }
}

// A ring of `segments` + 1 vertices (the seam is doubled for the texture) at height y.
void ring(Builder& b, float y, float radius, const Vector3& normalTilt, float v, int segments,
          bool radialNormals) {
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * Mathf::PI * i / segments;
        Vector3 dir{std::cos(a), 0, std::sin(a)};
        // Without radialNormals, normalTilt itself is the normal of the whole ring.
        Vector3 normal = radialNormals ? (dir + normalTilt).normalized() : normalTilt;
        b.add({dir.x * radius, y, dir.z * radius}, normal, {static_cast<float>(i) / segments, v});
    }
}

void joinRings(Builder& b, uint32_t lower, uint32_t upper, int segments) {
    // Both rings must have been made with this same segment count; the doubled seam vertex closes
    // the last quad without wrapping the index.
    for (int i = 0; i < segments; ++i) b.quad(lower + i, lower + i + 1, upper + i + 1, upper + i);
}

void disc(Builder& b, float y, float radius, const Vector3& normal, int segments) {
    // The cap gets vertices of its own, because its flat normal differs from that of the side it
    // meets.
    uint32_t centre = b.add({0, y, 0}, normal, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * Mathf::PI * i / segments;
        b.add({std::cos(a) * radius, y, std::sin(a) * radius}, normal,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) b.tri(centre, first + i, first + i + 1);
}

}  // namespace

Mesh Primitives::cube(int subdivisions) {
    // Values below 1 give one cell per face; the cap of 64 limits the cube to 6 x 65 x 65 = 25350
    // vertices.
    const int n = std::max(1, std::min(subdivisions, 64));
    Builder b;
    const std::array<Vector3, 6> normals{Vector3::right(), Vector3::left(),    Vector3::up(),
                                         Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const auto& nrm : normals) {
        // Two axes across the face, chosen so u runs left to right as seen from outside.
        Vector3 up = std::fabs(nrm.y) > 0.5f ? Vector3::forward() : Vector3::up();
        Vector3 right = Vector3::Cross(nrm, up);
        // Starts at the corner half an edge from the face centre both ways, which gives a cube of
        // edge 1 around the origin.
        grid(b, nrm * 0.5f - right * 0.5f - up * 0.5f, right, up, nrm, n, n);
    }
    return b.build("Cube");
}

Mesh Primitives::plane(int subdivisions) {
    // 250 cells a side make 251 x 251 = 63001 vertices, still within the range of 16-bit indices.
    subdivisions = std::max(1, std::min(subdivisions, 250));
    Builder b;
    grid(b, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, Vector3::up(), subdivisions, subdivisions);
    return b.build("Plane");
}

Mesh Primitives::sphere(int longitude, int latitude) {
    // Fewer than 3 sides or 2 bands would enclose no volume.
    longitude = std::max(3, longitude);
    latitude = std::max(2, latitude);
    Builder b;
    for (int j = 0; j <= latitude; ++j) {
        float phi = Mathf::PI * j / latitude;  // 0 at the south pole
        float y = -std::cos(phi) * 0.5f, r = std::sin(phi) * 0.5f;
        // Every row, the poles included, has longitude + 1 vertices: the seam is doubled for the
        // texture, and each pole vertex has its own u.
        for (int i = 0; i <= longitude; ++i) {
            float a = 2.0f * Mathf::PI * i / longitude;
            Vector3 p{std::cos(a) * r, y, std::sin(a) * r};
            b.add(p, p.normalized().sqrMagnitude() > 0 ? p.normalized() : Vector3{0, y > 0 ? 1.0f : -1.0f, 0},
                  {static_cast<float>(i) / longitude, static_cast<float>(j) / latitude});
        }
    }
    for (int j = 0; j < latitude; ++j) {
        uint32_t lower = j * (longitude + 1), upper = (j + 1) * (longitude + 1);
        for (int i = 0; i < longitude; ++i) {
            // In the rows at the poles one edge of each cell shrinks to a point, so the triangle
            // on that edge is left out. With longitude 4 and latitude 2, this leaves 8 triangles.
            if (j > 0) b.tri(lower + i, lower + i + 1, upper + i + 1);
            if (j < latitude - 1) b.tri(lower + i, upper + i + 1, upper + i);
        }
    }
    return b.build("Sphere");
}

Mesh Primitives::cylinder(int segments) {
    segments = std::max(3, segments);
    Builder b;
    uint32_t lower = static_cast<uint32_t>(b.v.size());
    // With no tilt the side normals point straight outwards. The cylinder is 2 high with radius
    // 0.5, and its edges stay hard because the discs do not reuse these vertices.
    ring(b, -1.0f, 0.5f, Vector3::zero(), 0.0f, segments, true);
    uint32_t upper = static_cast<uint32_t>(b.v.size());
    ring(b, 1.0f, 0.5f, Vector3::zero(), 1.0f, segments, true);
    joinRings(b, lower, upper, segments);
    disc(b, 1.0f, 0.5f, Vector3::up(), segments);
    disc(b, -1.0f, 0.5f, Vector3::down(), segments);
    return b.build("Cylinder");
}

Mesh Primitives::capsule(int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(2, capRings);
    Builder b;
    // Hemisphere rings from the bottom pole to the top pole, the two halves 1 m apart.
    std::vector<uint32_t> rings;
    // The equator appears twice, once per half. With capRings = 2 there are rings 0 to 5, and
    // rings 2 and 3 both have phi = π/2, at y = -0.5 and 0.5; joining them forms the straight
    // side.
    int total = capRings * 2 + 1;
    for (int j = 0; j <= total; ++j) {
        bool top = j > capRings;
        float phi = Mathf::PI * 0.5f * (top ? (j - 1) : j) / capRings;  // 0 at the bottom pole … π
        float y = -std::cos(phi) * 0.5f + (top ? 0.5f : -0.5f);
        float r = std::sin(phi) * 0.5f;
        rings.push_back(static_cast<uint32_t>(b.v.size()));
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * Mathf::PI * i / segments;
            Vector3 nrm{std::cos(a) * std::sin(phi), -std::cos(phi), std::sin(a) * std::sin(phi)};
            // v follows the height, from 0 at y = -1 to 1 at y = 1, so the texture is not squeezed
            // on the straight part.
            b.add({std::cos(a) * r, y, std::sin(a) * r}, nrm,
                  {static_cast<float>(i) / segments, (y + 1.0f) * 0.5f});
        }
    }
    for (size_t j = 0; j + 1 < rings.size(); ++j) {
        for (int i = 0; i < segments; ++i) {
            uint32_t lo = rings[j] + i, hi = rings[j + 1] + i;
            // As on the sphere, triangles that would collapse at the poles are skipped.
            if (j > 0) b.tri(lo, lo + 1, hi + 1);
            if (j + 2 < rings.size()) b.tri(lo, hi + 1, hi);
        }
    }
    return b.build("Capsule");
}

Mesh Primitives::quad() {
    Builder b;
    grid(b, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, Vector3::back(), 1, 1);
    return b.build("Quad");
}

Mesh Primitives::create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return sphere();
        case PrimitiveType::Capsule:
            return capsule();
        case PrimitiveType::Cylinder:
            return cylinder();
        case PrimitiveType::Cube:
            return cube();
        case PrimitiveType::Plane:
            return plane();
        case PrimitiveType::Quad:
            return quad();
    }
    // Reached only by a value outside the enumeration.
    return cube();
}

std::shared_ptr<const Mesh> Primitives::shared(PrimitiveType type) {
    static std::mutex m;
    static std::array<std::shared_ptr<const Mesh>, 6> cache;
    // Held while the mesh is built as well, so two threads asking for the same type at once get
    // one mesh.
    std::lock_guard lock(m);
    // The type's value is used as the index, so the enumerators must stay within 0 to 5.
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) slot = std::make_shared<const Mesh>(create(type));
    return slot;
}

}  // namespace engine
