// The size of the screen the game draws to, in pixels. The render system sets it (the window, or the
// headless runner's default 1280×720); cameras without a target texture measure screen points on it.
#pragma once

namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    // Sizes below 1 are raised to 1.
    static void setSize(int width, int height);
};

}  // namespace engine
