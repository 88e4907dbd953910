/*
 * Leaves creation to createDataHolder, which fills Datas with the tagged objects.
 */
#include "game/economy/DATA.h"

#include "game/economy/DataGame.h"

namespace game {

void DATA::onCreate() {
    createDataHolder(*this, Datas);
}

}  // namespace game
