/*
 * Recomputes the target's visibility every frame and calls SetActive only when it differs from the
 * current state. A missing or dead controller counts as "hide". Starting without a target disables
 * the component, after one warning in the log.
 */
#include "game/scene/TouchSchemeOnly.h"

#include "engine/core/Runtime.h"

namespace game {

void TouchSchemeOnly::onStart() {
    if (!controller) controller = runtime().FindObjectOfType<RodoSceneController>();
    if (!target) {
        runtime().log().warning("TouchSchemeOnly on \"" + gameObject()->name +
                                "\" has no target; switched off.");
        setEnabled(false);
    }
}

void TouchSchemeOnly::onFrame() {
    if (!target || !runtime().isAlive(target)) return;
    const bool show = controller && runtime().isAlive(controller->gameObject()) &&
                      controller->selectControls != RodoSceneController::ControlType::windows &&
                      controller->inside();
    if (target->activeSelf() != show) target->SetActive(show);
}

}  // namespace game
