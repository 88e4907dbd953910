// The road graph the GPS searches: one search node per road point, the nearest-point query and the
// route search. The search is A*-like with fixed rules that decide every tie, so the same graph and
// query always give the same route:
//   - leg cost is the squared straight-line distance, truncated to a 32-bit int and saturated at
//     2147483647; the same function estimates the remaining cost to the destination;
//   - the node expanded next has the lowest gCost + hCost + weight, the earliest opened on a tie;
//     a node's weight delays its expansion but is never added to a path's cost;
//   - path costs are summed in 64 bits from an infinite initial cost;
//   - edges are one-way; an expanded node is never opened again.
// A search costs O(k log k) for the k nodes it touches, independent of the graph's size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/world/Point.h"
#include "game/world/PointIndex.h"
#include "game/world/Ponto.h"

namespace game {

class RoadGraph {
  public:
    RoadGraph() = default;
    // Builds the search nodes. Neighbour indices out of range are left out; `checkPoints` says which.
    explicit RoadGraph(const std::vector<Point>& points);

    // The first fault of a compact graph ("point 3: neighbour 7 is out of range ..."), or "" when sound.
    static std::string checkPoints(const std::vector<Point>& points);

    const std::vector<Ponto>& pontos() const { return pontos_; }
    int32_t size() const { return static_cast<int32_t>(pontos_.size()); }
    bool empty() const { return pontos_.empty(); }

    // Squared distance truncated towards zero to 32 bits; 2147483647 when larger.
    static int32_t CalcularDistancia(const Ponto& a, const Ponto& b);
    int32_t CalcularDistancia(int32_t a, int32_t b) const;

    // The node nearest `position` (ties to the lowest index), -1 when the graph has none.
    int32_t FindNearestPoint(const engine::Vector3& position) const;

    // Searches from `inicio` to `destino`. On success `rota` becomes the path, start first, and the
    // result is true; otherwise `rota` is left as it was.
    bool FindRoute(int32_t inicio, int32_t destino, std::vector<int32_t>& rota);

    // The path of the latest search that ends at `destino`, from the start node to it.
    std::vector<int32_t> RetornarCaminho(int32_t destino) const;

    std::vector<engine::Vector3> positionsOf(const std::vector<int32_t>& route) const;

    // Sum of the leg costs along a route, in 64 bits.
    int64_t routeCost(const std::vector<int32_t>& route) const;

    // Nodes expanded by the latest search (for profiling and tests).
    int32_t lastExpansions() const { return lastExpansions_; }

  private:
    enum : uint8_t { Untouched = 0, Open = 1, Closed = 2 };
    struct OpenEntry {
        int64_t f;
        uint32_t order;
        int32_t node;
    };

    bool valid(int32_t i) const { return i >= 0 && i < size(); }
    void resetSearch();

    std::vector<Ponto> pontos_;
    PointIndex index_;

    // Search scratch, kept between searches so that only the nodes a search touched are reset.
    std::vector<uint8_t> state_;
    std::vector<uint32_t> openOrder_;
    std::vector<int32_t> touched_;
    std::vector<OpenEntry> heap_;
    int32_t lastExpansions_ = 0;
};

}  // namespace game
