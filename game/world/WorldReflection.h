// Reflection of the road-graph records the GPS keeps in scene files, so `GPS.points` loads, saves and
// can be watched like any other field.
#pragma once

#include "engine/core/Reflect.h"
#include "game/world/Point.h"

namespace game {

RV_DESCRIBE(Point) {
    RV_FIELD(origin);
    RV_FIELD(neighbours);
    RV_FIELD(position);
    RV_FIELD(weight);
}

}  // namespace game
