// The compact road-graph record: one road point with the indices of the points reachable from it.
// A graph is a list of these; a point's index is its position in that list. This is the form kept
// in scenes and in graph files, and the input from which the search nodes are built.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct Point {
    // Authoring aid only (the point this one was drawn from, -1 when none); never read by the search.
    int32_t origin = -1;
    // Points reachable from this one. Edges are one-way: a two-way road lists each end in the other.
    std::vector<int32_t> neighbours;
    engine::Vector3 position;
    // Penalty for expanding this point during a search; it never adds to the cost of a path.
    int32_t weight = 0;

    bool operator==(const Point&) const = default;
};

}  // namespace game
