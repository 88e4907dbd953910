/*
 * Gathers the meshes with their placement, switches their objects off, merges them into a new mesh
 * and gives that to the object's own filter, which is added if absent.
 */
#include "game/world/MeshCombine.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshMerge.h"

namespace game {

void MeshCombine::onStart() {
    const engine::Matrix4x4 toOwn = transform().worldToLocalMatrix();
    std::vector<engine::MeshPart> parts;
    std::vector<std::shared_ptr<const engine::Mesh>> keep;  // the parts' meshes stay alive while merging
    for (engine::MeshFilter* f : gameObject()->GetComponentsInChildren<engine::MeshFilter>(true)) {
        auto mesh = f->sharedMeshPtr();
        if (mesh) {
            keep.push_back(mesh);
            // Part space goes to world space and then to this object's space: with no rotation or
            // scale, a part at x = 5 under an object at x = 3 lands at 2.
            parts.push_back({mesh.get(), toOwn * f->transform().localToWorldMatrix(), -1, 0});
        }
        f->gameObject()->SetActive(false);
    }
    auto* own = GetComponent<engine::MeshFilter>();
    if (!own) own = gameObject()->AddComponent<engine::MeshFilter>();
    auto merged = std::make_shared<engine::Mesh>();
    merged->name = gameObject()->name + " (merged)";
    if (engine::RenderResult r = engine::mergeMeshes(parts, *merged); !r)
        runtime().log().error(gameObject()->name + ": MeshCombine: " + r.message);
    own->setMesh(merged);
    // The loop switches this object off too when it carries a filter itself, so it is switched
    // back on here.
    gameObject()->SetActive(true);
}

}  // namespace game
