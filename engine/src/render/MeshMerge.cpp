/*
 * Joins several meshes into one, moving each part's vertices by its transform and gathering its
 * triangles into the submesh its target names. A first pass finds which optional attributes are in
 * use, a second fills the arrays, and the result is then written to out. An error during that
 * write is returned at once, and out may then be partly filled.
 */
#include "engine/render/MeshMerge.h"

#include <cstdint>

namespace engine {

RenderResult mergeMeshes(const std::vector<MeshPart>& parts, Mesh& out) {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::vector<uint32_t>> lists;
    bool anyNormals = false, anyUv = false, anyColors = false;
    for (const MeshPart& p : parts) {
        if (!p.mesh) continue;
        anyNormals = anyNormals || !p.mesh->normals().empty();
        anyUv = anyUv || !p.mesh->uv().empty();
        anyColors = anyColors || !p.mesh->colors().empty();
    }
    for (const MeshPart& p : parts) {
        if (!p.mesh || p.target < 0) continue;
        const Mesh& m = *p.mesh;
        // Shifts the part's indices past what is already stored: after 24 vertices, its index 3
        // becomes 27.
        const auto base = static_cast<uint32_t>(vertices.size());
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
        const Matrix4x4 normalMatrix = p.transform.inverse().transpose();
        const Vector3 c0{p.transform.m[0][0], p.transform.m[0][1], p.transform.m[0][2]};
        const Vector3 c1{p.transform.m[1][0], p.transform.m[1][1], p.transform.m[1][2]};
        const Vector3 c2{p.transform.m[2][0], p.transform.m[2][1], p.transform.m[2][2]};
        // A negative determinant means the transform mirrors the part: scale (-1, 1, 1) gives -1.
        // Its triangles are then wound the other way, or they would face inwards.
        const bool mirrored = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0;
        for (int i = 0; i < m.vertexCount(); ++i) {
            const auto k = static_cast<size_t>(i);
            vertices.push_back(p.transform.MultiplyPoint3x4(m.vertices()[k]));
            // Parts that lack an attribute others have get a default, so each array in use stays
            // as long as the vertices.
            if (anyNormals)
                normals.push_back(m.normals().empty()
                                      ? Vector3::up()
                                      : normalMatrix.MultiplyVector(m.normals()[k]).normalized());
            if (anyUv) uv.push_back(m.uv().empty() ? Vector2{} : m.uv()[k]);
            if (anyColors) colors.push_back(m.colors().empty() ? Color::white() : m.colors()[k]);
        }
        // If the first target is 2, lists 0 and 1 are created empty and remain empty submeshes
        // unless another part fills them.
        if (lists.size() <= static_cast<size_t>(p.target)) lists.resize(static_cast<size_t>(p.target) + 1);
        auto& list = lists[static_cast<size_t>(p.target)];
        for (int s = 0; s < m.subMeshCount(); ++s) {
            // A negative submesh takes all of the part's submeshes into the one target.
            if (p.submesh >= 0 && s != p.submesh) continue;
            const auto& tris = m.triangles(s);
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                list.push_back(base + tris[t]);
                list.push_back(base + tris[mirrored ? t + 2 : t + 1]);
                list.push_back(base + tris[mirrored ? t + 1 : t + 2]);
            }
        }
    }
    // Cleared only after the parts are read, as out may be one of them.
    out.clear();
    if (vertices.size() >= Mesh::kMaxUInt16Vertices)
        if (RenderResult r = out.setIndexFormat(IndexFormat::UInt32); !r) return r;
    if (RenderResult r = out.setVertices(vertices); !r) return r;
    if (anyNormals)
        if (RenderResult r = out.setNormals(normals); !r) return r;
    if (anyUv)
        if (RenderResult r = out.setUV(uv); !r) return r;
    if (anyColors)
        if (RenderResult r = out.setColors(colors); !r) return r;
    out.setSubMeshCount(static_cast<int>(std::max<size_t>(lists.size(), 1)));
    for (size_t s = 0; s < lists.size(); ++s)
        if (RenderResult r = out.setTriangles(lists[s], static_cast<int>(s), false); !r) return r;
    out.recalculateBounds();
    return RenderResult::success();
}

}  // namespace engine
