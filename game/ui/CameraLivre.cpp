/*
 * Keeps the step set by the Mover methods and, each frame, turns the camera by the touch movement
 * before shifting it, so the turn already counts for that frame's move.
 */
#include "game/ui/CameraLivre.h"

#include "game/ui/PointerDrag.h"

namespace game {

void CameraLivre::MoverX(int v) {
    X = SensibilidadeMover * static_cast<float>(v);
}
void CameraLivre::MoverY(int v) {
    Y = SensibilidadeMover * static_cast<float>(v);
}
void CameraLivre::MoverZ(int v) {
    Z = SensibilidadeMover * static_cast<float>(v);
}

void CameraLivre::onFrame() {
    const auto fingers = pointer_drag::fingers();
    const float dt = engine::Time::deltaTime();
    if (!fingers.empty()) {
        const engine::Vector2 first = fingers.front().touch.deltaPosition;
        for (const auto& f : fingers) {
            if (f.touch.phase != engine::TouchPhase::Moved || f.overUi) continue;
            // Read afresh for each finger so that turns add up: a movement of 10 at sensitivity 10
            // over 0.02 s is 2 degrees.
            const engine::Vector3 e = transform().eulerAngles();
            transform().setEulerAngles(
                {e.x - first.y * SensibilidadeGiro * dt, e.y + first.x * SensibilidadeGiro * dt, e.z});
        }
    }
    transform().Translate({X, Y, Z});
}

}  // namespace game
