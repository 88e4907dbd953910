// Switches another object on when this one is touched: a click or tap released on this object's own
// collider (pressed on it too), or anything entering its trigger volume. Nothing switches it off again.
#pragma once

#include "engine/core/Component.h"

namespace game {

class AtivarObjeto : public engine::Component {
    RV_COMPONENT(AtivarObjeto)
  public:
    engine::GameObject* otherObject = nullptr;

    void onFrame() override;
    void onTriggerEnter(engine::Collider* other) override;
    // What a press released on the object's collider does.
    void OnMouseUpAsButton();

  private:
    bool underPointer() const;
    bool pressed_ = false;
};
RV_DESCRIBE(AtivarObjeto) {
    RV_BASE(engine::Component);
    RV_FIELD(otherObject);
    RV_OP(OnMouseUpAsButton);
}

}  // namespace game
