// Shorter drawing distances for chosen layers of a camera, set when the scene starts: the camera's far
// plane becomes `defaultDistance`, every layer draws to that distance, then layers `LayerID1`…`LayerID4`
// get their own distances (a later one wins when two name the same layer). A layer id outside 0…31
// names no layer: it is refused with a message and the others still apply.
//
// `LayerDistance1ByQuality`, when given, replaces `LayerDistance1` by its entry for the quality level in
// force (the last entry for the levels past its end), so far trees can go first on slow machines; the
// distances are applied again whenever the quality level changes.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class CameraCulling : public engine::Component {
    RV_COMPONENT(CameraCulling)
  public:
    std::array<float, 32> LayerIndex{};
    float defaultDistance = 1000.0f;
    int LayerID1 = 0;
    float LayerDistance1 = 300.0f;
    int LayerID2 = 0;
    float LayerDistance2 = 300.0f;
    int LayerID3 = 0;
    float LayerDistance3 = 300.0f;
    int LayerID4 = 0;
    float LayerDistance4 = 300.0f;
    std::vector<float> LayerDistance1ByQuality;

    void onStart() override;
    void onFrame() override;

  private:
    void apply();
    int level_ = -1;
};
RV_DESCRIBE(CameraCulling) {
    RV_BASE(engine::Component);
    RV_FIELD(LayerIndex);
    RV_FIELD(defaultDistance);
    RV_FIELD(LayerID1);
    RV_FIELD(LayerDistance1);
    RV_FIELD(LayerID2);
    RV_FIELD(LayerDistance2);
    RV_FIELD(LayerID3);
    RV_FIELD(LayerDistance3);
    RV_FIELD(LayerID4);
    RV_FIELD(LayerDistance4);
    RV_FIELD(LayerDistance1ByQuality);
}

}  // namespace game
