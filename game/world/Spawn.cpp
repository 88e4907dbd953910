/*
 * Copies Caminhao under a marker looked up by name on each call; a null Caminhao does nothing.
 */
#include "game/world/Spawn.h"

#include "engine/core/Runtime.h"

namespace game {

void Spawn::Instanciar() {
    engine::GameObject* marker = runtime().Find("_instantiate__Cube.025");
    if (!marker || !Caminhao) return;
    engine::Transform& at = marker->transform();
    runtime().Instantiate(Caminhao, at.position(), at.rotation(), &at);
}

}  // namespace game
