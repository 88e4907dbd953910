/*
 * Turns wheel slip of either sign into a friction value that rises from zero to a peak at
 * extremumSlip, then eases down or up to asymptoteValue and stays there.
 */
#include "engine/physics/sim/WheelFrictionCurve.h"

#include <cmath>

namespace engine::sim {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    if (!std::isfinite(s)) return asymptoteValue;
    if (extremumSlip <= 1e-6f) return s > 0 ? (s < asymptoteSlip ? extremumValue : asymptoteValue) : 0.0f;
    if (s <= extremumSlip) {
        // Linear at first (a tyre's cornering stiffness), flattening into the peak.
        float t = s / extremumSlip;
        return extremumValue * t * (2.0f - t);
    }
    // Testing asymptoteSlip against extremumSlip here keeps the division below from a zero or
    // negative span.
    if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
    float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    float smooth = u * u * (3.0f - 2.0f * u);
    return extremumValue + (asymptoteValue - extremumValue) * smooth;
}

}  // namespace engine::sim
