/*
 * Trigger events keep the current vehicle and the list of its colliders inside, the panel's call
 * sets the pumping flag, and the frame step moves fuel and money while that flag is up. Switching
 * off, a full tank, departure and disabling all end in stopPumping.
 */
#include "game/road/GasStation.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/economy/DataGame.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

void GasStation::Abastecer(int valor) {
    Abastecendo = valor != 0;
    if (!Abastecendo) stopPumping();
}

// Looks the vehicle up by object id, since the raw pointer cannot show that it was destroyed; when
// the lookup fails, the collider list goes with it.
bool GasStation::atualAlive() {
    if (atual && !runtime().objectById(atualId_)) {
        atual = nullptr;
        inside_.clear();
    }
    return atual != nullptr;
}

void GasStation::onTriggerEnter(engine::Collider* other) {
    if (!other) return;
    RodoVehicleController* v = other->gameObject()->GetComponentInParent<RodoVehicleController>();
    if (!v) return;
    // Another vehicle takes the pump over: leave() closes the earlier fill before the new one is
    // recorded.
    if (v != atual || !atualAlive()) {
        if (atual) leave();
        atual = v;
        atualId_ = v->gameObject()->id();
        inside_.clear();
    }
    if (std::none_of(inside_.begin(), inside_.end(),
                     [other](const Inside& i) { return i.collider == other; }))
        inside_.push_back({other, other->gameObject()->id()});
    if (CanvasCombustivel) CanvasCombustivel->SetActive(true);
}

void GasStation::onTriggerExit(engine::Collider* other) {
    if (!other || !atual) return;
    std::erase_if(inside_, [other](const Inside& i) { return i.collider == other; });
    engine::Runtime& rt = runtime();
    // Also drops entries whose object is gone or whose collider was removed or disabled, as one of
    // these left in the list would keep the vehicle counted as inside. The stored pointer is
    // dereferenced only after a live component matches it.
    std::erase_if(inside_, [&rt](const Inside& i) {
        engine::GameObject* o = rt.objectById(i.objectId);
        if (!o) return true;
        for (const auto& c : o->components())
            if (c.get() == i.collider) return !i.collider->isActiveAndEnabled();
        return true;
    });
    if (inside_.empty()) leave();
}

void GasStation::leave() {
    Abastecendo = false;
    // Must run before atual is cleared, because saving the fuel needs the vehicle.
    stopPumping();
    atual = nullptr;
    inside_.clear();
    if (CanvasCombustivel && !CanvasCombustivel->isDestroyed()) CanvasCombustivel->SetActive(false);
}

void GasStation::stopPumping() {
    if (Som && Som->isPlaying()) Som->Stop();
    if (pumped_ && atualAlive()) atual->SaveFuel();
    pumped_ = false;
}

void GasStation::onFrame() {
    if (!Abastecendo || !atualAlive()) return;
    const float room = static_cast<float>(atual->_fuel.capacityInLiters) - atual->currentFuelLiters;
    // A 0.02 s frame gives 0.24 litres for 6 reais; with 0.1 litre of room, only 0.1 goes in, for
    // 2.50. The floor at zero keeps an overfull tank from yielding negative litres and a refund.
    const float litros = std::min(kLitrosPorSegundo * engine::Time::deltaTime(), std::max(room, 0.0f));
    if (litros > 0.0f) {
        atual->currentFuelLiters += litros;
        DataGame::Result -= litros * kReaisPorLitro;
        pumped_ = true;
        if (Som && !Som->isPlaying()) Som->Play();
    }
    if (atual->currentFuelLiters >= static_cast<float>(atual->_fuel.capacityInLiters)) {
        // A full tank ends the fill, as a pump nozzle clicks off.
        atual->currentFuelLiters = static_cast<float>(atual->_fuel.capacityInLiters);
        Abastecendo = false;
        stopPumping();
    }
}

void GasStation::onDisable() {
    if (atual) stopPumping();
}

}  // namespace game
