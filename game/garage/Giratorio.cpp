/*
 * Turns by rate times frame time: 20 over 0.05 s gives 1 degree.
 */
#include "game/garage/Giratorio.h"

namespace game {

void Giratorio::onFrame() {
    transform().Rotate(engine::Vector3(0, grausPorSegundo * engine::Time::deltaTime(), 0));
}

}  // namespace game
