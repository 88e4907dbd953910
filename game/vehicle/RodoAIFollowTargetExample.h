// An example automatic driver: steers the vehicle on the same object towards a target object and holds
// a cruising speed that falls off close to the target. It talks to the vehicle only through
// `_AISettings`, the way any automatic driver does; the vehicle takes control when `_enableTheUseOfAI`
// is set on it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class RodoVehicleController;

class RodoAIFollowTargetExample : public engine::Component {
    RV_COMPONENT(RodoAIFollowTargetExample)
  public:
    engine::GameObject* _target = nullptr;
    float vehicleSpeedKMh = 38.0f;  // km/h, cruising speed
    RodoVehicleController* _AILogicComponent = nullptr;
    float logicAiVerticalInput = 0.0f;
    float vehicleCurrentSpeed = 0.0f;
    float speedToFollow = 0.0f;

    void onStart() override;
    void onFrame() override;
};

void rvDescribe(engine::RecordBuilder<RodoAIFollowTargetExample>& b, RodoAIFollowTargetExample*);

}  // namespace game
