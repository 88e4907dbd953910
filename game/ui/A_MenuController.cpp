/*
 * Switches the driving HUD between its layouts by showing and hiding scene objects, and keeps two
 * readouts up to date. onStart ties the layout methods to the buttons; each layout method hides
 * the button that led to it and shows the one for the next, so presses go from speed to status to
 * map and round again. onFrame runs whatever the layout and writes to a text only when its string
 * differs.
 */
#include "game/ui/A_MenuController.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/core/Runtime.h"
#include "engine/input/Text.h"
#include "game/economy/DataGame.h"
#include "game/economy/MoneyFormat.h"

namespace game {

using engine::Button;
using engine::GameObject;

namespace {

void show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
void show(Button* b, bool on) {
    if (b) show(b->gameObject(), on);
}
// The text of a readout: on the object itself or on its first child that has one.
engine::Text* textOf(GameObject* o) {
    if (!o) return nullptr;
    if (auto* t = o->GetComponent<engine::Text>()) return t;
    return o->GetComponentInChildren<engine::Text>(true);
}

}  // namespace

void A_MenuController::onStart() {
    engine::Runtime* rt = &runtime();
    GameObject* self = gameObject();
    // The listener holds raw pointers, so it asks the runtime about the object before it touches
    // this component. The order matters: isDestroyed() is itself a call on `this`.
    auto wire = [rt, self, this](Button* b, void (A_MenuController::*op)()) {
        if (!b) return;
        b->onClick.AddListener([rt, self, this, op] {
            if (rt->isAlive(self) && !isDestroyed()) (this->*op)();
        });
    };
    wire(DesativaGPSAtivaKM, &A_MenuController::DesativarGPS);
    wire(DesativaKMAtivaFPS, &A_MenuController::DesativarKM);
    wire(DesativaFpsAtivaGps, &A_MenuController::DesativarFPS);
    wire(Pause, &A_MenuController::Configuracao);
}

void A_MenuController::onFrame() {
    if (engine::Text* money = textOf(Dinheiro)) {
        // Bit for bit: -0 may read differently from 0.
        const float reais = DataGame::Result;
        // moneyKnown_ forces the first pass; without it a starting amount of 0 would match the
        // initial moneyShown_ and leave moneyText_ empty.
        if (!moneyKnown_ || std::memcmp(&reais, &moneyShown_, sizeof reais) != 0) {
            moneyKnown_ = true;
            moneyShown_ = reais;
            moneyText_ = formatMoney(reais);
        }
        // Compared with the widget itself, so a text altered elsewhere is put right on the next
        // frame even if the amount stands still.
        if (money->text != moneyText_) money->text = moneyText_;
    }

    fpsTime_ += engine::Time::unscaledDeltaTime();
    ++fpsFrames_;
    // Divides by the time really elapsed, not by 0.5: 31 frames in 0.52 s give about 59.6, shown
    // as 60.
    if (fpsTime_ >= 0.5f) {
        shownFps_ = static_cast<float>(fpsFrames_) / fpsTime_;
        fpsTime_ = 0.0f;
        fpsFrames_ = 0;
    }
    if (engine::Text* fps = textOf(FPS); fps && shownFps_ > 0.0f) {
        const long shown = std::lround(shownFps_);
        if (shown != fpsShown_) {
            fpsShown_ = shown;
            fpsText_ = "FPS: " + std::to_string(shown);
        }
        if (fps->text != fpsText_) fps->text = fpsText_;
    }
}

void A_MenuController::DesativarGPS() {
    show(MiniMapa, false);
    show(TextoKMH, true);
    show(ValorKMH, true);
    show(FPS, false);
    show(TextoKM2, false);
    show(AtivaKMDesativaGPS, true);
    show(DesativaKMAtivaFPS, true);
    show(DesativaGPSAtivaKM, false);
    show(DesativaFpsAtivaGps, false);
}

void A_MenuController::DesativarKM() {
    show(MiniMapa, false);
    show(TextoKMH, false);
    show(ValorKMH, false);
    // Of the three layouts only DesativarFPS hides these five again; DesativarGPS leaves them as
    // they are.
    for (GameObject* o : {Gasolina, ImagemGasolina, Sono, ImagemSono, Dinheiro}) show(o, true);
    show(FPS, false);
    show(TextoKM2, false);
    show(AtivaFPSDesativaKM, true);
    show(DesativaFpsAtivaGps, true);
    show(DesativaKMAtivaFPS, false);
    show(AtivaKMDesativaGPS, false);
}

void A_MenuController::DesativarFPS() {
    show(MiniMapa, true);
    show(TextoKMH, false);
    show(ValorKMH, false);
    for (GameObject* o : {Gasolina, ImagemGasolina, Sono, ImagemSono, Dinheiro}) show(o, false);
    show(FPS, true);
    show(TextoKM2, true);
    show(DesativaGPSAtivaKM, true);
    for (Button* b : {DesativaKMAtivaFPS, AtivaKMDesativaGPS, AtivaFPSDesativaKM, DesativaFpsAtivaGps})
        show(b, false);
}

void A_MenuController::Configuracao() {
    show(Configs, true);
}

}  // namespace game
