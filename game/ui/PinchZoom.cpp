/*
 * Converts the change in the gap between two fingers, or a wheel step, into a camera zoom each
 * frame.
 */
#include "game/ui/PinchZoom.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace game {

void PinchZoom::onStart() {
    camera = gameObject()->GetComponent<engine::Camera>();
    if (!camera) switchOffForSetUp("no Camera on this object to zoom");
}

void PinchZoom::zoomBy(float g) {
    if (!camera) return;
    // Positive g means the gap shrank, which widens the view: from 200 to 180 pixels g is 20, and
    // a speed of 0.5 adds 10 degrees.
    if (camera->orthographic)
        camera->orthographicSize = std::max(camera->orthographicSize + g * orthoZoomSpeed, 0.1f);
    else
        camera->fieldOfView = std::clamp(camera->fieldOfView + g * perspectiveZoomSpeed, 0.1f, 179.9f);
}

void PinchZoom::onFrame() {
    using engine::Input;
    if (Input::touchCount() == 2) {
        const engine::Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        // Taking off each finger's delta gives last frame's gap, so none has to be stored.
        const float previous = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude();
        zoomBy(previous - (a.position - b.position).magnitude());
    }
    // A wheel notch counts as a 20-pixel pinch.
    if (const float scroll = Input::mouseScrollDelta().y; scroll != 0) zoomBy(-scroll * 20.0f);
}

}  // namespace game
