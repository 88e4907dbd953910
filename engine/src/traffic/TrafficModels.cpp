/*
 * Turns a vehicle template into meshes that many cars can share. build makes one instance of the
 * template, copies each drawable part with its material colour baked into the vertices, and merges
 * the copies into a detailed mesh and a cheaper far one, noting which vertices carry the body
 * paint. painted and far copy those meshes to give one car its own colour, and dress puts a mesh
 * and the matching materials on a game object. These three need a model that build has filled
 * successfully.
 */
#include "engine/traffic/TrafficModels.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshMerge.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace engine {

namespace {

bool sameColor(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f &&
           std::fabs(a.a - b.a) < 1e-3f;
}

}  // namespace

bool TrafficModels::build(Runtime& rt, const std::string& templateName, TrafficModel& out,
                          std::string& error) {
    GameObject* root = rt.Instantiate(templateName);
    if (!root) {
        error = "template \"" + templateName + "\" could not be made";
        return false;
    }
    root->SetActive(false);
    // Multiplying each part's world matrix by this cancels the root's own placement, so the merged
    // mesh is in the root's space.
    const Matrix4x4 rootFrom = root->transform().worldToLocalMatrix();
    out = {};
    out.name = templateName;
    auto opaque = std::make_shared<Material>("Standard (Vertex Color)");
    opaque->setFloat("_Glossiness", 0.45f);
    std::shared_ptr<Material> glass;
    std::vector<std::shared_ptr<Mesh>> coloured;  // each part's mesh in its colour, alive while merging
    std::vector<MeshPart> parts;
    struct Part {
        Matrix4x4 toRoot;
        Color color;
        Bounds box;  // in the root's space
        bool clear, round;
    };
    std::vector<Part> info;
    bool havePaint = false;
    Color paint;
    int vertices = 0;
    // The root was just switched off, so inactive children have to be asked for as well.
    for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>(true)) {
        const Mesh* mesh = f->sharedMesh();
        auto* r = f->gameObject()->GetComponent<MeshRenderer>();
        if (!mesh || !r || r->getMaterials().empty()) continue;
        const Material& mat = *r->getMaterials()[0];
        auto part = std::make_shared<Mesh>(*mesh);
        part->setColors(std::vector<Color>(static_cast<size_t>(part->vertexCount()), mat.color));
        const bool clear = mat.isTransparent();
        // The first transparent material found serves for all the glass. A red of 0.5 gives a far
        // red of 0.5 * 0.3 + 0.05 = 0.2, fully opaque.
        if (clear && !glass) {
            glass = std::make_shared<Material>(mat);
            // What the windows look like from far off: the glass over a dark cabin.
            out.glassLook = {mat.color.r * 0.3f + 0.05f, mat.color.g * 0.3f + 0.06f,
                             mat.color.b * 0.3f + 0.07f, 1};
        }
        if (!clear) {
            // The first opaque part sets the paint colour, and later opaque parts that match it
            // are repainted too. Indices count through the merged mesh, so parts must be merged in
            // this order: a body of 24 vertices, a window of 24 and a matching door of 24 give 0
            // to 23 and 48 to 71.
            if (!havePaint) paint = mat.color, havePaint = true;
            if (sameColor(mat.color, paint))
                for (int i = 0; i < part->vertexCount(); ++i) out.paintVertices.push_back(vertices + i);
        }
        vertices += part->vertexCount();
        const Matrix4x4 toRoot = rootFrom * f->transform().localToWorldMatrix();
        // The last number puts opaque parts in submesh 0 and glass in 1, the order in which
        // out.materials is filled below.
        parts.push_back({part.get(), toRoot, -1, clear ? 1 : 0});
        info.push_back(
            {toRoot, mat.color, mesh->bounds().transformed(toRoot), clear, mesh->name == "Cylinder"});
        coloured.push_back(std::move(part));
    }
    rt.Destroy(root);
    if (parts.empty()) {
        error = "template \"" + templateName + "\" has no mesh to draw";
        return false;
    }
    out.mesh = std::make_shared<Mesh>();
    out.mesh->name = templateName;
    if (RenderResult res = mergeMeshes(parts, *out.mesh); !res) {
        error = "template \"" + templateName + "\": " + res.message;
        return false;
    }
    out.materials = {opaque};
    if (glass) out.materials.push_back(glass);
    const Bounds& b = out.mesh->bounds();
    out.size = b.size();
    out.center = b.center;

    // The far copy: one submesh, the glass in its far colour, round parts of few sides, and none of the
    // parts that hardly show outside a bigger one (a rim in its tyre, a roof panel on its cabin).
    auto hidden = [&](size_t i) {
        // A round part may hide in an opaque part of whatever colour, others only in one of their
        // own colour. The box must fit within 0.05 of the other's and have less volume; on equal
        // volumes the earlier part wins, so two identical parts never hide each other. Extents of
        // 0.2, 0.1, 0.2 (0.004) vanish inside 0.3, 0.1, 0.3 (0.009).
        const Part& p = info[i];
        if (p.clear) return false;
        for (size_t j = 0; j < info.size(); ++j) {
            const Part& q = info[j];
            if (j == i || q.clear || !(p.round || sameColor(p.color, q.color))) continue;
            const Vector3 lo = q.box.min() - Vector3::one() * 0.05f,
                          hi = q.box.max() + Vector3::one() * 0.05f;
            const Vector3 plo = p.box.min(), phi = p.box.max();
            const bool inside = plo.x >= lo.x && plo.y >= lo.y && plo.z >= lo.z && phi.x <= hi.x &&
                                phi.y <= hi.y && phi.z <= hi.z;
            const float pv = p.box.extents.x * p.box.extents.y * p.box.extents.z;
            const float qv = q.box.extents.x * q.box.extents.y * q.box.extents.z;
            if (inside && (qv > pv || (qv == pv && j < i))) return true;
        }
        return false;
    };
    static const Mesh coarseCylinder = Primitives::cylinder(8);
    std::vector<MeshPart> farParts;
    vertices = 0;
    for (size_t i = 0; i < info.size(); ++i) {
        if (hidden(i)) continue;
        const Part& p = info[i];
        // Parts that are not round reuse the mesh from the near copy. Recolouring the glass in
        // place is possible only because out.mesh has already been merged.
        std::shared_ptr<Mesh> part = p.round ? std::make_shared<Mesh>(coarseCylinder) : coloured[i];
        if (p.round || p.clear) {
            const Color c = p.clear ? out.glassLook : p.color;
            part->setColors(std::vector<Color>(static_cast<size_t>(part->vertexCount()), c));
        }
        if (!p.clear && havePaint && sameColor(p.color, paint))
            for (int v = 0; v < part->vertexCount(); ++v) out.farPaintVertices.push_back(vertices + v);
        vertices += part->vertexCount();
        farParts.push_back({part.get(), p.toRoot, -1, 0});
        // farParts holds bare pointers, so the mesh must live until the merge. Adding at the end
        // leaves coloured[i] matching info[i].
        coloured.push_back(std::move(part));
    }
    out.farMesh = std::make_shared<Mesh>();
    out.farMesh->name = templateName + " (far)";
    if (RenderResult res = mergeMeshes(farParts, *out.farMesh); !res) {
        error = "template \"" + templateName + "\": " + res.message;
        return false;
    }
    return true;
}

std::shared_ptr<Mesh> TrafficModels::painted(const TrafficModel& m, const Color& paint) {
    auto mesh = std::make_shared<Mesh>(*m.mesh);
    std::vector<Color> colors = mesh->colors();
    for (int v : m.paintVertices) colors[static_cast<size_t>(v)] = {paint.r, paint.g, paint.b, 1};
    mesh->setColors(colors);
    return mesh;
}

// Without a paint this hands out the shared far mesh itself, so changing the result would change
// each car that uses it.
std::shared_ptr<Mesh> TrafficModels::far(const TrafficModel& m, const Color* paint) {
    if (!paint) return m.farMesh;
    auto mesh = std::make_shared<Mesh>(*m.farMesh);
    std::vector<Color> colors = mesh->colors();
    for (int v : m.farPaintVertices) colors[static_cast<size_t>(v)] = {paint->r, paint->g, paint->b, 1};
    mesh->setColors(colors);
    return mesh;
}

// Components already on the car are reused, so a car can be dressed again when it changes
// distance. The far mesh has one submesh and takes only the opaque material; near must therefore
// agree with the mesh passed in.
void TrafficModels::dress(GameObject& car, const TrafficModel& m, std::shared_ptr<Mesh> mesh, bool near) {
    auto* f = car.GetComponent<MeshFilter>();
    if (!f) f = car.AddComponent<MeshFilter>();
    f->setSharedMesh(std::move(mesh));
    auto* r = car.GetComponent<MeshRenderer>();
    if (!r) r = car.AddComponent<MeshRenderer>();
    r->castShadows = near;
    if (near)
        r->setMaterials(m.materials);
    else
        r->setMaterials({m.materials.front()});
}

}  // namespace engine
