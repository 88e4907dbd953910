/*
 * Turns the mesh source set on the component into the mesh it hands out, trying a named primitive
 * first, then a mesh file, then inline vertex data. The build runs at creation or on first access,
 * and its result stays until a setter replaces it or Rebuild is called. shared_ is the mesh that
 * readers get; own_ is set only when this filter holds a mesh it may edit, and then both point at
 * the same object.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Runtime.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderGlobals.h"

namespace engine {

namespace {
bool primitiveByName(const std::string& name, PrimitiveType& out) {
    static const std::pair<const char*, PrimitiveType> table[] = {
        {"Cube", PrimitiveType::Cube},       {"Plane", PrimitiveType::Plane},
        {"Sphere", PrimitiveType::Sphere},   {"Cylinder", PrimitiveType::Cylinder},
        {"Capsule", PrimitiveType::Capsule}, {"Quad", PrimitiveType::Quad},
    };
    for (const auto& [n, t] : table)
        if (name == n) {
            out = t;
            return true;
        }
    return false;
}
}  // namespace

void MeshFilter::build(std::string& error) {
    // Set before the work, so a failed build is not tried again on every access.
    built_ = true;
    shared_.reset();
    own_.reset();
    if (!primitive.empty()) {
        PrimitiveType type;
        if (!primitiveByName(primitive, type)) {
            error = "primitive: unknown primitive \"" + primitive +
                    "\" (expected Cube, Plane, Sphere, Cylinder, Capsule or Quad)";
            return;
        }
        // Not a failure: the message gets logged, but the primitive is still used.
        if (!vertices.empty() || !triangles.empty())
            error = "primitive: \"" + primitive + "\" is used; the inline vertices and triangles are ignored";
        // A subdivided cube is built for this filter alone, since the shared cache holds one mesh
        // per type.
        if (type == PrimitiveType::Cube && subdivisions > 1)
            shared_ = std::make_shared<const Mesh>(Primitives::cube(subdivisions));
        else
            shared_ = Primitives::shared(type);
        return;
    }
    if (!meshFile.empty()) {
        if (!vertices.empty() || !triangles.empty())
            error = "meshFile: \"" + meshFile + "\" is used; the inline vertices and triangles are ignored";
        std::string why;
        shared_ = RenderGlobals::loadMesh(gameObject() ? runtime().options().contentDir : std::string(),
                                          meshFile, why);
        if (!shared_) error = "meshFile: " + why;
        return;
    }
    if (vertices.empty() && triangles.empty()) return;
    auto m = std::make_shared<Mesh>();
    m->name = gameObject() ? gameObject()->name : std::string();
    // 32-bit indices first, so a large mesh is checked against its real vertex count, then narrowed.
    m->setIndexFormat(IndexFormat::UInt32);
    RenderResult r = m->setVertices(vertices);
    if (r && !normals.empty()) r = m->setNormals(normals);
    if (r && !uv.empty()) r = m->setUV(uv);
    if (r && !colors.empty()) r = m->setColors(colors);
    if (r) r = m->setTriangles(triangles);
    if (r && indexFormat == IndexFormat::UInt16) r = m->setIndexFormat(IndexFormat::UInt16);
    // A rejected array leaves shared_ null, so readers get no mesh rather than a half-filled one.
    if (!r) {
        error = r.message;
        return;
    }
    if (normals.empty()) m->recalculateNormals();
    if (dynamic) m->markDynamic();
    // Inline data belongs to this filter, so mesh() can return it without a copy.
    own_ = m;
    shared_ = m;
}

void MeshFilter::ensureBuilt() const {
    if (built_) return;
    auto* self = const_cast<MeshFilter*>(this);
    std::string error;
    self->build(error);
    if (!error.empty() && gameObject()) runtime().log().error(gameObject()->path() + ": MeshFilter." + error);
}

void MeshFilter::onCreate() {
    ensureBuilt();
}

void MeshFilter::Rebuild() {
    built_ = false;
    ensureBuilt();
}

const Mesh* MeshFilter::sharedMesh() const {
    ensureBuilt();
    return shared_.get();
}

std::shared_ptr<const Mesh> MeshFilter::sharedMeshPtr() const {
    ensureBuilt();
    return shared_;
}

void MeshFilter::setSharedMesh(std::shared_ptr<const Mesh> m) {
    built_ = true;
    shared_ = std::move(m);
    own_.reset();
}

// Copies on first write: a shared mesh is duplicated before it is handed out for editing, so
// changes do not reach its other users. Later calls return the same copy. With no mesh at all, an
// empty one is started.
Mesh* MeshFilter::mesh() {
    ensureBuilt();
    if (!own_ || own_ != shared_) {
        own_ = shared_ ? std::make_shared<Mesh>(*shared_) : std::make_shared<Mesh>();
        shared_ = own_;
    }
    return own_.get();
}

void MeshFilter::setMesh(std::shared_ptr<Mesh> m) {
    built_ = true;
    own_ = std::move(m);
    shared_ = own_;
}

}  // namespace engine
