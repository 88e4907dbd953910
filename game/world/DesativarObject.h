// Shows one object exactly while another is not shown: every frame `Objeto2` is switched on when
// `Objeto1` is not active in the scene (its parents counted) and off when it is.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DesativarObject : public engine::Component {
    RV_COMPONENT(DesativarObject)
  public:
    engine::GameObject* Objeto1 = nullptr;
    engine::GameObject* Objeto2 = nullptr;

    void onFrame() override;
};
RV_DESCRIBE(DesativarObject) {
    RV_BASE(engine::Component);
    RV_FIELD(Objeto1);
    RV_FIELD(Objeto2);
}

}  // namespace game
