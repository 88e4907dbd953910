// Keeps the player near the origin, where single-precision positions are finest: once its object has
// strayed farther than `threshold` on the ground plane, every listed transform is moved back by that
// offset (heights unchanged) in one physics step. Bodies moved with them keep their velocities, so the
// shift cannot be felt. The component's own object moves only when it is listed. The traffic (its lanes
// and cars) moves with the world.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class FloatingOrigin : public engine::Component {
    RV_COMPONENT(FloatingOrigin)
  public:
    std::vector<engine::Transform*> objects;
    // m. Far enough that the shift happens now and then on a long drive, not every step; positions
    // within a few kilometres still keep millimetres.
    float threshold = 1000.0f;

    void onPhysicsStep() override;

    int shifts = 0;  // how many times the world was moved back
};
RV_DESCRIBE(FloatingOrigin) {
    RV_BASE(engine::Component);
    RV_FIELD(objects);
    RV_FIELD(threshold);
    b.property(
        "shifts", [](const FloatingOrigin& f) { return f.shifts; }, [](FloatingOrigin&, int) {});
}

}  // namespace game
