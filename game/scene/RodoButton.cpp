#include "game/scene/RodoButton.h"

#include <algorithm>

namespace game {

void RodoButton::OnPointerDown(engine::PointerEventData&) {
    pressing = true;
}

void RodoButton::OnPointerUp(engine::PointerEventData&) {
    pressing = false;
}

void RodoButton::onFrame() {
    const float step = engine::Time::deltaTime() * sensibility;
    buttonInput = std::clamp(buttonInput + (pressing ? step : -step), 0.0f, 1.0f);
}

void RodoButton::onDisable() {
    // Shown again later, it must not push with a value left over from before.
    pressing = false;
    buttonInput = 0.0f;
}

}  // namespace game
