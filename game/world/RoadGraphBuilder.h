// Builds a road graph from road centre lines, for map making and for generated test graphs.
//
// Each road is a polyline. Its points are kept and every segment is divided evenly so that no step
// is longer than `spacing`; consecutive points are joined both ways (in drawing order only for a
// one-way road). Junctions are joined: points of any roads closer than `junctionRadius` become one
// point, and a road that ends on another road's side is joined to a point inserted there. Heights
// count, so a bridge does not join the road under it.
//
// Input document:
//   {"spacing": 10, "junctionRadius": 1,
//    "roads": [{"name": "...", "points": [[x,y,z], ...], "oneWay": false, "weight": 0}, ...]}
// "spacing" (metres, default 10) and "junctionRadius" (metres, default 1) are optional, as are a
// road's "name" (used in messages), "oneWay" (default false) and "weight" (default 0: the search
// penalty of the road's points; a merged point keeps the largest).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "game/world/Point.h"

namespace game {

struct RoadPolyline {
    std::string name;
    std::vector<engine::Vector3> points;
    bool oneWay = false;
    int32_t weight = 0;
};

struct RoadNetwork {
    float spacing = 10;        // metres between points along a road, at most
    float junctionRadius = 1;  // metres; points closer than this are one point
    std::vector<RoadPolyline> roads;
};

struct RoadNetworkResult {
    RoadNetwork network;
    std::string error;
    bool ok() const { return error.empty(); }
};

struct RoadGraphResult {
    std::vector<Point> points;
    std::string error;
    bool ok() const { return error.empty(); }
};

class RoadGraphBuilder {
  public:
    static constexpr float MinSpacing = 0.1f;
    static constexpr float MaxSpacing = 100000.0f;
    static constexpr float MaxCoordinate = 1.0e7f;
    static constexpr int64_t MaxPoints = 20'000'000;

    [[nodiscard]] static RoadNetworkResult load(const std::string& path);
    [[nodiscard]] static RoadNetworkResult parse(std::string_view text, const std::string& source);
    [[nodiscard]] static RoadNetworkResult fromJson(const nlohmann::json& document);

    // The first fault of a network (naming the road and point), or "" when it can be built.
    static std::string check(const RoadNetwork& network);

    [[nodiscard]] static RoadGraphResult build(const RoadNetwork& network);
};

}  // namespace game
