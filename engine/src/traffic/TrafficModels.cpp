#include "engine/traffic/TrafficModels.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshMerge.h"
#include "engine/render/MeshRenderer.h"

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
    const Matrix4x4 toRoot = root->transform().worldToLocalMatrix();
    out = {};
    out.name = templateName;
    auto opaque = std::make_shared<Material>("Standard (Vertex Color)");
    opaque->setFloat("_Glossiness", 0.45f);
    std::shared_ptr<Material> glass;
    std::vector<std::shared_ptr<Mesh>> coloured;  // each part's mesh in its colour, alive while merging
    std::vector<MeshPart> parts;
    bool havePaint = false;
    Color paint;
    int vertices = 0;
    for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>(true)) {
        const Mesh* mesh = f->sharedMesh();
        auto* r = f->gameObject()->GetComponent<MeshRenderer>();
        if (!mesh || !r || r->getMaterials().empty()) continue;
        const Material& mat = *r->getMaterials()[0];
        auto part = std::make_shared<Mesh>(*mesh);
        part->setColors(std::vector<Color>(static_cast<size_t>(part->vertexCount()), mat.color));
        const bool clear = mat.isTransparent();
        if (clear && !glass) {
            glass = std::make_shared<Material>(mat);
            // What the windows look like from far off: the glass over a dark cabin.
            out.glassLook = {mat.color.r * 0.3f + 0.05f, mat.color.g * 0.3f + 0.06f,
                             mat.color.b * 0.3f + 0.07f, 1};
        }
        if (!clear) {
            if (!havePaint) paint = mat.color, havePaint = true;
            if (sameColor(mat.color, paint))
                for (int i = 0; i < part->vertexCount(); ++i) out.paintVertices.push_back(vertices + i);
        }
        vertices += part->vertexCount();
        parts.push_back({part.get(), toRoot * f->transform().localToWorldMatrix(), -1, clear ? 1 : 0});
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
    return true;
}

std::shared_ptr<Mesh> TrafficModels::painted(const TrafficModel& m, const Color& paint) {
    auto mesh = std::make_shared<Mesh>(*m.mesh);
    std::vector<Color> colors = mesh->colors();
    for (int v : m.paintVertices) colors[static_cast<size_t>(v)] = {paint.r, paint.g, paint.b, 1};
    mesh->setColors(colors);
    return mesh;
}

std::shared_ptr<Mesh> TrafficModels::far(const TrafficModel& m, const Mesh& painted) {
    auto mesh = std::make_shared<Mesh>(painted);
    mesh->name = painted.name + " (far)";
    if (mesh->subMeshCount() < 2) return mesh;
    std::vector<Color> colors = mesh->colors();
    std::vector<uint32_t> all = mesh->triangles(0);
    const std::vector<uint32_t>& glass = mesh->triangles(1);
    for (uint32_t v : glass) colors[v] = m.glassLook;
    all.insert(all.end(), glass.begin(), glass.end());
    mesh->setColors(colors);
    mesh->setSubMeshCount(1);
    mesh->setTriangles(all, 0);
    return mesh;
}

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
