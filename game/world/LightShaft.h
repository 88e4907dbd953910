// A beam of light through a window or the trees (a soft additive mesh) that fades out as the camera
// comes within `startDistance` and back in as it goes away, at `fadeSpeed` alpha a second. It works only
// while it is on the main camera's screen; off screen it keeps its alpha.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class LightManager;

class LightShaft : public engine::Component {
    RV_COMPONENT(LightShaft)
  public:
    engine::Transform* target = nullptr;
    LightManager* manager = nullptr;
    float startDistance = 100;
    float fadeSpeed = 30;
    float distance = 0;
    engine::MeshRenderer* mr = nullptr;
    bool canCompute = false;

    void onStart() override;
    void onFrame() override;
    // Whether its mesh is in the main camera's view (what switches `canCompute`).
    bool onScreen() const;

  private:
    engine::Coroutine TakeCamera();
};

RV_DESCRIBE(LightShaft) {
    RV_BASE(engine::Component);
    RV_FIELD(target);
    RV_FIELD(manager);
    RV_FIELD(startDistance);
    RV_FIELD(fadeSpeed);
    RV_FIELD(distance);
    RV_FIELD(canCompute);
}

}  // namespace game

// The manager's own header needs this one whole, so it comes last.
#include "game/world/LightManager.h"  // IWYU pragma: keep

RV_EXTERN_TYPE(game::LightShaft)
