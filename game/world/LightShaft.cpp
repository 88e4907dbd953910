/*
 * Moves the tint alpha of a mesh one step per frame, depending on its distance from the main
 * camera. Start-up finds the renderer and takes the camera a frame later; until a target is set,
 * `onFrame` stops after the visibility test.
 */
#include "game/world/LightShaft.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCuller.h"

namespace game {

void LightShaft::onStart() {
    mr = GetComponent<engine::MeshRenderer>();
    if (!mr) {
        switchOffForSetUp("LightShaft needs a MeshRenderer on the same object");
        return;
    }
    StartCoroutine(TakeCamera());
}

// The cameras settle in their own first frame.
engine::Coroutine LightShaft::TakeCamera() {
    co_await engine::NextFrame();
    if (engine::Camera* c = engine::Camera::main()) target = &c->transform();
}

bool LightShaft::onScreen() const {
    if (!mr || !mr->isActiveAndEnabled()) return false;
    const engine::Camera* c = engine::Camera::main();
    if (!c) return false;
    const engine::CameraView v = c->view();
    const engine::Matrix4x4 vp = v.projectionMatrix(c->aspect()) * v.viewMatrix();
    return engine::Frustum::fromMatrix(vp).intersects(mr->bounds());
}

void LightShaft::onFrame() {
    canCompute = onScreen();
    // `onScreen()` is false without a renderer, so `mr` can be used below without another check.
    if (!target || !canCompute) return;
    // Asking again each frame follows a change of main camera.
    if (engine::Camera* c = engine::Camera::main()) target = &c->transform();
    engine::Material* m = mr->material();
    if (!m) return;
    distance = engine::Vector3::Distance(transform().position(), target->position());
    float alpha = m->getColor("_TintColor").a;
    // Scaling by frame time keeps the fade independent of frame rate: a `fadeSpeed` of 0.5 and a
    // 0.02 s frame give a step of 0.01.
    const float step = fadeSpeed * runtime().time().deltaTime;
    if (distance > startDistance && alpha < 1) {
        alpha += step;
    } else if (distance <= startDistance && alpha > 0) {
        alpha -= step;
    } else {
        return;
    }
    m->setColor("_TintColor", {1, 1, 1, alpha});
}

}  // namespace game

RV_DEFINE_TYPE(game::LightShaft)
