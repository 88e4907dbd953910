// Moving water: the main texture of one of the renderer's materials slides by `uvAnimationRate` a second.
// It moves the material the renderer shares with the rest of the water, so one component moves a whole
// lake or river and the weather's gloss on that material still shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class AguaMove : public engine::Component {
    RV_COMPONENT(AguaMove)
  public:
    int materialIndex = 0;
    engine::Vector2 uvAnimationRate{0.05f, 0};  // texture widths a second
    engine::Vector2 uvOffset{0, 0};
    engine::MeshRenderer* Rend = nullptr;  // found on creation

    void onCreate() override;
    void onAfterFrame() override;
};

RV_DESCRIBE(AguaMove) {
    RV_BASE(engine::Component);
    RV_FIELD(materialIndex);
    RV_FIELD(uvAnimationRate);
    RV_FIELD(uvOffset);
}

}  // namespace game
