/*
 * Lets menu buttons pick one of the four touch schemes; each button method passes its scheme to
 * one shared setter.
 */
#include "game/scene/TipoInput.h"

namespace game {

void TipoInput::choose(RodoSceneController::ControlType type) {
    if (!Controles) {
        runtime().log().warning(
            "TipoInput on \"" + gameObject()->name +
            "\" has no scene controller in 'Controles'; the input scheme stays as it is.");
        return;
    }
    // Only the field changes here; the visible widgets follow when the controller next runs
    // EnableOrDisableButtons.
    Controles->selectControls = type;
}

void TipoInput::Acelerometro() {
    choose(RodoSceneController::ControlType::mobileAcelerometer);
}
void TipoInput::Setas() {
    choose(RodoSceneController::ControlType::mobileButton);
}
void TipoInput::Joystick() {
    choose(RodoSceneController::ControlType::mobileJoystick);
}
void TipoInput::SteeringWheel() {
    choose(RodoSceneController::ControlType::mobileVolant);
}

}  // namespace game
