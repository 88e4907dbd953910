/*
 * Builds a material from its record at creation or on first request and hands out the shared
 * pointer. An empty shader name falls back to the standard shader, so sharedMaterial gives a
 * usable material. Rebuild makes a new object, and holders of the old pointer keep the old one.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/core/Runtime.h"

namespace engine {

const std::shared_ptr<Material>& MaterialAsset::sharedMaterial() {
    if (!built_) Rebuild();
    return built_;
}

void MaterialAsset::Rebuild() {
    std::string error;
    std::string contentDir = gameObject() ? runtime().options().contentDir : std::string();
    built_ = material.build(contentDir, error);
    if (!built_) built_ = std::make_shared<Material>(Shader::standard());
    if (!error.empty() && gameObject())
        runtime().log().error(gameObject()->path() + ": MaterialAsset.material: " + error);
}

void MaterialAsset::onCreate() {
    if (!built_) Rebuild();
}

}  // namespace engine

RV_DEFINE_TYPE(engine::MaterialAsset)
