/*
 * Turns a frequency and a sharpness into filter coefficients, then runs samples through them one
 * at a time. Each factory gets its cosine and alpha from omega, and the constructor divides by a0
 * so that process needs no division.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {
struct Omega {
    double cosw, alpha;
};
Omega omega(float rate, float frequency, float q) {
    // Staying below half the sample rate keeps sin(w) above zero; at 48000 the ceiling is 23520.
    // The floor on q avoids dividing by zero.
    const double f = std::clamp<double>(frequency, 1.0, rate * 0.49);
    const double w = 2.0 * std::numbers::pi * f / rate;
    return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05f))};
}
}  // namespace

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

Biquad Biquad::lowPass(float rate, float frequency, float q) {
    auto [c, a] = omega(rate, frequency, q);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::highPass(float rate, float frequency, float q) {
    auto [c, a] = omega(rate, frequency, q);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::bandPass(float rate, float frequency, float q) {
    auto [c, a] = omega(rate, frequency, q);
    return Biquad(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::peak(float rate, float frequency, float q, float gainDb) {
    auto [c, a] = omega(rate, frequency, q);
    // Dividing by 40, not 20, gives the square root of the gain, since g acts in both numerator
    // and denominator: 12 dB gives about 2, and 4 at the centre.
    const double g = std::pow(10.0, gainDb / 40.0);
    return Biquad(1 + a * g, -2 * c, 1 - a * g, 1 + a / g, -2 * c, 1 - a / g);
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older sample must be moved first, or x1_ would be lost.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

}  // namespace soundgen
