#include "game/world/ExemploGPS.h"

#include "engine/core/Runtime.h"

namespace game {

void ExemploGPS::onEnable() {
    // A quick off-and-on gives one start, not two.
    CancelInvoke("LoadGPS");
    Invoke([this] { LoadGPS(); }, Atraso, "LoadGPS");
}

void ExemploGPS::LoadGPS() {
    if (!gps || gps->isDestroyed()) {
        runtime().log().warning(gameObject()->path() + ": ExemploGPS.gps is not set; no guidance");
        return;
    }
    gps->LigarGPS(origem, destino);
}

}  // namespace game
