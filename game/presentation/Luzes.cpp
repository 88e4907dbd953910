/*
 * Blinks the indicators from one frame counter that both sides share, and does nothing while
 * EstaNoCarro is false. Each key clears the other side, so normally only one side advances the
 * counter.
 */
#include "game/presentation/Luzes.h"

#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"

namespace game {

namespace {

void show(engine::GameObject* o, bool on) {
    if (o && engine::Runtime::current().isAlive(o) && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void Luzes::onCreate() {
    EstaNoCarro = true;
    LigDeslPiscaDir = false;
    LigDeslPiscaEsq = false;
}

void Luzes::onFrame() {
    if (!EstaNoCarro) return;
    if (Contagem >= static_cast<float>(Tempo)) Contagem = 0;
    if (engine::TouchInput::GetKeyDown(engine::KeyCode::Q)) {
        Contagem = 0;
        LigDeslPiscaDir = false;
        LigDeslPiscaEsq = !LigDeslPiscaEsq;
    }
    if (engine::TouchInput::GetKeyDown(engine::KeyCode::E)) {
        Contagem = 0;
        LigDeslPiscaDir = !LigDeslPiscaDir;
        LigDeslPiscaEsq = false;
    }
    const auto blink = [&](bool on, engine::GameObject* lamp) {
        if (!on) {
            show(lamp, false);
            return;
        }
        Contagem += 1;
        // With Tempo = 50 the lamp is dark for counts 1 to 25, lit from 26 to 49 and dark again at
        // 50; the next frame starts over from 0.
        if (Contagem > static_cast<float>(Tempo / 2)) show(lamp, true);
        if (Contagem >= static_cast<float>(Tempo)) show(lamp, false);
    };
    blink(LigDeslPiscaEsq, LuzPiscaEsq);
    blink(LigDeslPiscaDir, LuzPiscaDir);
    show(LuzFreio, engine::TouchInput::GetKey(engine::KeyCode::S));
}

}  // namespace game
