/*
 * Stores geometry as vertex attributes plus one index list per submesh, and refuses changes that
 * would make them disagree. Each attribute array is either empty or as long as the vertex array,
 * and each index refers to an existing vertex. The setters check before they write, so a failed
 * call leaves the mesh as it was. Vertices therefore go in first, then attributes and triangles.
 * Successful changes are marked with touch().
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace engine {

namespace {
std::atomic<uint64_t> nextMeshId{1};

template <typename T>
void resizeIfUsed(std::vector<T>& v, size_t n) {
    // An empty array means the attribute is absent; resizing it would make the mesh appear to have
    // data that was never supplied.
    if (!v.empty()) v.resize(n);
}
}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

// A copy is a separate mesh with its own id, so its members are listed by hand; a new member must
// be added here and in the assignment.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices_(o.vertices_),
      normals_(o.normals_),
      uv_(o.uv_),
      colors_(o.colors_),
      submeshes_(o.submeshes_),
      indexFormat_(o.indexFormat_),
      dynamic_(o.dynamic_),
      bounds_(o.bounds_),
      id_(nextMeshId++) {}

// Keeps this mesh's id and uses touch() to mark the new contents.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this != &o) {
        name = o.name;
        vertices_ = o.vertices_;
        normals_ = o.normals_;
        uv_ = o.uv_;
        colors_ = o.colors_;
        submeshes_ = o.submeshes_;
        indexFormat_ = o.indexFormat_;
        dynamic_ = o.dynamic_;
        bounds_ = o.bounds_;
        touch();
    }
    return *this;
}

RenderResult Mesh::setVertices(const std::vector<Vector3>& v) {
    // 65536 vertices use indices 0 to 65535, the full 16-bit range.
    if (indexFormat_ == IndexFormat::UInt16 && v.size() > kMaxUInt16Vertices) {
        return renderFailure("Mesh '" + name + "': " + std::to_string(v.size()) +
                             " vertices do not fit 16-bit indices (at most 65536); switch the mesh to 32-bit "
                             "indices first");
    }
    uint32_t highest = 0;
    // Tells a mesh without triangles from one whose highest index is 0; without it, an unindexed
    // mesh could not be set to zero vertices.
    bool any = false;
    for (const auto& sm : submeshes_) {
        for (uint32_t i : sm) {
            highest = std::max(highest, i);
            any = true;
        }
    }
    // If the triangles use index 100, at least 101 vertices must remain.
    if (any && highest >= v.size()) {
        return renderFailure("Mesh '" + name + "': " + std::to_string(v.size()) +
                             " vertices are fewer than the triangles use (index " + std::to_string(highest) +
                             "); set the triangles first or clear the mesh");
    }
    vertices_ = v;
    // Existing attributes follow the new count and keep their values by position. Normals and
    // bounds are not recomputed, so a caller that moves vertices has to ask for that.
    resizeIfUsed(normals_, v.size());
    resizeIfUsed(uv_, v.size());
    resizeIfUsed(colors_, v.size());
    touch();
    return {};
}

namespace {
// Shared by the three attribute setters. An empty source is accepted for any vertex count and
// removes the attribute.
template <typename T>
RenderResult setAttribute(std::vector<T>& dst, const std::vector<T>& src, size_t vertexCount,
                          const std::string& mesh, const char* what) {
    if (!src.empty() && src.size() != vertexCount) {
        return renderFailure("Mesh '" + mesh + "': " + what + " has " + std::to_string(src.size()) +
                             " entries but the mesh has " + std::to_string(vertexCount) + " vertices");
    }
    dst = src;
    return {};
}
}  // namespace

RenderResult Mesh::setNormals(const std::vector<Vector3>& n) {
    auto r = setAttribute(normals_, n, vertices_.size(), name, "normals");
    // A refused array changes nothing, so the mesh is marked only on success.
    if (r) touch();
    return r;
}
RenderResult Mesh::setUV(const std::vector<Vector2>& uv) {
    auto r = setAttribute(uv_, uv, vertices_.size(), name, "uv");
    if (r) touch();
    return r;
}
RenderResult Mesh::setColors(const std::vector<Color>& c) {
    auto r = setAttribute(colors_, c, vertices_.size(), name, "colors");
    if (r) touch();
    return r;
}

// Negative counts become 0. Shrinking drops the last lists with their triangles, and growing adds
// empty ones.
void Mesh::setSubMeshCount(int count) {
    submeshes_.resize(static_cast<size_t>(std::max(count, 0)));
    touch();
}

// Tests a list against the current vertices without storing it. An empty list passes, which is how
// a submesh can be emptied.
RenderResult Mesh::checkIndices(const uint32_t* data, size_t count, int submesh) const {
    if (submesh < 0)
        return renderFailure("Mesh '" + name + "': submesh index " + std::to_string(submesh) +
                             " is negative");
    if (count % 3 != 0) {
        return renderFailure("Mesh '" + name + "': triangle list of submesh " + std::to_string(submesh) +
                             " has " + std::to_string(count) + " indices, not a multiple of 3");
    }
    for (size_t i = 0; i < count; ++i) {
        if (data[i] >= vertices_.size()) {
            return renderFailure("Mesh '" + name + "': triangle index " + std::to_string(data[i]) +
                                 " at position " + std::to_string(i) + " of submesh " +
                                 std::to_string(submesh) + " is out of range (" +
                                 std::to_string(vertices_.size()) + " vertices)");
        }
    }
    return {};
}

RenderResult Mesh::setTriangles(const std::vector<int>& indices, int submesh, bool calculateBounds) {
    std::vector<uint32_t> u(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        // Caught before the cast, since -1 would turn into 4294967295 and be reported under that
        // number.
        if (indices[i] < 0) {
            return renderFailure("Mesh '" + name + "': triangle index " + std::to_string(indices[i]) +
                                 " at position " + std::to_string(i) + " is negative");
        }
        u[i] = static_cast<uint32_t>(indices[i]);
    }
    return setTriangles(u, submesh, calculateBounds);
}

RenderResult Mesh::setTriangles(const std::vector<uint32_t>& indices, int submesh, bool calculateBounds) {
    if (auto r = checkIndices(indices.data(), indices.size(), submesh); !r) return r;
    // Gaps are filled with empty submeshes: setting submesh 3 on a mesh with one also creates 1
    // and 2.
    if (static_cast<size_t>(submesh) >= submeshes_.size())
        submeshes_.resize(static_cast<size_t>(submesh) + 1);
    submeshes_[static_cast<size_t>(submesh)] = indices;
    // The bounds cover all vertices, not just those of this submesh.
    if (calculateBounds) recalculateBounds();
    touch();
    return {};
}

const std::vector<uint32_t>& Mesh::triangles(int submesh) const {
    // One lasting empty list lets a bad submesh number return a valid reference. References to
    // real lists become invalid when the submesh array is resized.
    static const std::vector<uint32_t> empty;
    if (submesh < 0 || static_cast<size_t>(submesh) >= submeshes_.size()) return empty;
    return submeshes_[static_cast<size_t>(submesh)];
}

void Mesh::getTriangles(std::vector<int>& out, int submesh) const {
    const auto& t = triangles(submesh);
    out.resize(t.size());
    for (size_t i = 0; i < t.size(); ++i) out[i] = static_cast<int>(t[i]);
}

size_t Mesh::indexCount() const {
    size_t n = 0;
    for (const auto& sm : submeshes_) n += sm.size();
    return n;
}

RenderResult Mesh::setIndexFormat(IndexFormat format) {
    // Checking the vertex count is enough, because every stored index is below it.
    if (format == IndexFormat::UInt16 && vertices_.size() > kMaxUInt16Vertices) {
        return renderFailure("Mesh '" + name + "': cannot use 16-bit indices with " +
                             std::to_string(vertices_.size()) + " vertices (at most 65536)");
    }
    indexFormat_ = format;
    touch();
    return {};
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starting from opposite infinities lets the first vertex set both corners. No vertices would
    // leave them infinite, hence the early return above. Unlike the setters, this method does not
    // call touch() itself.
    Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const auto& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    for (const auto& sm : submeshes_) {
        for (size_t i = 0; i + 2 < sm.size(); i += 3) {
            const Vector3& a = vertices_[sm[i]];
            const Vector3& b = vertices_[sm[i + 1]];
            const Vector3& c = vertices_[sm[i + 2]];
            // Clockwise front faces: (b - a) × (c - a) points out of the front.
            Vector3 face = Vector3::Cross(b - a, c - a);
            n[sm[i]] += face;
            n[sm[i + 1]] += face;
            n[sm[i + 2]] += face;
        }
    }
    for (auto& v : n) {
        Vector3 u = v.normalized();
        // A vertex with no triangles, or whose faces cancel out, has no direction and gets up
        // instead of a zero normal.
        v = u.sqrMagnitude() > 0 ? u : Vector3::up();
    }
    normals_ = std::move(n);
    touch();
}

// The lists are emptied together with the vertices, so no index is left dangling. The number of
// submeshes and the index format stay.
void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    for (auto& sm : submeshes_) sm.clear();
    bounds_ = {};
    touch();
}

}  // namespace engine
