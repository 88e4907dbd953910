// The rear-view mirrors of a vehicle: at start either their cameras are switched on (each draws the
// mirror image into the texture its mirror surface shows) or, with mirrors off, the mirror surfaces get a
// plain shared material and the cameras stay as the scene has them.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/MaterialAsset.h"

namespace game {

class Mirrors : public engine::Component {
    RV_COMPONENT(Mirrors)
  public:
    bool enableMirrors = true;
    engine::MaterialAsset* standardMaterial = nullptr;
    std::vector<engine::GameObject*> camerasArray;
    std::vector<engine::GameObject*> mirrorsArray;

    void onStart() override;
};

RV_DESCRIBE(Mirrors) {
    RV_BASE(engine::Component);
    RV_FIELD(enableMirrors);
    RV_FIELD(standardMaterial);
    RV_FIELD(camerasArray);
    RV_FIELD(mirrorsArray);
}

}  // namespace game
