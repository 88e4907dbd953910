/*
 * Places the truck through one routine, spawn, which the public methods call with their own
 * position, heading and ferry. onStart ties each button to its method, so a click and a direct
 * call do the same work.
 */
#include "game/garage/SpawnInicial.h"

#include "engine/physics/Rigidbody.h"

namespace game {

void SpawnInicial::onStart() {
    struct Wire {
        engine::Button* button;
        void (SpawnInicial::*op)();
    };
    // Pairs each button with a member function; a button left null in the scene is skipped below.
    const Wire wires[] = {
        {Cargo, &SpawnInicial::SpawnCargoTransportes},
        {BrLog, &SpawnInicial::SpawnBrLogs},
        {AlpTrans, &SpawnInicial::SpawnAlphaTrans},
        {FazCorvelo, &SpawnInicial::SpawnFazendCorvelo},
        {FazRDS, &SpawnInicial::SpawnFazendRDS},
        {Madeireira, &SpawnInicial::SpawnMad},
        {NuvarMax, &SpawnInicial::SpawnNuvarMax},
        {Garage, &SpawnInicial::SpawnGarag},
        {Ilha, &SpawnInicial::SpawnIlhaa},
        {Deltaa, &SpawnInicial::DeltaTransportes},
    };
    // op is captured by value because the table is local to onStart and gone by the time of a
    // click.
    for (const Wire& w : wires)
        if (w.button) w.button->onClick.AddListener([this, op = w.op] { (this->*op)(); });
    if (!Caminhao)
        runtime().log().warning("SpawnInicial on \"" + gameObject()->path() +
                                "\" has no truck (Caminhao): the spawn buttons only close the screen.");
}

void SpawnInicial::spawn(const engine::Vector3& position, float yaw, engine::GameObject* ferry) {
    engine::Runtime& rt = runtime();
    if (Caminhao) Caminhao->setPosition(position);
    if (TelaSpawn && rt.isAlive(TelaSpawn)) TelaSpawn->SetActive(false);
    if (Caminhao) {
        // The yaw is in degrees about the vertical and may exceed a full turn: 387.7 faces the
        // same way as 27.7.
        Caminhao->setRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        // The truck starts its day standing still wherever it was rolling when the choice was made.
        if (auto* body = Caminhao->gameObject()->GetComponent<engine::Rigidbody>()) {
            body->setVelocity(engine::Vector3(0, 0, 0));
            body->setAngularVelocity(engine::Vector3(0, 0, 0));
        }
    }
    // Only the ferry passed in is switched on; the other one is left as it is.
    if (ferry && rt.isAlive(ferry)) ferry->SetActive(true);
}

}  // namespace game
