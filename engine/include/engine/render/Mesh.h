// Triangle meshes: vertex attributes, one index list per submesh (one material each), 16- or 32-bit
// indices and bounds. Dynamic meshes (skid marks, dents) are rewritten every frame; every change bumps
// `version()` so the renderer re-uploads only what changed.
//
// Winding: a triangle is front-facing when its corners run clockwise as seen by the viewer (the
// world is left-handed: x right, y up, z forward).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/RenderResult.h"

namespace engine {

enum class IndexFormat { UInt16, UInt32 };

class Mesh {
  public:
    static constexpr uint32_t kMaxUInt16Vertices = 65536;

    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    // Attribute arrays are either empty or exactly as long as `vertices`. Setting the vertices to a
    // different count resizes the other non-empty arrays (new entries zero); setting an attribute of
    // another length is refused.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    RenderResult setVertices(const std::vector<Vector3>& v);
    RenderResult setNormals(const std::vector<Vector3>& n);
    RenderResult setUV(const std::vector<Vector2>& uv);
    RenderResult setColors(const std::vector<Color>& c);
    // Copies into a caller's reusable list (no allocation once it is large enough).
    void getVertices(std::vector<Vector3>& out) const { out.assign(vertices_.begin(), vertices_.end()); }
    void getNormals(std::vector<Vector3>& out) const { out.assign(normals_.begin(), normals_.end()); }
    void getUVs(std::vector<Vector2>& out) const { out.assign(uv_.begin(), uv_.end()); }
    void getColors(std::vector<Color>& out) const { out.assign(colors_.begin(), colors_.end()); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // Grows with empty submeshes or drops the last ones.
    void setSubMeshCount(int count);
    // Indices in threes; every index must name an existing vertex and, for 16-bit meshes, be below
    // 65536. The submesh list grows to hold `submesh`.
    RenderResult setTriangles(const std::vector<int>& indices, int submesh = 0, bool calculateBounds = true);
    RenderResult setTriangles(const std::vector<uint32_t>& indices, int submesh = 0,
                              bool calculateBounds = true);
    const std::vector<uint32_t>& triangles(int submesh = 0) const;
    void getTriangles(std::vector<int>& out, int submesh = 0) const;
    // Total index count of all submeshes.
    size_t indexCount() const;

    IndexFormat indexFormat() const { return indexFormat_; }
    // 16-bit is refused while the mesh has more vertices than it can address.
    RenderResult setIndexFormat(IndexFormat format);

    // Marks the mesh as rewritten often; the renderer keeps it in a streaming buffer.
    void markDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }
    void recalculateBounds();
    // Smooth normals from the triangles of all submeshes, weighted by face area.
    void recalculateNormals();
    void clear();

    // Unique for the life of the process, so a new mesh never inherits an old mesh's GPU buffers.
    uint64_t id() const { return id_; }
    // Bumped by every change of attributes, indices or format.
    uint64_t version() const { return version_; }

  private:
    RenderResult checkIndices(const uint32_t* data, size_t count, int submesh) const;
    void touch() { ++version_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> submeshes_;
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    bool dynamic_ = false;
    Bounds bounds_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
