/*
 * Turns drags into a stick vector and springs it back after release. Both paths end in SetAxis,
 * which limits the vector, moves the knob and publishes the two axis values; _isDragging decides
 * whether the spring may act.
 */
#include "game/scene/Joystick.h"

#include <algorithm>

#include "engine/input/EventSystem.h"

namespace game {

using engine::Vector2;

namespace {
constexpr float kSpringRate = 25.0f;  // 1/s: how fast a released stick returns
constexpr float kSnapLength = 0.1f;   // a released stick this short is centred
}  // namespace

engine::RectTransform* Joystick::rectangle() {
    if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
    return _rectTransform;
}

void Joystick::setFromScreenPoint(Vector2 screenPoint) {
    engine::RectTransform* r = rectangle();
    if (!r) return;
    Vector2 local;
    // A point that cannot be converted leaves the stick where it was.
    if (!r->ScreenPointToLocalPointInRectangle(screenPoint, local)) return;
    const engine::Rect box = r->rect();
    if (box.width <= 0 || box.height <= 0) return;
    // In a box 200 wide, a local x of 50 gives 0.5.
    SetAxis(Vector2(local.x / (box.width / 2), local.y / (box.height / 2)));
}

void Joystick::OnBeginDrag(engine::PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    // Being selected is what lets OnDeselect end the drag later.
    if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(gameObject());
    setFromScreenPoint(e.position);
    _isDragging = true;
}

void Joystick::OnDrag(engine::PointerEventData& e) {
    // Screen-overlay canvases need no camera for the conversion, so the press camera plays no part here.
    setFromScreenPoint(e.position);
}

void Joystick::OnEndDrag(engine::PointerEventData&) {
    _isDragging = false;
}

void Joystick::OnDeselect(engine::PointerEventData&) {
    _isDragging = false;
}

void Joystick::onDisable() {
    _isDragging = false;
}

void Joystick::onAfterFrame() {
    if (_isDragging || (_axis.x == 0 && _axis.y == 0)) return;
    // At 0.02 s per frame half the length is lost each time: 1, 0.5, 0.25, 0.125, then 0.0625,
    // which snaps to zero.
    const Vector2 n = _axis - _axis * (engine::Time::deltaTime() * kSpringRate);
    SetAxis(n.magnitude() > kSnapLength ? n : Vector2(0, 0));
}

void Joystick::SetAxis(Vector2 value) {
    // Scaling keeps the direction: (3, 4) becomes (0.6, 0.8).
    _axis = value.magnitude() > 1.0f ? value.normalized() : value;
    UpdateJoystickGraphic();
    joystickHorizontal = _axis.x;
    joystickVertical = _axis.y;
}

void Joystick::UpdateJoystickGraphic() {
    if (!_joystickGraphic || !runtime().isAlive(_joystickGraphic->gameObject())) return;
    engine::RectTransform* r = rectangle();
    if (!r) return;
    const engine::Rect box = r->rect();
    // The longer side sets the reach on both axes, so the knob's path stays a circle in an oblong
    // box.
    const float reach = std::max(box.width, box.height) * 0.5f;
    _joystickGraphic->transform().setLocalPosition(engine::Vector3(_axis.x * reach, _axis.y * reach, 0));
}

}  // namespace game
