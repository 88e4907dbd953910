/*
 * Passes a button's destination on to the GPS together with the player. The path form looks the
 * object up and then calls the object form; a missing GPS or destination ends in a warning and no
 * guidance.
 */
#include "game/world/AtivarGPS.h"

#include "engine/core/Runtime.h"

namespace game {

void AtivarGPS::onStart() {
    if (!player)
        runtime().log().warning(gameObject()->path() +
                                ": AtivarGPS.player is not set; its buttons guide nobody");
    if (!gps)
        runtime().log().warning(gameObject()->path() + ": AtivarGPS.gps is not set; its buttons do nothing");
}

void AtivarGPS::LigarGPS(engine::GameObject* destino) {
    // Checked on every call, since the GPS can be destroyed after the check at start.
    if (!gps || gps->isDestroyed()) {
        runtime().log().warning(gameObject()->path() + ": AtivarGPS.LigarGPS: no GPS");
        return;
    }
    gps->LigarGPS(player, destino);
}

void AtivarGPS::ligarGPSByPath(const std::string& destino) {
    engine::GameObject* target = runtime().findByPath(destino, true);
    if (!target) {
        runtime().log().warning(gameObject()->path() + ": AtivarGPS.LigarGPS: no object \"" + destino + "\"");
        return;
    }
    LigarGPS(target);
}

}  // namespace game
