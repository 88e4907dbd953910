// A static k-d tree over road-point positions answering "which point is nearest?" with exactly the
// answer of a scan in index order: the smallest squared distance as computed in single precision,
// ties to the lowest index, and no answer when nothing is nearer than the largest finite float.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class PointIndex {
  public:
    PointIndex() = default;
    explicit PointIndex(const std::vector<engine::Vector3>& positions) { build(positions); }

    void build(const std::vector<engine::Vector3>& positions);

    // Index of the nearest position, or -1 when there is none.
    int32_t nearest(const engine::Vector3& position) const;

    // The squared distance every nearest-point rule compares, in the one float evaluation order.
    static float sqrDistance(const engine::Vector3& a, const engine::Vector3& b) {
        return (a - b).sqrMagnitude();
    }

  private:
    struct Node {
        float lo[3];
        float hi[3];
        int32_t begin;
        int32_t end;
        // Children; -1 in a leaf.
        int32_t left;
        int32_t right;
    };

    int32_t buildNode(int32_t begin, int32_t end);
    double lowerBound(const Node& node, const engine::Vector3& q) const;

    std::vector<Node> nodes_;
    // Positions in tree order, with their original indices.
    std::vector<engine::Vector3> points_;
    std::vector<int32_t> ids_;
};

}  // namespace game
