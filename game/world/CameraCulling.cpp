/*
 * Gives a camera its far plane and a table of 32 layer distances. Both are set in apply(), which
 * onStart runs once a Camera is found and onFrame repeats when a per-quality list exists and the
 * quality level has changed. The level last applied is kept in level_, so frames without a change
 * cost one comparison.
 */
#include "game/world/CameraCulling.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderGlobals.h"

namespace game {

void CameraCulling::onStart() {
    if (!GetComponent<engine::Camera>()) {
        switchOffForSetUp("needs a Camera on the same object");
        return;
    }
    apply();
}

void CameraCulling::onFrame() {
    if (!LayerDistance1ByQuality.empty() && engine::RenderGlobals::quality().getQualityLevel() != level_)
        apply();
}

void CameraCulling::apply() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    level_ = engine::RenderGlobals::quality().getQualityLevel();
    // The level is clamped to the list: with three entries, level 5 reads entry 2 and level -1
    // reads entry 0.
    if (!LayerDistance1ByQuality.empty())
        LayerDistance1 = LayerDistance1ByQuality[std::min(static_cast<size_t>(std::max(level_, 0)),
                                                          LayerDistance1ByQuality.size() - 1)];
    cam->farClipPlane = defaultDistance;
    // Refilling the whole table first gives layers not named below the default distance.
    LayerIndex.fill(defaultDistance);
    const std::pair<int, float> layers[] = {{LayerID1, LayerDistance1},
                                            {LayerID2, LayerDistance2},
                                            {LayerID3, LayerDistance3},
                                            {LayerID4, LayerDistance4}};
    for (size_t i = 0; i < 4; ++i) {
        const auto [id, distance] = layers[i];
        if (id < 0 || id > 31) {
            runtime().log().error(gameObject()->name + ": CameraCulling.LayerID" + std::to_string(i + 1) +
                                  ": " + std::to_string(id) +
                                  " is not a layer (0 to 31); its distance is not used");
            continue;
        }
        LayerIndex[static_cast<size_t>(id)] = distance;
    }
    cam->layerCullDistances = LayerIndex;
}

}  // namespace game
