/*
 * Switches both referenced zones off when a collider enters this trigger and back on when one
 * leaves; either pointer may be null.
 */
#include "game/ui/EstaDentroUno.h"

namespace game {

void EstaDentroUno::onTriggerEnter(engine::Collider*) {
    if (Entrada1) Entrada1->setEnabled(false);
    if (Entrada2) Entrada2->setEnabled(false);
}

void EstaDentroUno::onTriggerExit(engine::Collider*) {
    if (Entrada1) Entrada1->setEnabled(true);
    if (Entrada2) Entrada2->setEnabled(true);
}

}  // namespace game
