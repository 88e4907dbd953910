/*
 * Reads the stored sex once, on creation, and sets both menu objects; a missing key counts as 0.
 */
#include "game/ui/LoadSex.h"

#include "engine/store/PrefStore.h"
#include "game/ui/ProfileKeys.h"

namespace game {

void LoadSex::onCreate() {
    int sexo = runtime().prefs().getInt(keys::SexoDoJogador, 0);
    if (MenuM) MenuM->SetActive(sexo == 0);
    if (MenuF) MenuF->SetActive(sexo == 1);
}

}  // namespace game
