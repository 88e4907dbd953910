/*
 * One null-checked `hide()` serves the start, each zone entry and the delayed repeat that an entry
 * schedules.
 */
#include "game/world/Imagem.h"

#include "engine/core/GameObject.h"

namespace game {

void Imagem::hide() {
    if (Canvas) Canvas->SetActive(false);
}

void Imagem::onStart() {
    hide();
}

void Imagem::onTriggerEnter(engine::Collider*) {
    hide();
    Invoke([this] { hide(); }, TempoDaImagem);
}

}  // namespace game
