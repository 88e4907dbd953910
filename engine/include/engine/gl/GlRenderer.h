// Draws a RenderFrame with OpenGL 3.3 core (the same shaders run on OpenGL ES 3.0): forward
// shading with the sun's shadow map, point and spot lights, fog, a procedural or image sky, opaque
// then cut-out then transparent surfaces (sorted back to front), terrain splatting, instanced
// drawing of repeated mesh/material pairs, render-texture targets, viewport rectangles, per-layer
// cull distances, colour grading and bloom per camera, and pixel read-back with PNG output.
// Needs a current context (GlContext) for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/RenderResult.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct RenderStats {
    int cameras = 0;
    int camerasSkipped = 0;  // covered by a later camera, or drawing an image nobody sees this frame
    int drawCalls = 0;
    int instancedBatches = 0;  // draw calls that drew several objects at once
    int objectsDrawn = 0;      // draw items that reached the screen (all cameras)
    int objectsCulled = 0;
    int shadowCasters = 0;
    long long triangles = 0;
};

class GlRenderer {
  public:
    // Same mesh and material drawn at least this many times in one pass are drawn instanced.
    static constexpr int kInstancingThreshold = 4;

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and creates the fixed GPU objects. Must succeed before render().
    RenderResult init();
    bool ready() const;

    // Draws every camera of the frame; screen cameras draw into the default framebuffer of that
    // size. Cameras whose viewport is empty are skipped.
    void render(const RenderFrame& frame, int width, int height);

    // RGBA8 pixels of a rectangle of the default framebuffer, rows from the bottom (x, y from the
    // bottom-left corner). Parts outside the framebuffer read as zero.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) const;
    Color32 readPixel(int x, int y) const;
    // Pixels of what the last camera drew into `texture` (transparent black before the first draw).
    std::vector<uint8_t> readRenderTexture(const RenderTexture& texture) const;
    Color32 readRenderTexturePixel(const RenderTexture& texture, int x, int y) const;

    // Reads the default framebuffer and writes it as PNG (top row first, as image viewers expect).
    RenderResult writeScreenshot(const std::string& path, int width, int height) const;
    static RenderResult writePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, int width,
                                 int height);

    const RenderStats& stats() const { return stats_; }
    // Frees GPU copies of resources not drawn for `frames` frames.
    void releaseUnused(int frames);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace engine
