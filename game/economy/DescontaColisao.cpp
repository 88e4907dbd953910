/*
 * Reads the stored count once at start, then adds one and writes it back for each entry that
 * passes the guards.
 */
#include "game/economy/DescontaColisao.h"

#include "engine/physics/Collider.h"
#include "engine/store/PrefStore.h"
#include "game/economy/EconomyKeys.h"

namespace game {

bool DescontaColisão::isTrafficTag(std::string_view tag) {
    return tag == "Traffic" || tag == "TrafficCar";
}

void DescontaColisão::onStart() {
    Colisoes = runtime().prefs().getInt(keys::Colisoes, 0);
}

void DescontaColisão::onTriggerEnter(engine::Collider* other) {
    // Entries made during Wait are dropped, not counted later.
    if (!other || Wait) return;
    if (!isTrafficTag(other->tag())) return;
    ++Colisoes;
    runtime().prefs().setInt(keys::Colisoes, Colisoes);
}

}  // namespace game
