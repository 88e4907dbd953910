// Accident scenes on the career map's road shoulders: a crashed car, a second one on its side, a police
// car with its lights flashing and cones closing the lane's edge. Each scene carries `Acidente`, so on any
// given drive only a few of them are there.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace worldgen {

struct AccidentSite {
    std::string road;
    engine::Vector3 at;  // the scene's centre on the shoulder, on the ground
    float yaw = 0;       // degrees; +z runs along the road, +x away from it
    float roadEdge = 0;  // metres from the centre to the paved edge, along -x
};

// "Acidentes": one scene per site.
nlohmann::json accidentScenes(const std::vector<AccidentSite>& sites);

}  // namespace worldgen
