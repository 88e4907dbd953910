/*
 * Activates another object when this one is clicked or when something enters its trigger. Both
 * routes end in OnMouseUpAsButton, which does nothing if the target is unset or gone.
 */
#include "game/world/AtivarObjeto.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace game {

void AtivarObjeto::OnMouseUpAsButton() {
    if (otherObject && runtime().isAlive(otherObject)) otherObject->SetActive(true);
}

// Any collider will do; there is no tag check.
void AtivarObjeto::onTriggerEnter(engine::Collider*) {
    OnMouseUpAsButton();
}

bool AtivarObjeto::underPointer() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    // Triggers are included, so an object whose collider is a trigger can be clicked. The ray
    // reports its nearest hit, so a collider in front blocks the click.
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane,
                                  engine::Physics::DefaultRaycastLayers,
                                  engine::QueryTriggerInteraction::Collide))
        return false;
    return hit.collider && hit.collider->gameObject() == gameObject();
}

void AtivarObjeto::onFrame() {
    // A press counts when it went down and came up on this object's collider.
    if (engine::Input::GetMouseButtonDown(0)) pressed_ = underPointer();
    // Tested after the press, so a press and release within one frame still count.
    if (engine::Input::GetMouseButtonUp(0)) {
        if (pressed_ && underPointer()) OnMouseUpAsButton();
        // Cleared on every release, so each click needs its own press.
        pressed_ = false;
    }
}

}  // namespace game
