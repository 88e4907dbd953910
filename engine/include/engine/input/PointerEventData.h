// What a pointer event tells the widget that receives it: which pointer, where it is and where it was
// pressed, how far it moved this frame, and which objects it pressed, drags and hovers.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Camera;

struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, 0… fingers
    Vector2 position;    // screen pixels, origin bottom-left
    Vector2 delta;
    Vector2 pressPosition;
    GameObject* pointerEnter = nullptr;  // the widget under the pointer (the hit, before bubbling)
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    GameObject* pointerCurrentRaycast = nullptr;
    GameObject* pointerPressRaycast = nullptr;
    // The camera that saw the press; null for screen-overlay canvases, the only kind there is.
    Camera* pressEventCamera = nullptr;
    Camera* enterEventCamera = nullptr;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine
