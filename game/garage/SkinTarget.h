// Where a skin or a paint colour goes on a vehicle: the shared paint material of its body (a MaterialAsset,
// so every renderer drawing the paint changes together) or, on a plain object, its renderer's material.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace game::skin {

// The material on `object` a skin is put on; null when it has neither a shared material nor a renderer.
engine::Material* materialOf(engine::GameObject* object);

}  // namespace game::skin
