/*
 * Shifts the current world position by one step per call, so Erguer and Baixar cancel each other
 * out.
 */
#include "game/garage/SuspOficina.h"

namespace game {

void SuspOficina::Erguer() {
    engine::Transform& t = alvo ? *alvo : transform();
    t.setPosition(t.position() + engine::Vector3(0, 0.05f, 0));
}

void SuspOficina::Baixar() {
    engine::Transform& t = alvo ? *alvo : transform();
    t.setPosition(t.position() - engine::Vector3(0, 0.05f, 0));
}

}  // namespace game
