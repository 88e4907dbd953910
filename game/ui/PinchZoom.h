// Two fingers pinching zoom the camera: a perspective camera's field of view (0.1 … 179.9 degrees) or an
// orthographic camera's size (at least 0.1). On the desktop the mouse wheel pinches too.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace game {

class PinchZoom : public engine::Component {
    RV_COMPONENT(PinchZoom)
  public:
    float perspectiveZoomSpeed = 0.5f;
    float orthoZoomSpeed = 0.5f;
    engine::Camera* camera = nullptr;

    // Applies a change `g` of the finger gap (previous minus current, in pixels).
    void zoomBy(float g);
    void onStart() override;
    void onFrame() override;
};
RV_DESCRIBE(PinchZoom) {
    RV_BASE(engine::Component);
    RV_FIELD(perspectiveZoomSpeed);
    RV_FIELD(orthoZoomSpeed);
}

}  // namespace game
