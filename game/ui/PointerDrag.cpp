/*
 * Builds the finger list afresh on each call from the touches and the left mouse button, and asks
 * the event system whether each one is over a widget. The mouse's last position and movement are
 * shared by all callers.
 */
#include "game/ui/PointerDrag.h"

#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"

namespace game::pointer_drag {

namespace {
// The mouse's movement is measured once per frame, however many tools ask.
struct MouseTrack {
    // No frame has this number, so the first call measures.
    int frame = -1;
    engine::Vector2 last, delta;
};
MouseTrack gMouse;
}  // namespace

std::vector<Finger> fingers() {
    using engine::Input;
    std::vector<Finger> out;
    auto* events = engine::EventSystem::current();
    for (const engine::Touch& t : Input::touches())
        out.push_back({t, events && events->IsPointerOverGameObject(t.fingerId)});
    const engine::Vector3 m3 = Input::mousePosition();
    const engine::Vector2 m{m3.x, m3.y};
    // A second measurement in the same frame would compare the position with itself and give later
    // callers zero movement.
    if (gMouse.frame != engine::Time::frameCount()) {
        gMouse.delta = m - gMouse.last;
        gMouse.last = m;
        gMouse.frame = engine::Time::frameCount();
    }
    const bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0),
               up = Input::GetMouseButtonUp(0);
    if (down || held || up) {
        engine::Touch t;
        t.fingerId = Input::kMousePointerId;
        t.position = m;
        // A press starts without movement, as the last position may date from many frames ago.
        t.deltaPosition = down ? engine::Vector2{} : gMouse.delta;
        t.phase = down ? engine::TouchPhase::Began
                  : up ? engine::TouchPhase::Ended
                       : (t.deltaPosition.x != 0 || t.deltaPosition.y != 0 ? engine::TouchPhase::Moved
                                                                           : engine::TouchPhase::Stationary);
        out.push_back({t, events && events->IsPointerOverGameObject(Input::kMousePointerId)});
    }
    return out;
}

}  // namespace game::pointer_drag
