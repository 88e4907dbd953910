// Fills a RenderFrame from the live scene: every enabled camera, light, mesh renderer, line strip,
// particle system and flare on an active object, with the render settings and quality in force. It
// needs no GPU, so headless runs and tests see exactly what a window would draw.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class RenderGather {
  public:
    // Replaces the lists of `frame` (keeping their memory). Pointers in it stay valid until the
    // scene changes (a destroy or a scene load at the end of a frame).
    static void gather(Runtime& runtime, RenderFrame& frame);
};

}  // namespace engine
