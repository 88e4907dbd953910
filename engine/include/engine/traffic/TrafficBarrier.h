// A place on a lane where traffic stops until a barrier has swung open: a toll booth's arm, a gate.
// The component sits on the stop line, in the middle of the lane; `barrier` is the part that moves.
// The barrier counts as open once it has turned `openAngle` degrees away from where it rested at the
// start (or while it is switched off). Cars go through one at a time: the car that reaches the line
// first holds it until it is `clearDistance` past, and the next one waits `holdDistance` before the
// line, clear of whatever volume lets the booth know a car has arrived.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TrafficBarrier : public Component {
    RV_COMPONENT(TrafficBarrier)
  public:
    Transform* barrier = nullptr;  // the moving part; this object when unset
    float openAngle = 60.0f;       // degrees from rest at which a car may go
    float reach = 4.0f;            // m: lanes passing this close to the line stop at it
    float holdDistance = 14.0f;    // m before the line where the next car waits
    float clearDistance = 12.0f;   // m past the line after which the next car may come
    float serviceTime = 3.0f;      // s a car out of the player's reach waits before it goes

    bool isOpen() const;
    void onStart() override;

    // Which car holds the line (0 = none); kept by the traffic manager.
    uint32_t holder = 0;

  private:
    Quaternion rest_ = Quaternion::identity();
    bool started_ = false;
};
RV_DESCRIBE(TrafficBarrier) {
    RV_BASE(Component);
    RV_FIELD(barrier);
    RV_FIELD(openAngle);
    RV_FIELD(reach);
    RV_FIELD(holdDistance);
    RV_FIELD(clearDistance);
    RV_FIELD(serviceTime);
    b.property(
        "open", [](const TrafficBarrier& t) { return t.isOpen(); }, [](TrafficBarrier&, bool) {});
}

}  // namespace engine
