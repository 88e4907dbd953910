/*
 * Applies each drop-down's choice the moment it changes. onStart adds a listener to whichever
 * drop-downs are assigned, and each listener passes the chosen index to its method.
 */
#include "game/ui/DropDown.h"

#include <array>

#include "engine/render/Light.h"
#include "game/ui/GraphicsOutput.h"

namespace game {

void DropDown::onStart() {
    if (Graficos) Graficos->onValueChanged.AddListener([this](int v) { GraficosChanged(v); });
    if (Som) Som->onValueChanged.AddListener([this](int v) { SomChanged(v); });
    if (Sombra) Sombra->onValueChanged.AddListener([this](int v) { SombraChanged(v); });
}

void DropDown::GraficosChanged(int value) {
    static constexpr std::array<const char*, 4> kNames{"Baixo", "Medio", "Alto", "Ultra"};
    // Guards both the quality level and the index into kNames: a value of 4 changes nothing.
    if (value < 0 || value >= static_cast<int>(kNames.size())) return;
    graphics::setQualityLevel(value);
    runtime().log().info(kNames[static_cast<size_t>(value)]);
}

void DropDown::SomChanged(int value) {
    if (value == 0) graphics::setListeningVolume(1.0f);
    if (value == 1) graphics::setListeningVolume(0.0f);
}

void DropDown::SombraChanged(int value) {
    // Looked up at each change; without the object or its light the choice has no effect.
    auto* light = DirectionalLight ? DirectionalLight->GetComponent<engine::Light>() : nullptr;
    if (!light) return;
    if (value == 0) light->shadows = engine::LightShadows::Soft;
    if (value == 1) light->shadows = engine::LightShadows::None;
}

}  // namespace game
