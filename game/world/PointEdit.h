// One road point as a map maker lays it out: a child of the GPS object whose child order is its
// index. `GPS.LoadGPSData` turns these children into the compact graph the GPS searches.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class PointEdit : public engine::Component {
    RV_COMPONENT(PointEdit)
  public:
    // The point this one was drawn from; an authoring aid the search never reads.
    PointEdit* origin = nullptr;
    // Points reachable from this one. Edges are one-way: a two-way road lists each end in the other.
    std::vector<PointEdit*> neighbours;
    engine::Vector3 position;
    // Search penalty of the point.
    int32_t weight = 0;
    // Place among the GPS object's children; `LoadGPSData` writes it.
    int32_t index = 0;
};

RV_DESCRIBE(PointEdit) {
    RV_BASE(engine::Component);
    RV_FIELD(origin);
    RV_FIELD(neighbours);
    RV_FIELD(position);
    RV_FIELD(weight);
    RV_FIELD(index);
}

}  // namespace game
