/*
 * Places a camera behind a car each frame and lets touches steer it. The input methods only change
 * the goals NovaYRot, height and distance; onFrame then eases yaw and height towards them, while a
 * new distance counts at once. RotPermitida, ZoomPermitido and DedoAtual carry a gesture from one
 * frame to the next.
 */
#include "game/ui/CamConfig.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/ui/PointerDrag.h"

namespace game {

namespace Mathf = engine::Mathf;

void CamConfig::onStart() {
    if (car && !corpoRigido) corpoRigido = car->gameObject()->GetComponent<engine::Rigidbody>();
    if (!car) switchOffForSetUp("no car to follow (car)");
    // Starts the yaw goal at the camera's present yaw, so the view does not swing round before any
    // input.
    NovaYRot = transform().eulerAngles().y;
}

void CamConfig::RotationInput() {
    const float dt = engine::Time::deltaTime();
    if (engine::Input::GetMouseButton(1)) {
        NovaYRot += engine::Input::GetAxis("Mouse X") * 90.0f * dt;
        height = std::clamp(height + engine::Input::GetAxis("Mouse Y") * -90.0f * dt, -1.0f, 20.0f);
    }
    const float scroll = engine::Input::mouseScrollDelta().y;
    if (scroll != 0) distance = std::clamp(distance + scroll * -0.5f, minDistance, 40.0f);
}

void CamConfig::RotationInputAndroid() {
    const auto fingers = pointer_drag::fingers();
    if (fingers.empty() || fingers.size() > 2) return;
    for (const auto& f : fingers) {
        const auto& t = f.touch;
        // The first finger to land outside the interface takes the rotation; another one landing
        // while it is held starts the zoom.
        if (t.phase == engine::TouchPhase::Began && !f.overUi) {
            if (!RotPermitida) {
                RotPermitida = true;
                DedoAtual = t.fingerId;
            } else {
                ZoomPermitido = true;
            }
        }
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
            ZoomPermitido = false;
            if (t.fingerId == DedoAtual) RotPermitida = false;
        }
    }
    const float dt = engine::Time::deltaTime();
    if (ZoomPermitido && fingers.size() == 2) {
        const auto& a = fingers[0].touch;
        const auto& b = fingers[1].touch;
        const float gap = (a.position - b.position).magnitude();
        // Rebuilds the last gap from each finger's movement. Fingers spreading from 200 to 300
        // give (200 - 300) * 0.007 = -0.7, so a distance of 6.4 becomes 5.7.
        const float previous = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude();
        distance = std::clamp(distance + (previous - gap) * 0.007f, minDistance, 20.0f);
    } else if (RotPermitida) {
        for (const auto& f : fingers) {
            if (f.touch.fingerId != DedoAtual) continue;
            height = std::clamp(height + dt * f.touch.deltaPosition.y / -3.0f, -1.0f, 15.0f);
            NovaYRot += f.touch.deltaPosition.x * 2.5f * dt;
        }
    }
}

void CamConfig::onFrame() {
    if (!car) return;
    if (corpoRigido) localVelocity = car->InverseTransformDirection(corpoRigido->velocity()).z;
    RotationInputAndroid();
    const float dt = engine::Time::deltaTime();
    // NovaYRot is never wrapped, so the angle form of the easing is needed: from 350 towards 370
    // it turns 20 degrees onward. At damping 2 and a 0.02 s frame it covers 4% of the gap.
    const float yaw = Mathf::LerpAngle(transform().eulerAngles().y, NovaYRot, rotationDamping * dt);
    const float y = Mathf::Lerp(transform().position().y, car->position().y + height, heightDamping * dt);
    engine::Vector3 p =
        car->position() - engine::Quaternion::Euler({0, yaw, 0}) * engine::Vector3::forward() * distance;
    // The offset is level, so p.y is still the car's own height until the eased height replaces
    // it.
    p.y = y;
    transform().setPosition(p);
    transform().LookAt(car->position());
}

}  // namespace game
