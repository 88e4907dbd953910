/*
 * Polls the Selectable's state each frame instead of tracking press events, so a missing or
 * disabled Selectable simply stops the repeats.
 */
#include "game/ui/RepeatWhileHeld.h"

#include "engine/input/Selectable.h"

namespace game {

bool RepeatWhileHeld::held() const {
    auto* s = gameObject()->GetComponent<engine::Selectable>();
    return s && s->isActiveAndEnabled() && s->currentSelectionState() == engine::SelectionState::Pressed;
}

void RepeatWhileHeld::onFrame() {
    if (held()) whileHeld.Invoke(*this, "whileHeld");
}

}  // namespace game
