// Private: how a body's mass is shared among its wheels.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine::sim {

// Masses that sum to `mass` and cancel its moment about the centre of mass, for wheels at `positions`
// (in the body's horizontal plane, relative to the centre of mass). With more wheels than constraints
// the smallest such set (least squares norm); wheels on one line only balance along it; no share is
// negative.
std::vector<float> solveSprungMasses(const std::vector<Vector2>& positions, float mass);

}  // namespace engine::sim
