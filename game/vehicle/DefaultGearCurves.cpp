/*
 * Builds the default torque adjustment curve of each gear: a falling curve for entry 0 or below,
 * and for the others one rise-and-fall shape that moves 20 further along per entry.
 */
#include "game/vehicle/VehicleRecords.h"

namespace game {

engine::AnimationCurve defaultGearCurve(int entry) {
    using engine::Keyframe;
    if (entry <= 0) {
        return engine::AnimationCurve(
            {Keyframe{0, 1.4f, 0, 0}, Keyframe{30, 0.75f, -0.04f, -0.04f}, Keyframe{55, 0, 0, 0}});
    }
    // Entry 1 starts at -40 and ends at 75; entry 3 starts at 0 and ends at 115.
    const float s = 20.0f * static_cast<float>(entry) - 60.0f;
    return engine::AnimationCurve({Keyframe{s, 0, 0, 0}, Keyframe{s + 40, 0.15f, 0.01f, 0.01f},
                                   Keyframe{s + 80, 1, 0.01f, 0.01f}, Keyframe{s + 90, 1, -0.01f, -0.01f},
                                   Keyframe{s + 115, 0, 0, 0}});
}

std::array<engine::AnimationCurve, kMaxGears> TorqueAdjustmentClass::defaultGearsArray() {
    std::array<engine::AnimationCurve, kMaxGears> curves;
    for (int i = 0; i < kMaxGears; ++i) curves[static_cast<size_t>(i)] = defaultGearCurve(i);
    return curves;
}

}  // namespace game
