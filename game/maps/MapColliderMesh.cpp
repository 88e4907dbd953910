/*
 * Welds equal positions through an open-addressing hash table, then rewrites the triangles of all
 * submeshes onto the welded list. The welded array maps each original vertex to its new index and
 * links the two passes.
 */
#include "game/maps/MapColliderMesh.h"

#include <bit>

namespace game {

namespace {

// Equal floats must give equal bits, or two equal positions would start probing at different slots
// and might never be welded.
std::uint32_t bitsOf(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 are the same place
    return std::bit_cast<std::uint32_t>(f);
}

std::uint32_t hashPosition(const engine::Vector3& p) {
    std::uint32_t h = bitsOf(p.x) * 0x9E3779B1u;
    h ^= bitsOf(p.y) * 0x85EBCA77u + (h << 6) + (h >> 2);
    h ^= bitsOf(p.z) * 0xC2B2AE3Du + (h << 6) + (h >> 2);
    return h ^ (h >> 15);
}

}  // namespace

MapColliderMesh buildColliderMesh(const engine::ObjPart& part) {
    MapColliderMesh mesh;
    const std::size_t n = part.positions.size();
    std::vector<std::uint32_t> welded(n);
    // A power of two lets the mask replace a modulo, and at least twice the vertex count keeps
    // half the slots free, so probing always ends. For 20 vertices it grows 16, 32, 64.
    std::size_t capacity = 16;
    while (capacity < n * 2) capacity *= 2;
    constexpr std::uint32_t kEmpty = 0xffffffffu;
    std::vector<std::uint32_t> slots(capacity, kEmpty);
    const std::uint32_t mask = static_cast<std::uint32_t>(capacity - 1);
    mesh.positions.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vector3& p = part.positions[i];
        std::uint32_t h = hashPosition(p) & mask;
        for (;;) {
            std::uint32_t slot = slots[h];
            if (slot == kEmpty) {
                slots[h] = static_cast<std::uint32_t>(mesh.positions.size());
                welded[i] = slots[h];
                mesh.positions.push_back(p);
                break;
            }
            // Different positions can land on the same slot, so the position decides, not the
            // hash; on a mismatch the next slot is tried, wrapping at the end.
            if (mesh.positions[slot] == p) {
                welded[i] = slot;
                break;
            }
            h = (h + 1) & mask;
        }
    }
    mesh.indices.reserve(part.triangleCount() * 3);
    for (const engine::ObjSubmesh& s : part.submeshes) {
        // An incomplete last triangle is dropped: seven indices give two triangles.
        for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3) {
            std::uint32_t a = welded[s.indices[t]], b = welded[s.indices[t + 1]],
                          c = welded[s.indices[t + 2]];
            if (a == b || b == c || a == c) continue;  // collapsed by the weld: no surface left
            mesh.indices.insert(mesh.indices.end(), {a, b, c});
        }
    }
    return mesh;
}

}  // namespace game
