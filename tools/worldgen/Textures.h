// The map's procedural textures: tileable colour images with matching normal maps (asphalt, worn
// asphalt with the lane markings, red earth, grass, sand, concrete, corrugated metal, plaster, brick,
// wood, bark, leaves, water) and road signs with their text drawn in the DejaVu font. PNG files, the
// same bytes on every run.
#pragma once

#include <string>
#include <vector>

namespace worldgen {

struct TextureSet {
    std::vector<std::string> written;  // paths relative to the content folder
    std::string error;
};

// Writes every texture into `dir` (content-relative prefix `prefix`, e.g. "generated/world/tex").
TextureSet writeTextures(const std::string& dir, const std::string& prefix, unsigned seed);

// A sign face with one or two lines of text; returns "" or the error.
std::string writeSign(const std::string& path, const std::vector<std::string>& lines, bool speedLimit,
                      const std::string& fontPath);

// RGBA8 rows top first; "" or the error.
std::string writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace worldgen
