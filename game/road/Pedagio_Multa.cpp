/*
 * Trigger events feed two separate paths: ToDentro drives CanvasExemplo every frame, while passes_
 * picks the entries that start the charge coroutine.
 */
#include "game/road/Pedagio_Multa.h"

#include "engine/core/Runtime.h"
#include "game/economy/DataGame.h"

namespace game {

namespace {
constexpr const char* kTag = "Pedagio";
}

void Pedagio_Multa::onTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kTag)) return;
    ToDentro = true;
    if (passes_.enter(*other, engine::Time::time())) StartCoroutine(charge());
}

void Pedagio_Multa::onTriggerExit(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kTag)) return;
    ToDentro = false;
    passes_.exit(*other, engine::Time::time());
}

void Pedagio_Multa::onFrame() {
    // Comparing first means SetActive is called only when the panel's state has to change.
    if (CanvasExemplo && CanvasExemplo->activeSelf() != ToDentro) CanvasExemplo->SetActive(ToDentro);
}

engine::Coroutine Pedagio_Multa::charge() {
    // Taken before the wait, so the charge stands even if the notice is cut short.
    DataGame::Result -= DinheiroDescontar;
    if (Canvas1) Canvas1->SetActive(true);
    if (Sirene) Sirene->Play();
    co_await engine::WaitForSeconds(TempoCanvas);
    if (Canvas1 && !Canvas1->isDestroyed()) Canvas1->SetActive(false);
}

}  // namespace game
