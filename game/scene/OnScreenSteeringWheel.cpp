/*
 * Turns a finger circling the wheel's centre into a steering value. The wheel's state lives in the
 * attached scene controller: press stores a starting angle, drags add the change since the last
 * event, and onFrame publishes the result and turns the graphic. Without a live controller the
 * methods do nothing or return zero, so attach comes first.
 */
#include "game/scene/OnScreenSteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/RectTransform.h"
#include "game/scene/RodoSceneController.h"

namespace game {

using engine::Vector2;

namespace {
constexpr float kDeadZone = 20.0f;  // px around the centre where the finger's direction is ignored
}  // namespace

void OnScreenSteeringWheel::attach(RodoSceneController& controller) {
    sceneController = &controller;
    UpdateRect();
}

bool OnScreenSteeringWheel::linked() const {
    return sceneController && !sceneController->isDestroyed();
}

void OnScreenSteeringWheel::UpdateRect() {
    if (!linked()) return;
    auto* r = GetComponent<engine::RectTransform>();
    if (!r) return;
    sceneController->rectT = r->rect();
    const auto corners = r->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const float x = corners[0].x;
    const float y = corners[2].y;
    const float width = corners[2].x - corners[0].x;
    const float height = corners[2].y - corners[0].y;
    // Corners (100, 50) and (300, 250) give the centre (200, 150).
    sceneController->centerPoint = Vector2(x + width / 2, y - height / 2);
    measuredWidth_ = engine::Input::screenWidth();
    measuredHeight_ = engine::Input::screenHeight();
}

float OnScreenSteeringWheel::angleFromUp(Vector2 screenPoint) const {
    // Unsigned, from 0 to 180 degrees, so left and right look alike and DragEvent has to pick the
    // sign.
    return Vector2::Angle(Vector2(0, 1), screenPoint - sceneController->centerPoint);
}

void OnScreenSteeringWheel::PressEvent(Vector2 screenPoint) {
    if (!linked()) return;
    // The layout follows the window, so a centre measured for another screen size would steer wrongly.
    if (engine::Input::screenWidth() != measuredWidth_ || engine::Input::screenHeight() != measuredHeight_)
        UpdateRect();
    sceneController->wheelBeingHeld = true;
    // Starting from the pressed angle keeps the wheel from jumping to the finger.
    sceneController->wheelPrevAngle = angleFromUp(screenPoint);
}

void OnScreenSteeringWheel::DragEvent(Vector2 screenPoint) {
    if (!linked()) return;
    RodoSceneController& c = *sceneController;
    const float a = angleFromUp(screenPoint);
    if (Vector2::Distance(screenPoint, c.centerPoint) > kDeadZone) {
        const float d = a - c.wheelPrevAngle;
        // Right of the centre a growing angle is clockwise, left of it anticlockwise: moving from
        // 30 to 50 degrees adds 20 on the right and subtracts 20 on the left.
        if (screenPoint.x > c.centerPoint.x)
            c.wheelAngle += d;
        else
            c.wheelAngle -= d;
    }
    c.wheelAngle = std::clamp(c.wheelAngle, -c.maxAngle, c.maxAngle);
    // Stored inside the dead zone too, so leaving it does not add the whole skipped turn at once.
    c.wheelPrevAngle = a;
}

void OnScreenSteeringWheel::ReleaseEvent(Vector2 screenPoint) {
    if (!linked()) return;
    // The last movement is applied before the wheel is let go.
    DragEvent(screenPoint);
    sceneController->wheelBeingHeld = false;
}

float OnScreenSteeringWheel::GetClampedValue() const {
    if (!linked() || sceneController->maxAngle == 0.0f) return 0.0f;
    return sceneController->wheelAngle / sceneController->maxAngle;
}

float OnScreenSteeringWheel::GetAngle() const {
    return linked() ? sceneController->wheelAngle : 0.0f;
}

void OnScreenSteeringWheel::onFrame() {
    if (!linked()) return;
    RodoSceneController& c = *sceneController;
    if (c.selectControls != RodoSceneController::ControlType::mobileVolant) return;
    // A held wheel stays put; a released one turns back by at most rotateSpeed degrees per second
    // without passing zero.
    if (!c.wheelBeingHeld && c.wheelAngle != 0.0f)
        c.wheelAngle =
            engine::Mathf::MoveTowards(c.wheelAngle, 0.0f, c.rotateSpeed * engine::Time::deltaTime());
    c.RodobuttonHorizontal = GetClampedValue();
    // Negated because positive wheelAngle means clockwise, while a positive z rotation turns
    // anticlockwise.
    transform().setLocalEulerAngles(engine::Vector3(0, 0, -c.wheelAngle));
}

void OnScreenSteeringWheel::onDisable() {
    // A flag left set would stop onFrame from returning the wheel to centre.
    if (linked()) sceneController->wheelBeingHeld = false;
}

}  // namespace game
