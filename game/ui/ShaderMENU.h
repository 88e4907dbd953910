// A menu start-up adjustment: when the menu starts, the eight skin materials are drawn with the plain
// "Mobile/Diffuse" shader (the menu shows them without reflections).
#pragma once

#include "engine/core/Runtime.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/Shader.h"

namespace game {

class ShaderMENU : public engine::Component {
    RV_COMPONENT(ShaderMENU)
  public:
    const engine::Shader* shaderDiffuse = nullptr;  // looked up when created
    engine::MaterialAsset* Skin1 = nullptr;
    engine::MaterialAsset* Skin2 = nullptr;
    engine::MaterialAsset* Skin3 = nullptr;
    engine::MaterialAsset* Skin4 = nullptr;
    engine::MaterialAsset* Skin5 = nullptr;
    engine::MaterialAsset* Skin6 = nullptr;
    engine::MaterialAsset* Skin7 = nullptr;
    engine::MaterialAsset* Skin8 = nullptr;

    void onCreate() override;
    void onStart() override;
};
RV_DESCRIBE(ShaderMENU) {
    RV_BASE(engine::Component);
    RV_FIELD(Skin1);
    RV_FIELD(Skin2);
    RV_FIELD(Skin3);
    RV_FIELD(Skin4);
    RV_FIELD(Skin5);
    RV_FIELD(Skin6);
    RV_FIELD(Skin7);
    RV_FIELD(Skin8);
}

}  // namespace game
