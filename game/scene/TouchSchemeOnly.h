// On-screen controls that only the touch schemes have: `target` is shown while the scene controller's
// scheme is a touch one and the player drives a vehicle, hidden with the keyboard scheme (whose keys do the
// same work) and on foot — as the scene controller does with its own command buttons. The articulated
// scenes' coupling buttons use it.
#pragma once

#include "engine/core/Component.h"
#include "game/scene/RodoSceneController.h"

namespace game {

class TouchSchemeOnly : public engine::Component {
    RV_COMPONENT(TouchSchemeOnly)
  public:
    engine::GameObject* target = nullptr;
    // The scene's controller; found at start when empty.
    RodoSceneController* controller = nullptr;

    void onStart() override;
    void onFrame() override;
};
RV_DESCRIBE(TouchSchemeOnly) {
    RV_BASE(engine::Component);
    RV_FIELD(target);
    RV_FIELD(controller);
}

}  // namespace game
