/*
 * Adds the slider values to a stored base position every frame, so offsets never pile up. Applying
 * moves the base, resetting restores it, and both zero the sliders.
 */
#include "game/ui/MoverComSlide.h"

namespace game {

namespace {
void setRange(engine::Slider* s, float lo, float hi) {
    if (!s) return;
    s->minValue = lo;
    s->maxValue = hi;
}
float valueOf(const engine::Slider* s) {
    return s ? s->value() : 0.0f;
}
}  // namespace

void MoverComSlide::onStart() {
    setRange(sliderX, minX, maxX);
    setRange(sliderY, minY, maxY);
    setRange(sliderZ, minZ, maxZ);
    ZerarSlides();
    if (!objeto) return switchOffForSetUp("no object to move (objeto)");
    // Overwrites any positions set in the scene with the object's own at start.
    posicaoInicial = ultimaPosicao = objeto->position();
}

engine::Vector3 MoverComSlide::offset() const {
    return {valueOf(sliderX), valueOf(sliderY), valueOf(sliderZ)};
}

void MoverComSlide::onFrame() {
    if (objeto) objeto->setPosition(ultimaPosicao + offset());
}

void MoverComSlide::AplicarPosicao() {
    // The base is taken before the sliders are zeroed: with base x 10 and slider 2 the object
    // stands at 12, and the next frame gives 12 + 0.
    if (objeto) ultimaPosicao = objeto->position();
    ZerarSlides();
}

void MoverComSlide::ResetarPosicao() {
    ultimaPosicao = posicaoInicial;
    if (objeto) objeto->setPosition(posicaoInicial);
    ZerarSlides();
}

void MoverComSlide::ZerarSlides() {
    for (engine::Slider* s : {sliderX, sliderY, sliderZ})
        if (s) s->SetValueWithoutNotify(0.0f);
}

}  // namespace game
