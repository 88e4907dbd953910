/*
 * Lets a bound button shut the game down through the runtime.
 */
#include "game/ui/QuitAPP.h"

namespace game {

void QuitAPP::doquit() {
    runtime().log().info("HasQuitGame");
    runtime().Quit();
}

}  // namespace game
