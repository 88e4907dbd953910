/*
 * Turns a press on one of three yard buttons into a hitched trailer. Each button's operation
 * passes its own joint, legs, bay and button to choose(), which does all the work; the bindings
 * stay in `wiring_` until onDestroy.
 */
#include "game/economy/EscolhaCarreta.h"

#include "engine/core/Runtime.h"

namespace game {

namespace {

// Scene references may be unset or already destroyed; both are skipped.
void show(engine::GameObject* o, bool shown) {
    if (o && !o->isDestroyed()) o->SetActive(shown);
}

}  // namespace

void EscolhaCarreta::onStart() {
    auto wire = [this](engine::Button* b, void (EscolhaCarreta::*fn)()) {
        payout::wire(wiring_, b, [this, fn] { (this->*fn)(); });
    };
    wire(Tora, &EscolhaCarreta::AtivaTora);
    wire(Bau, &EscolhaCarreta::AtivaBau);
    wire(BiTrem, &EscolhaCarreta::AtivaBTrem);
}

void EscolhaCarreta::onDestroy() {
    payout::unwire(runtime(), wiring_);
}

void EscolhaCarreta::choose(engine::ConfigurableJoint* joint, std::initializer_list<engine::GameObject*> high,
                            std::initializer_list<engine::GameObject*> low, OffCanvas* bay,
                            engine::Button* pressed) {
    // The truck body is set before the joint is enabled and pushed to the simulation, so it never
    // goes live without its partner. A missing joint skips only the hitching; the objects below
    // still change.
    if (joint && !joint->isDestroyed()) {
        joint->connectedBody = Caminhao;
        joint->setEnabled(true);  // a parked trailer's joint waits switched off, holding nothing
        joint->pushToSim();
    }
    for (engine::GameObject* o : high) show(o, false);
    for (engine::GameObject* o : low) show(o, true);
    if (bay) bay->setEnabled(false);
    if (pressed) show(pressed->gameObject(), false);
    show(Icone3D, false);
    if (Oficina) Oficina->setEnabled(false);
}

void EscolhaCarreta::AtivaTora() {
    choose(CarretaTora, {PéAltoTora}, {PéBaixoTora}, CT, Tora);
}

void EscolhaCarreta::AtivaBau() {
    choose(CarretaBau, {PéAltoBau}, {PéBaixoBau}, CB, Bau);
}

void EscolhaCarreta::AtivaBTrem() {
    choose(CarretaBiTrem, {PéAltoBiTrem, PéAltoBiTrem1}, {PéBaixoBiTrem, PéBaixoBiTrem1}, CG, BiTrem);
}

}  // namespace game
