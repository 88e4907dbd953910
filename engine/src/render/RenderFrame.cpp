/*
 * Looks up a line's width along its curve and empties a frame's item lists before they are filled
 * again.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>

namespace engine {

// The keys must be in ascending time order, because the search stops at the first key not before
// t. With keys (0, 1) and (1, 3) and a multiplier of 2, t = 0.25 gives 1.5 and then 3.
float LineStripItem::widthAt(float t) const {
    float w = 1.0f;
    if (!widthCurve.empty()) {
        if (t <= widthCurve.front().time) {
            w = widthCurve.front().value;
        } else if (t >= widthCurve.back().time) {
            w = widthCurve.back().value;
        } else {
            for (size_t i = 1; i < widthCurve.size(); ++i) {
                if (t <= widthCurve[i].time) {
                    const WidthKey& a = widthCurve[i - 1];
                    const WidthKey& b = widthCurve[i];
                    float span = b.time - a.time;
                    w = span > 0 ? Mathf::Lerp(a.value, b.value, (t - a.time) / span) : b.value;
                    break;
                }
            }
        }
    }
    return std::max(w * widthMultiplier, 0.0f);
}

// Settings, quality and time are left alone here; RenderGather::gather assigns them right
// afterwards.
void RenderFrame::clear() {
    cameras.clear();
    lights.clear();
    draws.clear();
    lines.clear();
    particles.clear();
    flares.clear();
    terrains.clear();
}

}  // namespace engine
