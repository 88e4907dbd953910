/*
 * Fines a speeding vehicle on its way through a trigger volume. An entering collider must carry
 * the tag and start a new pass in passes_; only then is the speed stored in Vel, which Multa
 * compares with the limit before it charges and counts.
 */
#include "game/road/Radar2.h"

#include "engine/core/Runtime.h"
#include "engine/store/PrefStore.h"
#include "game/economy/DataGame.h"
#include "game/economy/EconomyKeys.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleSceneLink.h"

namespace game {

void Radar2::onStart() {
    Bus = runtime().FindObjectOfType<RodoVehicleController>();
    MultasQtd = runtime().prefs().getInt(keys::Multas, 0);
}

RodoVehicleController* Radar2::current() const {
    if (auto* scene = runtime().FindObjectOfType<VehicleSceneLink>())
        if (RodoVehicleController* v = scene->currentVehicleController()) return v;
    return Bus;
}

void Radar2::Radair() {
    if (RodoVehicleController* v = current()) Vel = v->KMh;
}

void Radar2::onTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(Tag)) return;
    if (!passes_.enter(*other, engine::Time::time())) return;
    RodoVehicleController* v = VehiclePasses::controllerOf(*other);
    if (!v) v = current();
    if (!v) return;  // no vehicle in the scene: nobody to fine
    Vel = v->KMh;
    Multa();
}

void Radar2::onTriggerExit(engine::Collider* other) {
    // Exits go through the same tag test as entries, so passes_ is told about the same kind of
    // collider both ways.
    if (other && other->gameObject()->CompareTag(Tag)) passes_.exit(*other, engine::Time::time());
}

void Radar2::Multa() {
    if (!(Vel > Limite)) return;
    runtime().log().info("Multado");
    StartCoroutine(Rad(), "Rad");
    DataGame::Result -= kFine;
    engine::PrefStore& store = runtime().prefs();
    // MultasQtd is only the fallback here; the stored value includes fines added elsewhere since
    // onStart.
    MultasQtd = store.getInt(keys::Multas, MultasQtd) + 1;
    store.setInt(keys::Multas, MultasQtd);
}

engine::Coroutine Radar2::Rad() {
    if (Multaa) Multaa->SetActive(true);
    co_await engine::WaitForSeconds(kNoticeSeconds);
    // The notice can be destroyed during the wait, so it is tested again.
    if (Multaa && !Multaa->isDestroyed()) Multaa->SetActive(false);
}

}  // namespace game
