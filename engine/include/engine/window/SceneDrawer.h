// Draws the scene of each frame into the window and plays its sound: it installs the render system and the
// audio system, and draws every camera into the current GL context after the frame. A machine that cannot
// draw the scene clears to the sky colour instead, so the interface still shows and the game stays playable.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

class SceneDrawer {
  public:
    static constexpr Color kSkyColor{0.53f, 0.72f, 0.9f, 1.0f};

    // Installs rendering (at this screen size) and sound; safe to call again on a resize.
    static void install(Runtime& runtime, int pixelWidth, int pixelHeight);

    explicit SceneDrawer(Runtime& runtime) : runtime_(runtime) {}
    // Clears to the sky and draws the scene at `width`×`height` pixels of the current framebuffer.
    void draw(int width, int height);
    // Why the scene is not drawn (empty while it is).
    const std::string& problem() const { return problem_; }

  private:
    Runtime& runtime_;
    std::string problem_;
};

}  // namespace engine
