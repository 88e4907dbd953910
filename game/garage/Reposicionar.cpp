/*
 * Captures the position and rotation once in onStart, then writes both back together on each frame
 * that sees R go down.
 */
#include "game/garage/Reposicionar.h"

#include "engine/input/TouchInput.h"

namespace game {

void Reposicionar::onStart() {
    startPosition = transform().position();
    startRotation = transform().rotation();
}

void Reposicionar::onFrame() {
    if (engine::TouchInput::GetKeyDown(engine::KeyCode::R))
        transform().SetPositionAndRotation(startPosition, startRotation);
}

}  // namespace game
