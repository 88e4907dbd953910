// A material as scene data writes it: a shader by name and the usual values. Renderers build their
// own Material from it when they are created; MaterialAsset builds one that several renderers share.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace engine {

struct MaterialRecord {
    std::string name;
    // Empty = no material (line strips and particles then draw with their built-in look).
    std::string shader = "Standard";
    Color color = Color::white();
    std::string mainTexture;    // image file relative to the content folder
    std::string renderTexture;  // or a render texture a camera draws into, by name
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    std::string normalMap;  // image file relative to the content folder
    float normalScale = 1.0f;
    float glossiness = 0.5f;  // 0…1
    float metallic = 0.0f;    // 0…1
    float reflection = 0.0f;  // 0…1, the sky mirrored at grazing angles
    Color emission = Color::black();
    float cutoff = 0.5f;   // alpha below this is cut out (cut-out shaders)
    int renderQueue = -1;  // -1 = the shader's own

    // The material, or null for an empty shader name. Problems (an unknown shader, a missing image)
    // are described in `error`; the material is still usable (Standard, no texture), so the object
    // stays visible while the log says what to fix.
    std::shared_ptr<Material> build(const std::string& contentDir, std::string& error) const;
};

RV_DESCRIBE(MaterialRecord) {
    RV_FIELD(name);
    RV_FIELD(shader);
    RV_FIELD(color);
    RV_FIELD(mainTexture);
    RV_FIELD(renderTexture);
    RV_FIELD(mainTextureOffset);
    RV_FIELD(mainTextureScale);
    RV_FIELD(normalMap);
    RV_FIELD(normalScale);
    RV_FIELD(glossiness);
    RV_FIELD(metallic);
    RV_FIELD(reflection);
    RV_FIELD(emission);
    RV_FIELD(cutoff);
    RV_FIELD(renderQueue);
}

}  // namespace engine
