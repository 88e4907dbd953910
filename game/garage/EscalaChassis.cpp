/*
 * Blends one scale and one height from the slider, held to 0 … 1. Mudar2() leaves valor alone, so
 * repeating it at the same slider value gives the same height.
 */
#include "game/garage/EscalaChassis.h"

#include <algorithm>

namespace game {

void EscalaChassis::onCreate() {
    Mudar2();
    if (ObjetoMover) valor = ObjetoMover->localPosition().y;
}

void EscalaChassis::Mudar2() {
    float s = std::clamp(slider ? slider->value() : 0.0f, 0.0f, 1.0f);
    engine::Vector3 own = transform().localScale();
    if (ChassisAumenta) ChassisAumenta->transform().setLocalScale({own.x, Min2 + (Max2 - Min2) * s, own.z});
    if (ObjetoMover) {
        engine::Vector3 p = ObjetoMover->localPosition();
        ObjetoMover->setLocalPosition({p.x, valor + QuantidadeMoverY * s, p.z});
    }
}

}  // namespace game
