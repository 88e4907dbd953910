// Small building blocks of the world generator: a deterministic random source and noise, polyline
// helpers, and a mesh under construction with one index list per material.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace worldgen {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// splitmix64: the same sequence on every machine and compiler.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    float range(float a, float b) { return a + (b - a) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t s_;
};

// Value noise on an integer lattice, smooth between lattice points, in −1…1.
float valueNoise(uint64_t seed, float x, float y);
float fbm(uint64_t seed, float x, float y, int octaves);

struct Segment {
    Vector2 a, b;
};
// Distance from p to the segment, and where along it (0…1) the nearest point is.
float segmentDistance(const Vector2& p, const Vector2& a, const Vector2& b, float* along = nullptr);
float polylineDistance(const Vector2& p, const std::vector<Vector2>& line);

inline float smoothstep(float e0, float e1, float x) {
    float t = std::fmin(1.0f, std::fmax(0.0f, (x - e0) / (e1 - e0)));
    return t * t * (3 - 2 * t);
}

// A mesh being built: positions, normals, uvs and one triangle list per material slot.
struct MeshBuilder {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<std::vector<uint32_t>> lists;
    bool useColors = false;

    explicit MeshBuilder(int materials = 1) : lists(static_cast<size_t>(materials)) {}
    uint32_t vertex(const Vector3& p, const Vector3& n, const Vector2& t, const Color& c = Color::white());
    void tri(int material, uint32_t a, uint32_t b, uint32_t c) {
        lists[static_cast<size_t>(material)].insert(lists[static_cast<size_t>(material)].end(), {a, b, c});
    }
    // A flat quad a-b-c-d, clockwise as seen from the side it faces; uv spans (0,0)…(u,v).
    void quad(int material, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              float u = 1, float v = 1, const Color& color = Color::white());
    // A box centred at `center`, turned `yaw` degrees about y; uv in metres / `tile`.
    void box(int material, const Vector3& center, const Vector3& size, float yaw, float tile = 2.0f,
             int roofMaterial = -1, const Color& color = Color::white());
    // An upright cylinder from `base`, `sides` faces, with a top cap.
    void cylinder(int material, const Vector3& base, float radius, float height, int sides, float tile = 2.0f,
                  const Color& color = Color::white());
    bool empty() const { return pos.empty(); }
    size_t vertexCount() const { return pos.size(); }
    engine::Mesh toMesh() const;
    // The triangles regrouped by the square of side `tile` (x, z) their centre falls in, each square its own
    // builder with the vertices it uses, in order of the squares (z, then x); empty squares give none.
    std::vector<MeshBuilder> splitIntoTiles(float tile) const;
};

Vector3 rotateY(const Vector3& v, float yawDegrees);

}  // namespace worldgen
