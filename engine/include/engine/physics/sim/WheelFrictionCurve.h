// The tyre friction curve of a wheel collider: slip (≥ 0) to a force factor. It rises from (0, 0) to
// (extremumSlip, extremumValue), falls to (asymptoteSlip, asymptoteValue) and stays flat after; the
// force is factor × stiffness × normal load.
#pragma once

namespace engine::sim {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Factor at |slip|, without the stiffness.
    float Evaluate(float slip) const;
    bool operator==(const WheelFrictionCurve&) const = default;

    static WheelFrictionCurve DefaultForward() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
    static WheelFrictionCurve DefaultSideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

}  // namespace engine::sim
