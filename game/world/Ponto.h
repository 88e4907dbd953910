// The search node built from a road point: its resolved neighbours and the bookkeeping of the
// latest route search (best known cost from the start, estimate to the destination, predecessor).
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct Ponto {
    // Costs are 64-bit so that long routes never overflow; a node the latest search has not
    // reached holds this value in `gCost`.
    static constexpr int64_t InfiniteCost = std::numeric_limits<int64_t>::max();

    // Index of the predecessor on the best path found so far, -1 when none.
    int32_t origem = -1;
    // Indices of the neighbour nodes, in the point's list order.
    std::vector<int32_t> Destinos;
    engine::Vector3 posicao;
    int32_t peso = 0;
    int64_t gCost = InfiniteCost;
    int64_t hCost = 0;

    // The weight penalises choosing this node but is not part of any path cost.
    int64_t fCost() const { return gCost == InfiniteCost ? InfiniteCost : gCost + hCost + peso; }
};

}  // namespace game
