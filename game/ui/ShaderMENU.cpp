/*
 * Looks the shader up on creation and assigns it on start to the shared materials, so everything
 * drawn with them changes.
 */
#include "game/ui/ShaderMENU.h"

namespace game {

void ShaderMENU::onCreate() {
    shaderDiffuse = engine::Shader::Find("Mobile/Diffuse");
}

void ShaderMENU::onStart() {
    for (engine::MaterialAsset* skin : {Skin1, Skin2, Skin3, Skin4, Skin5, Skin6, Skin7, Skin8})
        if (skin && skin->sharedMaterial()) skin->sharedMaterial()->setShader(shaderDiffuse);
}

}  // namespace game
