/*
 * Checks ownership, then asks for the scene; the index is stored only once LoadScene() has
 * returned true.
 */
#include "game/garage/IniciarVeiculo.h"

#include "engine/store/PrefStore.h"
#include "game/economy/DataGame.h"
#include "game/garage/GarageKeys.h"

namespace game {

void IniciarVeiculo::Iniciar() {
    // Ownership is looked up one above the catalogue index: vehicle 0 reads number 1.
    const float* ownership = DataGame::carroFloat(TruckID + 1);
    if (!ownership || *ownership != 1.0f) {
        runtime().log().warning("IniciarVeiculo on \"" + gameObject()->path() + "\": vehicle " +
                                std::to_string(TruckID) + " is not owned; nothing starts.");
        return;
    }
    if (!runtime().LoadScene(Cena)) return;
    runtime().prefs().setInt(keys::TruckID, TruckID);
}

}  // namespace game
