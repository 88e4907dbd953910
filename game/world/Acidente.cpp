/*
 * Rolls once on creation and destroys the whole object on a high draw.
 */
#include "game/world/Acidente.h"

#include "engine/core/Runtime.h"

namespace game {

void Acidente::onCreate() {
    const int draw = runtime().random().Range(0, 100);
    // With 10, draws 0 to 10 stay and 11 to 99 go.
    if (draw > chanceDeAparecerEm100) runtime().Destroy(gameObject());
}

}  // namespace game
