/*
 * Steers towards a target and holds a cruising speed by writing the vehicle's _AISettings each
 * frame. onStart finds the controller and switches this component off without one. onFrame turns
 * the bearing into steering, then the speed gap into a slowly changing throttle, which the vehicle
 * picks up in its own aiUpdate.
 */
#include "game/vehicle/RodoAIFollowTargetExample.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

using engine::Vector3;
namespace Mathf = engine::Mathf;

void RodoAIFollowTargetExample::onStart() {
    _AILogicComponent = GetComponent<RodoVehicleController>();
    if (!_AILogicComponent) {
        runtime().log().warning("RodoAIFollowTargetExample on " + gameObject()->name +
                                " needs a RodoVehicleController on the same object; it is switched off.");
        setEnabled(false);
    }
}

void RodoAIFollowTargetExample::onFrame() {
    if (!_AILogicComponent) return;
    VehicleAISettings& ai = _AILogicComponent->_AISettings;
    if (!_target || !runtime().isAlive(_target)) {
        ai.AIIsActive = false;
        ai._AIVerticalInput = 0;
        ai._AIHorizontalInput = 0;
        return;
    }
    ai.AIIsActive = true;
    const Vector3 self = transform().position();
    const Vector3 target = _target->transform().position();
    Vector3 d = target - self;
    d.y = 0;
    d = d.normalized();
    Vector3 f = transform().forward();
    f.y = 0;
    // Measured from the target's direction to the vehicle's forward, so the sign is reversed
    // below. Being 10 degrees off with a limit of 40 gives an input of size 0.25.
    const float angle = Vector3::SignedAngle(d, f, Vector3::up());
    ai._AIHorizontalInput =
        ai.vehicleMaxSteerAngle != 0 ? Mathf::Clamp(-angle / ai.vehicleMaxSteerAngle, -1.0f, 1.0f) : 0.0f;

    vehicleCurrentSpeed = _AILogicComponent->KMh;
    // Sitting on the target itself gives a very low (not an infinite) speed to follow.
    const float distance = std::max(Vector3::Distance(self, target), 0.001f);
    // At distance 10 the wanted speed is 38 - 1 = 37. Below 34.5 the input climbs by 0.25 a
    // second, from there to 37 it is zeroed, and from 37 up it falls.
    speedToFollow = vehicleSpeedKMh - 10.0f / distance;
    const float dt = engine::Time::deltaTime();
    if (vehicleCurrentSpeed < speedToFollow - 2.5f)
        logicAiVerticalInput = Mathf::Clamp(logicAiVerticalInput + dt * 0.25f, -1.0f, 1.0f);
    else if (vehicleCurrentSpeed < speedToFollow)
        logicAiVerticalInput = 0;
    else
        logicAiVerticalInput = Mathf::Clamp(logicAiVerticalInput - dt * 0.25f, -1.0f, 1.0f);
    ai._AIVerticalInput = logicAiVerticalInput;
}

void rvDescribe(engine::RecordBuilder<RodoAIFollowTargetExample>& b, RodoAIFollowTargetExample*) {
    RV_BASE(engine::Component);
    RV_FIELD(_target);
    RV_FIELD(vehicleSpeedKMh);
    RV_FIELD(_AILogicComponent);
    RV_FIELD(logicAiVerticalInput);
    RV_FIELD(vehicleCurrentSpeed);
    RV_FIELD(speedToFollow);
}

}  // namespace game
