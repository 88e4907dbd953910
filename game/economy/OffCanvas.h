// A zone panel: a trigger volume that shows its panel (`Canvas1`) while the player is inside — the
// prompt of a company's board, a destination's finish panel, a workshop's door. The panel follows
// `ToDentro` once per frame while the component is enabled; entering and leaving are tracked even while
// it is disabled, so a zone switched back on shows its panel at once if the player is already inside.
//
// The player's vehicle touches the volume with several colliders; the zone counts them, so leaving
// with one collider while another is still inside keeps the panel up. A collider switched off or
// destroyed while inside stops counting.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace game {

class OffCanvas : public engine::Component {
    RV_COMPONENT(OffCanvas)
  public:
    bool ToDentro = false;
    engine::GameObject* Canvas1 = nullptr;

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
    void onFrame() override;

  private:
    void forgetGone();
    struct Inside {
        engine::Collider* collider;
        uint64_t objectId;
    };
    std::vector<Inside> inside_;
};
RV_DESCRIBE(OffCanvas) {
    RV_BASE(engine::Component);
    RV_FIELD(ToDentro);
    RV_FIELD(Canvas1);
}

}  // namespace game

RV_EXTERN_TYPE(game::OffCanvas)
