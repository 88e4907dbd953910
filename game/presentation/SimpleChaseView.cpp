/*
 * Moves its object smoothly behind a target and turns it to look at the target. Snap sets heading,
 * position and rotation at once; onAfterFrame eases the same three, both using the stored flat
 * heading. The camera on the same object is switched separately, by comparing it with the other
 * cameras in the scene.
 */
#include "game/presentation/SimpleChaseView.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

engine::Transform* SimpleChaseView::followed() const {
    if (target && runtime().isAlive(target->gameObject())) return target;
    return nullptr;
}

Vector3 SimpleChaseView::desiredPosition(const engine::Transform& t) const {
    // The heading is level, so `distance` is measured horizontally: with the target at the origin,
    // heading +z and the default sizes, the view sits at (0, 5, -14).
    return t.position() - heading_ * distance + Vector3::up() * height;
}

void SimpleChaseView::Snap() {
    engine::Transform* t = followed();
    if (!t) return;
    Vector3 f = t->forward();
    Vector3 flat{f.x, 0, f.z};
    // A target pointing almost straight up or down has no usable level direction, so the previous
    // heading stays.
    if (flat.sqrMagnitude() > 1e-6f) heading_ = flat.normalized();
    transform().setPosition(desiredPosition(*t));
    // Taken after the move, because the direction must start from the new position.
    Vector3 look = t->position() + Vector3::up() * lookHeight - transform().position();
    if (look.sqrMagnitude() > 1e-8f) transform().setRotation(Quaternion::LookRotation(look));
}

void SimpleChaseView::onStart() {
    Snap();
    standDownUnderOtherViews();
}

void SimpleChaseView::standDownUnderOtherViews() {
    auto* own = GetComponent<engine::Camera>();
    if (!own) return;
    bool covered = false, afterOwn = false;
    for (engine::Camera* c : runtime().FindObjectsOfType<engine::Camera>(true)) {
        if (c == own) {
            // Marks that the loop has passed the own camera; this tells which is on top at equal
            // depth only while the list runs in creation order.
            afterOwn = true;
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;
        const engine::CameraView v = c->view();
        const engine::Rect& r = v.rect;
        bool fullScreen = r.x <= 0 && r.y <= 0 && r.x + r.width >= 1 && r.y + r.height >= 1;
        bool opaque = v.clearFlags == engine::CameraClearFlags::Skybox ||
                      v.clearFlags == engine::CameraClearFlags::SolidColor;
        // Equal depths draw in creation order: only a later camera is on top.
        bool above = v.depth > own->depth || (v.depth == own->depth && afterOwn);
        if (!v.targetTexture && fullScreen && opaque && above) {
            covered = true;
            break;
        }
    }
    // Equal values mean the camera is in the wrong state: on while covered, or off while
    // uncovered.
    if (own->enabled() == covered) own->setEnabled(!covered);
}

void SimpleChaseView::onAfterFrame() {
    // Runs before the early returns, so the camera is switched even without a target or while no
    // time passes.
    standDownUnderOtherViews();
    engine::Transform* t = followed();
    if (!t) return;
    // The view keeps its pace through slow motion and pauses: smoothing runs on unscaled time.
    float dt = engine::Time::unscaledDeltaTime();
    if (!(dt > 0)) return;
    Vector3 f = t->forward();
    Vector3 flat{f.x, 0, f.z};
    // A heading that flips over (the truck on its roof, pointing straight up) keeps the last one.
    if (flat.sqrMagnitude() > 1e-4f) {
        // The exponential makes the easing depend on elapsed time and not on frame count:
        // smoothing 8 over 0.1 s closes about 55% of the gap.
        float k = 1.0f - std::exp(-rotationSmoothing * dt);
        heading_ = Vector3::Lerp(heading_, flat.normalized(), k).normalized();
        // Opposite headings can cancel out at k = 0.5; the new heading is then taken directly.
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

RV_DEFINE_TYPE(game::SimpleChaseView)
