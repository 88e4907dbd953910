// A texture that cameras draw into (mirrors, the minimap) and materials can show. The renderer owns
// the GPU side; this object only carries the size and format wanted.
#pragma once

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
  public:
    // Sizes outside 1…8192 are clamped with a warning; depth is 0, 16 or 24 bits.
    RenderTexture(int width, int height, int depthBits = 24);
    TextureKind kind() const override { return TextureKind::RenderTexture; }

    int depth() const { return depthBits_; }
    // Multisample count 1, 2, 4 or 8; other values round down to one of them.
    int antiAliasing() const { return antiAliasing_; }
    void setAntiAliasing(int samples);
    // New size (bumps the version so the renderer rebuilds its buffers).
    void resize(int width, int height);

  private:
    int depthBits_;
    int antiAliasing_ = 1;
};

}  // namespace engine
