// Small graph builders shared by the GPS tests.
#pragma once

#include <vector>

#include "game/world/Point.h"

namespace game::testing {

inline Point pt(float x, float y, float z, std::vector<int32_t> neighbours, int32_t weight = 0) {
    Point p;
    p.position = {x, y, z};
    p.neighbours = std::move(neighbours);
    p.weight = weight;
    return p;
}

// Points every `step` metres along +z from the origin, joined both ways.
inline std::vector<Point> straightRoad(int count, float step) {
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        std::vector<int32_t> n;
        if (i > 0) n.push_back(i - 1);
        if (i + 1 < count) n.push_back(i + 1);
        points.push_back(pt(0, 0, static_cast<float>(i) * step, n));
    }
    return points;
}

}  // namespace game::testing
