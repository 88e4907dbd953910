// Which of a frame's cameras are worth drawing, in what order, and which one the sun's shadow map
// follows. A screen camera whose viewport a later camera clears and covers completely would only be
// painted over, so it is left out. A camera that draws into a render texture is drawn only while its
// image is seen: some draw a drawn camera sees uses the texture and shows it at least a quarter of the
// texture's height on screen (or shows at all while it has no picture yet); and, where the quality
// level asks, only every n-th frame, the picture staying as it was in between. The shadow map follows the
// screen camera that covers most of the screen, the one the player looks through.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class RenderTexture;

struct CameraPlan {
    // Cameras with a target texture first (their images feed the screen cameras), then by depth.
    std::vector<const CameraView*> cameras;
    const CameraView* shadowCamera = nullptr;
    int covered = 0;  // screen cameras left out under a later one
    int unseen = 0;   // texture cameras left out: their image is not on screen, or not due yet

    // `lastDrawn` keeps the frame number each render texture was last drawn at, across frames; the
    // planned ones are updated to `frameNumber`.
    static CameraPlan make(const RenderFrame& frame, int width, int height, int64_t frameNumber,
                           std::unordered_map<const RenderTexture*, int64_t>& lastDrawn);
};

}  // namespace engine
