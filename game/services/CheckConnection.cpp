/*
 * Asks Reachability every frame, mirrors the answer in two opposite flags and touches the group
 * only when its state differs.
 */
#include "game/services/CheckConnection.h"

#include "game/services/Reachability.h"

namespace game {

void CheckConnection::onFrame() {
    bool online = Reachability::isReachable();
    Conected = online;
    NotConected = !online;
    if (Botoes && runtime().isAlive(Botoes) && Botoes->activeSelf() != online) Botoes->SetActive(online);
}

}  // namespace game
