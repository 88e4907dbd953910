/*
 * Looks for a MaterialAsset first and returns its shared material even when that is null; the
 * MeshRenderer is asked only when there is no asset.
 */
#include "game/garage/SkinTarget.h"

#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"

namespace game::skin {

engine::Material* materialOf(engine::GameObject* object) {
    if (!object) return nullptr;
    if (auto* asset = object->GetComponent<engine::MaterialAsset>()) return asset->sharedMaterial().get();
    if (auto* renderer = object->GetComponent<engine::MeshRenderer>()) return renderer->material();
    return nullptr;
}

}  // namespace game::skin
