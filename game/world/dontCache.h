// Hides a flat picture drawn in the world (a sprite: a renderer on this object) when `DontDoThis` is
// called, usually by a button.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class dontCache : public engine::Component {
    RV_COMPONENT(dontCache)
  public:
    engine::MeshRenderer* thissprite = nullptr;

    void DontDoThis();
};
RV_DESCRIBE(dontCache) {
    RV_BASE(engine::Component);
    RV_FIELD(thissprite);
    RV_OP(DontDoThis);
}

}  // namespace game
