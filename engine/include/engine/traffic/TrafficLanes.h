// The lanes traffic drives on: a directed graph of lane centre points. A lane file lists one-way lanes
// as point lines, each with its speed limit:
//   {"lanes": [{"road": "BR-153", "speed": 80, "points": [[x, y, z], ...]}, ...]}
// Where a lane ends on the point another starts from (within half a metre), the two are joined, so
// the graph branches at junctions and turns round at dead ends where a road's two lanes meet. A node
// with more than one way in or out is a junction: cars give way to each other there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

struct TrafficNode {
    Vector3 position;
    float speedLimit = 22.0f;  // m/s on the way out of this node
    std::vector<int32_t> next;
    int32_t inCount = 0;
    bool junction = false;
};

class TrafficLanes {
  public:
    // The lanes of `lanes`; on a fault `error` names the lane and point and the result is empty.
    static TrafficLanes fromJson(const Json& lanes, std::string& error);
    // Reads a lane file; `error` names the file and what is wrong with it.
    static TrafficLanes load(const std::string& path, std::string& error);

    const std::vector<TrafficNode>& nodes() const { return nodes_; }
    const TrafficNode& node(int32_t i) const { return nodes_[static_cast<size_t>(i)]; }
    int32_t size() const { return static_cast<int32_t>(nodes_.size()); }
    bool empty() const { return nodes_.empty(); }
    float length(int32_t a, int32_t b) const;
    double totalLength() const;

    // Nodes that have a way out, within `radius` of `p` on the ground plane, in index order.
    void nodesNear(const Vector3& p, float radius, std::vector<int32_t>& out) const;
    // The node nearest `p` on the ground plane that has a way out; -1 for an empty graph.
    int32_t nearestNode(const Vector3& p) const;
    // Moves every lane point by `by` (the world was moved back under the player).
    void shift(const Vector3& by);

  private:
    void buildIndex();
    std::vector<TrafficNode> nodes_;
    // A coarse grid over the ground plane for the queries above.
    float cell_ = 100.0f;
    float minX_ = 0, minZ_ = 0;
    int32_t cols_ = 0, rows_ = 0;
    std::vector<std::vector<int32_t>> grid_;
};

}  // namespace engine
