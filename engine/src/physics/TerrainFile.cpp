/*
 * Converts terrain data to and from a little-endian binary format, and loads or stores it as a
 * whole file. A fixed header with the sizes is followed by the heights as 32-bit floats and then
 * the layer weights as single bytes. encode and decode spell out the same field order by hand, so
 * a change to one must be made in the other. decode checks everything before handing over the
 * result, so a failed read leaves the caller's data as it was.
 */
#include "engine/physics/TerrainFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/FileAccess.h"

namespace engine {

namespace {
constexpr char kMagic[4] = {'R', 'V', 'T', '1'};
// Adds up to 36 bytes, which is also the offset of the first height.
constexpr size_t kHeader = 4 + 4 * 2 + 4 * 3 + 4 * 3;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    // Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    // Copying the bits with memcpy avoids the undefined behaviour of reading a float through an
    // integer pointer.
    std::memcpy(&bits, &f, 4);
    putU32(out, bits);
}
uint32_t getU32(const uint8_t* p) {
    // Each byte is widened to unsigned before shifting; otherwise it would be promoted to signed
    // int, and a top byte of 0x80 or more would run into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
float getFloat(const uint8_t* p) {
    uint32_t bits = getU32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
}  // namespace

std::vector<uint8_t> TerrainFile::encode(const TerrainFileData& d) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    out.reserve(kHeader + d.heights.size() * 4 + d.alphamaps.size());
    putU32(out, static_cast<uint32_t>(d.resolutionX));
    putU32(out, static_cast<uint32_t>(d.resolutionZ));
    putFloat(out, d.size.x);
    putFloat(out, d.size.y);
    putFloat(out, d.size.z);
    putU32(out, static_cast<uint32_t>(d.alphamapWidth));
    putU32(out, static_cast<uint32_t>(d.alphamapHeight));
    putU32(out, static_cast<uint32_t>(d.alphamapLayers));
    for (float h : d.heights) putFloat(out, h);
    // Weights outside 0 to 1 are clamped and the rest rounded to 256 levels, so 0.5 is stored as
    // 128 and comes back as about 0.502.
    for (float w : d.alphamaps)
        out.push_back(static_cast<uint8_t>(std::lround(std::clamp(w, 0.0f, 1.0f) * 255.0f)));
    return out;
}

bool TerrainFile::decode(const uint8_t* bytes, size_t size, TerrainFileData& out, std::string& error) {
    // The length test comes first, since memcmp and the header reads below need all those bytes to
    // exist.
    if (size < kHeader || std::memcmp(bytes, kMagic, 4) != 0) {
        error = "not a terrain file (no RVT1 header)";
        return false;
    }
    TerrainFileData d;
    const uint8_t* p = bytes + 4;
    const uint32_t rx = getU32(p), rz = getU32(p + 4);
    d.size = {getFloat(p + 8), getFloat(p + 12), getFloat(p + 16)};
    const uint32_t aw = getU32(p + 20), ah = getU32(p + 24), layers = getU32(p + 28);
    // A grid needs two samples a side to form a cell. The upper limits are checked before the
    // sizes are multiplied or used to allocate.
    if (rx < 2 || rz < 2 || rx > kMaxResolution || rz > kMaxResolution || layers > kMaxLayers ||
        aw > kMaxResolution || ah > kMaxResolution || (layers > 0 && (aw == 0 || ah == 0))) {
        error = "terrain file has impossible sizes (" + std::to_string(rx) + "x" + std::to_string(rz) +
                " heights, " + std::to_string(aw) + "x" + std::to_string(ah) + "x" + std::to_string(layers) +
                " weights)";
        return false;
    }
    // Only x and z must be positive; the vertical size just has to be finite.
    if (!(std::isfinite(d.size.x) && std::isfinite(d.size.y) && std::isfinite(d.size.z)) || d.size.x <= 0 ||
        d.size.z <= 0) {
        error = "terrain file has an invalid size";
        return false;
    }
    const size_t heights = size_t(rx) * rz, weights = layers ? size_t(aw) * ah * layers : 0;
    // The length must match exactly, so extra bytes are refused too: 2x2 heights without layers
    // need 36 + 16 = 52 bytes.
    if (size != kHeader + heights * 4 + weights) {
        error = "terrain file is " + std::to_string(size) + " bytes, expected " +
                std::to_string(kHeader + heights * 4 + weights) + " (truncated or damaged)";
        return false;
    }
    d.resolutionX = static_cast<int>(rx);
    d.resolutionZ = static_cast<int>(rz);
    // Without layers the stored weight dimensions mean nothing and are reset to 0.
    d.alphamapWidth = layers ? static_cast<int>(aw) : 0;
    d.alphamapHeight = layers ? static_cast<int>(ah) : 0;
    d.alphamapLayers = static_cast<int>(layers);
    d.heights.resize(heights);
    const uint8_t* h = bytes + kHeader;
    for (size_t i = 0; i < heights; ++i) {
        d.heights[i] = getFloat(h + 4 * i);
        if (!std::isfinite(d.heights[i])) {
            error = "terrain file has a height that is not a number at sample " + std::to_string(i);
            return false;
        }
    }
    d.alphamaps.resize(weights);
    const uint8_t* w = h + heights * 4;
    for (size_t i = 0; i < weights; ++i) d.alphamaps[i] = w[i] / 255.0f;
    out = std::move(d);
    return true;
}

bool TerrainFile::read(const std::string& path, TerrainFileData& out, std::string& error) {
    std::string text, why;
    if (!readRegularFile(path, kMaxDataFileBytes, text, why)) {
        // The reason in why completes this sentence, so it has to read on after "it".
        error = "cannot open \"" + path + "\": it " + why;
        return false;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    return decode(bytes.data(), bytes.size(), out, error);
}

std::string TerrainFile::write(const std::string& path, const TerrainFileData& data) {
    const std::vector<uint8_t> bytes = encode(data);
    return replaceWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace engine
