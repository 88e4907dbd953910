/*
 * Restores normal time only if LoadScene succeeds, so a failed load leaves a paused game paused.
 */
#include "game/ui/Menu.h"

namespace game {

void Menu::ChangeScene(std::string name) {
    if (runtime().LoadScene(name)) engine::Time::setTimeScale(1.0f);
}

}  // namespace game
