// Builds the career map from its description: the terrain file, the road ribbons, bridges, water,
// buildings, trees and crops as mesh files, the textures, the map template (every place a named object
// tree with its trigger volumes and markers), the GPS road graph with offset lanes, the traffic lane
// centre lines and the minimap image. Same description, same bytes.
#pragma once

#include <string>

#include "WorldDesc.h"

namespace worldgen {

struct BuildPaths {
    std::string contentDir;  // the content folder; everything is written below it
    std::string fontPath;    // the DejaVu font the signs are lettered with
};

struct BuildReport {
    std::string error;
    double roadKilometres = 0;
    int places = 0;
    int trees = 0;
    int files = 0;
};

BuildReport buildWorld(const WorldDesc& desc, const BuildPaths& paths);

}  // namespace worldgen
