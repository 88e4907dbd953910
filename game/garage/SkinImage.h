// Turns picture bytes from outside the game (a downloaded address, a picked file) into a skin texture,
// checking them before anything decodes them: only PNG and JPEG, at most 4096 × 4096 pixels once
// decoded. Failures come back as the sentence the player reads, in Portuguese.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace game::skin {

inline constexpr int kMaxSide = 4096;

// Decodes `bytes` into a texture with mipmaps, scaled down so neither side exceeds `maxSize` (when
// above 0). Returns null and sets `error` when the bytes are refused.
std::shared_ptr<engine::Texture2D> decode(const std::vector<uint8_t>& bytes, int maxSize, std::string& error);

// Reads a picture file of at most `maxBytes` and decodes it as above.
std::shared_ptr<engine::Texture2D> loadFile(const std::string& path, int maxSize, std::string& error);

}  // namespace game::skin
