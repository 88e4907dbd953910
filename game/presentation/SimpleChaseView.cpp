#include "game/presentation/SimpleChaseView.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

engine::Transform* SimpleChaseView::followed() const {
    if (target && runtime().isAlive(target->gameObject())) return target;
    return nullptr;
}

Vector3 SimpleChaseView::desiredPosition(const engine::Transform& t) const {
    return t.position() - heading_ * distance + Vector3::up() * height;
}

void SimpleChaseView::Snap() {
    engine::Transform* t = followed();
    if (!t) return;
    Vector3 f = t->forward();
    Vector3 flat{f.x, 0, f.z};
    if (flat.sqrMagnitude() > 1e-6f) heading_ = flat.normalized();
    transform().setPosition(desiredPosition(*t));
    Vector3 look = t->position() + Vector3::up() * lookHeight - transform().position();
    if (look.sqrMagnitude() > 1e-8f) transform().setRotation(Quaternion::LookRotation(look));
}

void SimpleChaseView::onStart() {
    Snap();
}

void SimpleChaseView::onAfterFrame() {
    engine::Transform* t = followed();
    if (!t) return;
    // The view keeps its pace through slow motion and pauses: smoothing runs on unscaled time.
    float dt = engine::Time::unscaledDeltaTime();
    if (!(dt > 0)) return;
    Vector3 f = t->forward();
    Vector3 flat{f.x, 0, f.z};
    // A heading that flips over (the truck on its roof, pointing straight up) keeps the last one.
    if (flat.sqrMagnitude() > 1e-4f) {
        float k = 1.0f - std::exp(-rotationSmoothing * dt);
        heading_ = Vector3::Lerp(heading_, flat.normalized(), k).normalized();
        if (heading_.sqrMagnitude() < 1e-6f) heading_ = flat.normalized();
    }
    float kp = 1.0f - std::exp(-positionSmoothing * dt);
    transform().setPosition(Vector3::Lerp(transform().position(), desiredPosition(*t), kp));
    Vector3 look = t->position() + Vector3::up() * lookHeight - transform().position();
    if (look.sqrMagnitude() > 1e-8f) {
        float kr = 1.0f - std::exp(-rotationSmoothing * dt);
        transform().setRotation(
            Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(look), kr));
    }
}

}  // namespace game
