/*
 * Reads the stored sex once, on creation, and sets both models from it; a missing key counts as 0.
 */
#include "game/ui/LoadPerfil.h"

#include "engine/store/PrefStore.h"
#include "game/ui/ProfileKeys.h"

namespace game {

void LoadPerfil::onCreate() {
    int sexo = runtime().prefs().getInt(keys::SexoDoJogador, 0);
    if (PersonagemM) PersonagemM->SetActive(sexo == 0);
    if (PersonagemF) PersonagemF->SetActive(sexo == 1);
}

}  // namespace game
