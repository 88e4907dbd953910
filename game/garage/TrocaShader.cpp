/*
 * Switches one shared material between two shaders and keeps the two buttons and the slider in
 * step with it. The shaders are looked up in onCreate, before onStart wires the buttons and
 * applies the plain one.
 */
#include "game/garage/TrocaShader.h"

namespace game {

namespace {

void show(engine::Component* c, bool visible) {
    if (c) c->gameObject()->SetActive(visible);
}

}  // namespace

void TrocaShader::onCreate() {
    shaderStandard = engine::Shader::Find("Standard");
    shaderDiffuse = engine::Shader::Find("Mobile/Diffuse");
}

void TrocaShader::onStart() {
    if (AtivaReflexos) AtivaReflexos->onClick.AddListener([this] { TrocaReflexos(); });
    if (DesativaReflexos) DesativaReflexos->onClick.AddListener([this] { TrocaDiffuse(); });
    // Only the shader is set here; the buttons and slider stay as the scene left them until the
    // first press.
    if (Base) Base->sharedMaterial()->setShader(shaderDiffuse);
}

void TrocaShader::TrocaReflexos() {
    show(AtivaReflexos, false);
    show(DesativaReflexos, true);
    if (SliderReflexos) SliderReflexos->SetActive(true);
    if (Base) Base->sharedMaterial()->setShader(shaderStandard);
}

void TrocaShader::TrocaDiffuse() {
    show(AtivaReflexos, true);
    show(DesativaReflexos, false);
    if (SliderReflexos) SliderReflexos->SetActive(false);
    if (Base) Base->sharedMaterial()->setShader(shaderDiffuse);
}

}  // namespace game
