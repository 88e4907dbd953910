// The maps rodovia-mapgen makes: the sample custom map shipped in content/maps (a ring road with a dirt
// track to a farm, houses, lamps, trees, a ramp and a minimap overlay, using every name marker), and large
// synthetic maps for measuring the OBJ reader. Both are deterministic.
#pragma once

#include <cstdint>
#include <string>

namespace mapgen {

struct GeneratedMap {
    std::string obj;
    std::string mtl;
};

inline constexpr const char* kSampleMtlName = "sample.mtl";

GeneratedMap generateSampleMap();

// Writes an OBJ of at least `targetBytes` (and a small MTL beside it, named after it) made of terrain
// tiles, each an object with positions, texture coordinates, normals and quads, as exporters write large
// scenes. Returns false with `error` set if the files cannot be written.
bool writeLargeMap(const std::string& objPath, std::uint64_t targetBytes, std::string& error);

}  // namespace mapgen
