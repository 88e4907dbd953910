/*
 * Brings the size, depth and sample count of a render texture to supported values, so that callers
 * may pass any number.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <string>

#include "engine/render/RenderResult.h"

namespace engine {

namespace {
constexpr int kMaxRenderTextureSize = 8192;

// Used by both the constructor and resize, so 0 becomes 1 and 10000 becomes 8192, each with a
// warning.
int clampSize(int v) {
    if (v < 1 || v > kMaxRenderTextureSize) {
        int c = std::clamp(v, 1, kMaxRenderTextureSize);
        renderWarning("RenderTexture: size " + std::to_string(v) + " is outside 1…8192; using " +
                      std::to_string(c));
        return c;
    }
    return v;
}
}  // namespace

// Depth is rounded down to 24, 16 or none: 32 gives 24, 20 gives 16 and 8 gives 0.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(clampSize(width), clampSize(height)),
      depthBits_(depthBits >= 24 ? 24 : (depthBits >= 16 ? 16 : 0)) {
    wrapMode = TextureWrapMode::Clamp;
}

// Rounds down to 1, 2, 4 or 8 samples, so 6 becomes 4.
void RenderTexture::setAntiAliasing(int samples) {
    antiAliasing_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
    touch();
}

void RenderTexture::resize(int width, int height) {
    width_ = clampSize(width);
    height_ = clampSize(height);
    touch();
}

}  // namespace engine
