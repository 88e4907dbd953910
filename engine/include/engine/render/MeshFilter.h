// The mesh of a scene object: a built-in primitive by name ("Cube", "Plane", "Sphere", "Cylinder",
// "Capsule", "Quad"), a mesh file in the content folder (read once and shared by every filter naming
// it), triangles written inline in the scene data (generated road pieces), or a mesh set by code.
// `sharedMesh` may be shared with other objects; `mesh` gives this object its own copy first, so changing it
// (dents, skid marks) never changes anyone else's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderReflection.h"

namespace engine {

class MeshFilter : public Component {
    RV_COMPONENT(MeshFilter)
  public:
    std::string primitive;  // empty = the mesh file or the inline data below (or none)
    // ".rvm" or ".obj", relative to the content folder; shared, so mesh() copies it before a change.
    std::string meshFile;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty = computed from the triangles
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;  // in threes, clockwise seen from the front
    IndexFormat indexFormat = IndexFormat::UInt16;
    bool dynamic = false;  // rewritten often: kept in a streaming buffer
    // "Cube": quads along each edge of a face. A body panel that dents needs vertices where it is hit.
    int subdivisions = 1;

    // What is drawn; null when the object has no mesh.
    const Mesh* sharedMesh() const;
    std::shared_ptr<const Mesh> sharedMeshPtr() const;
    void setSharedMesh(std::shared_ptr<const Mesh> m);
    // This object's own mesh (copied from the shared one on first use; empty when there was none).
    Mesh* mesh();
    void setMesh(std::shared_ptr<Mesh> m);

    // Builds again from the fields (after changing them by address).
    void Rebuild();
    void onCreate() override;

  private:
    void ensureBuilt() const;
    void build(std::string& error);
    mutable bool built_ = false;
    std::shared_ptr<const Mesh> shared_;
    std::shared_ptr<Mesh> own_;  // same object as shared_ once mesh() was asked for
};

RV_DESCRIBE(MeshFilter) {
    RV_BASE(Component);
    RV_FIELD(primitive);
    RV_FIELD(meshFile);
    RV_FIELD(vertices);
    RV_FIELD(normals);
    RV_FIELD(uv);
    RV_FIELD(colors);
    RV_FIELD(triangles);
    RV_FIELD(indexFormat);
    RV_FIELD(dynamic);
    RV_FIELD(subdivisions);
    RV_OP(Rebuild);
}

}  // namespace engine
