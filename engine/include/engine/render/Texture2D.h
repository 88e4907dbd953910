// A texture whose RGBA8 pixels live in memory: written pixel by pixel (skid marks, generated
// patterns) or decoded from PNG/JPEG bytes. Writes change the memory copy at once; the renderer
// sees them after apply(), which bumps the version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderResult.h"
#include "engine/render/Texture.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 fromColor(const Color& c);
    Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class Texture2D : public Texture {
  public:
    static constexpr int kMaxSize = 16384;

    // Sizes outside 1…16384 are clamped with a warning. Pixels start transparent black.
    Texture2D(int width, int height, bool mipChain = true);
    TextureKind kind() const override { return TextureKind::Texture2D; }

    bool mipChain() const { return mipChain_; }

    // Coordinates outside the texture follow the wrap mode (repeat/mirror wrap, clamp clamps).
    void setPixel(int x, int y, const Color& c);
    Color getPixel(int x, int y) const;
    void setPixel32(int x, int y, Color32 c);
    Color32 getPixel32(int x, int y) const;
    // Row by row from the bottom-left corner; the count must be width × height.
    RenderResult setPixels(const std::vector<Color>& colors);
    RenderResult setPixels32(const std::vector<Color32>& colors);
    std::vector<Color> getPixels() const;
    void fill(const Color& c);
    // Bilinear sample at normalized coordinates.
    Color getPixelBilinear(float u, float v) const;
    // Publishes the pixel changes to the renderer.
    void apply() { touch(); }
    // New size; pixels are cleared.
    void reinitialize(int width, int height);
    // Decodes PNG/JPEG/TGA/BMP bytes, replacing size and pixels; refused bytes leave the texture as it
    // was.
    RenderResult loadImage(const std::vector<uint8_t>& bytes);
    RenderResult loadImageFile(const std::string& path);

    const Color32* data() const { return pixels_.data(); }

  private:
    size_t index(int x, int y) const;
    bool mipChain_;
    std::vector<Color32> pixels_;
};

}  // namespace engine
