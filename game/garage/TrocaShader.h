// The body's reflections switch: the paint is drawn plain ("Mobile/Diffuse") until the player switches
// reflections on ("Standard"), which also shows the reflections slider.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/Shader.h"

namespace game {

class TrocaShader : public engine::Component {
    RV_COMPONENT(TrocaShader)
  public:
    engine::MaterialAsset* Base = nullptr;
    engine::GameObject* SliderReflexos = nullptr;
    engine::Button* AtivaReflexos = nullptr;
    engine::Button* DesativaReflexos = nullptr;
    const engine::Shader* shaderStandard = nullptr;
    const engine::Shader* shaderDiffuse = nullptr;

    void TrocaReflexos();
    void TrocaDiffuse();

    void onCreate() override;
    void onStart() override;
};
RV_DESCRIBE(TrocaShader) {
    RV_BASE(engine::Component);
    RV_FIELD(Base);
    RV_FIELD(SliderReflexos);
    RV_FIELD(AtivaReflexos);
    RV_FIELD(DesativaReflexos);
    RV_OP(TrocaReflexos);
    RV_OP(TrocaDiffuse);
}

}  // namespace game
