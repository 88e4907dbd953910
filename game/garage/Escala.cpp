/*
 * Maps one slider value onto several scales, heights and a tilt. onCreate() first copies the start
 * values into the bases, because Mudar2() measures its movements from them. Mudar() handles the
 * mud flaps alone and Mudar2() the rest.
 */
#include "game/garage/Escala.h"

#include <algorithm>

namespace game {

namespace {

// t is held to 0 … 1, so the result stays between the two ends.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

void scaleTo(engine::GameObject* o, const engine::Vector3& v) {
    if (o) o->transform().setLocalScale(v);
}

void moveY(engine::Transform* t, float y) {
    if (!t) return;
    engine::Vector3 p = t->localPosition();
    t->setLocalPosition({p.x, y, p.z});
}

}  // namespace

float Escala::s() const {
    return slider ? slider->value() : 0.0f;
}

void Escala::onCreate() {
    valor = valorIni;
    ValorEixo = valorIniEixo;
    ValorRotate = rotateIniEixo;
    Mudar();
    Mudar2();
}

void Escala::Mudar() {
    engine::Vector3 own = transform().localScale();
    scaleTo(Lameiro, {own.x, lerp(MinLameiro, MaxLameiro, s()), own.z});
}

// With valor 2, QuantidadeMoverY 0.5 and the slider at 0.5, ObjetoMover stands at 2.25. Each call
// writes absolute values, so repeating it adds nothing.
void Escala::Mudar2() {
    engine::Vector3 own = transform().localScale();
    float t = s();
    scaleTo(ChassisAumenta, {own.x, lerp(Min2, Max2, t), own.z});
    scaleTo(ObjAumenta, {own.x, own.y, lerp(MinObj, MaxObj, t)});
    scaleTo(EixoAumenta, {own.x, lerp(MinChassis, MaxChassis, t), own.z});
    moveY(ObjetoMover, lerp(valor, valor + QuantidadeMoverY, t));
    moveY(EixoMover, lerp(ValorEixo, ValorEixo + QuantidadeMoverEixo, t));
    if (EixoRotate) {
        // The slider sets the tilt about X; the axle keeps its turn about the other two axes.
        engine::Vector3 e = EixoRotate->localEulerAngles();
        EixoRotate->setLocalRotation(engine::Quaternion::Euler(
            lerp(ValorRotate, ValorRotate + QuantidadeRotacionarEixo, t), e.y, e.z));
    }
}

}  // namespace game
