// Splits an OBJ polygon into triangles that keep its winding. Convex polygons become a fan; concave ones
// are cut ear by ear in the plane they lie closest to, so a notch in a road or a wall is not filled in.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PolygonTriangulator {
  public:
    // Corners past this count are fanned: ear cutting costs the square of the corner count.
    static constexpr std::size_t kMaxEarCorners = 256;

    // Appends triangles as indices 0 … corners.size()-1 into `out` (corners.size() - 2 of them).
    void triangulate(const std::vector<Vector3>& corners, std::vector<std::array<std::uint32_t, 3>>& out);

  private:
    std::vector<Vector2> flat_;
    std::vector<std::uint32_t> ring_;
};

}  // namespace engine
