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

bool sameLook(const Material& a, const Material& b) {
    return a.shader() == b.shader() && sameColor(a.color, b.color) && a.mainTexture == b.mainTexture &&
           sameColor(a.emissionColor, b.emissionColor) && a.renderQueue == b.renderQueue;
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
    std::vector<MeshPart> parts;
    out = {};
    out.name = templateName;
    for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>(true)) {
        const Mesh* mesh = f->sharedMesh();
        auto* r = f->gameObject()->GetComponent<MeshRenderer>();
        if (!mesh || !r) continue;
        const auto& mats = r->getMaterials();
        for (int s = 0; s < mesh->subMeshCount() && s < static_cast<int>(mats.size()); ++s) {
            int slot = -1;
            for (size_t k = 0; k < out.materials.size() && slot < 0; ++k)
                if (sameLook(*out.materials[k], *mats[static_cast<size_t>(s)])) slot = static_cast<int>(k);
            if (slot < 0) {
                out.materials.push_back(std::make_shared<Material>(*mats[static_cast<size_t>(s)]));
                slot = static_cast<int>(out.materials.size() - 1);
            }
            parts.push_back({mesh, toRoot * f->transform().localToWorldMatrix(), s, slot});
        }
    }
    rt.Destroy(root);
    if (parts.empty()) {
        error = "template \"" + templateName + "\" has no mesh to draw";
        return false;
    }
    out.mesh = std::make_shared<Mesh>();
    out.mesh->name = templateName;
    if (RenderResult r = mergeMeshes(parts, *out.mesh); !r) {
        error = "template \"" + templateName + "\": " + r.message;
        return false;
    }
    const Color paint = out.materials[0]->color;
    for (size_t k = 0; k < out.materials.size(); ++k)
        if (sameColor(out.materials[k]->color, paint)) out.paintSlots.push_back(static_cast<int>(k));
    const Bounds& b = out.mesh->bounds();
    out.size = b.size();
    out.center = b.center;
    return true;
}

std::vector<std::shared_ptr<Material>> TrafficModels::painted(const TrafficModel& m, const Color& paint) {
    std::vector<std::shared_ptr<Material>> list = m.materials;
    for (int s : m.paintSlots) {
        auto own = std::make_shared<Material>(*list[static_cast<size_t>(s)]);
        own->color = {paint.r, paint.g, paint.b, own->color.a};
        list[static_cast<size_t>(s)] = own;
    }
    return list;
}

void TrafficModels::dress(GameObject& car, const TrafficModel& m,
                          std::vector<std::shared_ptr<Material>> materials) {
    auto* f = car.AddComponent<MeshFilter>();
    f->setSharedMesh(m.mesh);
    auto* r = car.AddComponent<MeshRenderer>();
    r->setMaterials(std::move(materials));
}

}  // namespace engine
