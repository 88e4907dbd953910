// The binary terrain file the world generator writes (".rvt"), so a map's height field and texture
// layers load in one read instead of millions of numbers in scene JSON. Little-endian layout:
//   "RVT1", u32 resolutionX, u32 resolutionZ, f32 size x, y, z, u32 alphamapWidth, u32 alphamapHeight,
//   u32 alphamapLayers, f32 heights[resolutionX × resolutionZ] (row-major in z, as the Terrain field:
//   fractions 0…1 of size.y),
//   u8 weights[alphamapWidth × alphamapHeight × alphamapLayers] (0…255 for 0…1, ordered z, x, layer).
// Reading checks every size against the bytes present; a damaged file is refused with the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TerrainFileData {
    int resolutionX = 0;
    int resolutionZ = 0;
    Vector3 size;
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    int alphamapLayers = 0;
    std::vector<float> heights;
    std::vector<float> alphamaps;  // 0…1, stored as bytes
};

class TerrainFile {
  public:
    static constexpr int kMaxResolution = 8193;
    static constexpr int kMaxLayers = 16;

    static std::vector<uint8_t> encode(const TerrainFileData& data);
    static bool decode(const uint8_t* bytes, size_t size, TerrainFileData& out, std::string& error);
    static bool read(const std::string& path, TerrainFileData& out, std::string& error);
    // Through a temporary file and a rename. "" on success.
    static std::string write(const std::string& path, const TerrainFileData& data);
};

}  // namespace engine
