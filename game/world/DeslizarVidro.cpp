/*
 * Copies the value of the Slider on this same object into the target's height each frame.
 */
#include "game/world/DeslizarVidro.h"

namespace game {

void DeslizarVidro::onStart() {
    m_Speed = 10.0f;
}

void DeslizarVidro::onFrame() {
    SliderDis = GetComponent<engine::Slider>();
    if (!SliderDis) return;
    Loc = SliderDis->value();
    if (Target) Target->setPosition({0, Loc, 0});
}

}  // namespace game
