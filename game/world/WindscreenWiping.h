// Rain on the windscreen and the wipers that clear it: while the wipers' animation runs the drops on the
// glass thin out within a sweep or two; once they stop, the rain builds the drops up again.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class WindscreenWiping : public engine::Component {
    RV_COMPONENT(WindscreenWiping)
  public:
    engine::Animator* wipers = nullptr;
    float wipedAlpha = 0.2f;    // how much of the rain stays on a wiped glass, 0…1
    float clearSeconds = 0.8f;  // s to wipe the glass clear
    float wetSeconds = 6.0f;    // s for the rain to cover it again

    // The share of the drops on the glass now, 0…1.
    float wetness() const { return wetness_; }
    void onStart() override;
    void onFrame() override;

  private:
    engine::MeshRenderer* glass_ = nullptr;
    float wetness_ = 1.0f;
};

RV_DESCRIBE(WindscreenWiping) {
    RV_BASE(engine::Component);
    RV_FIELD(wipers);
    RV_FIELD(wipedAlpha);
    RV_FIELD(clearSeconds);
    RV_FIELD(wetSeconds);
    b.property(
        "wetness", [](const WindscreenWiping& w) { return w.wetness(); }, [](WindscreenWiping&, float) {});
}

}  // namespace game
