/*
 * Stores the choice and mirrors it on the buttons and label; a click and the stored value at start
 * both go through show().
 */
#include "game/ui/SalvarPerfil.h"

#include "engine/store/PrefStore.h"
#include "game/ui/ProfileKeys.h"

namespace game {

void SalvarPerfil::EscolherSexo(int tipo) {
    // An unexpected value is logged but still stored, and show() treats everything except 0 as
    // female.
    if (tipo != 0 && tipo != 1)
        runtime().log().warning("SalvarPerfil.EscolherSexo(" + std::to_string(tipo) +
                                "): expected 0 (male) or 1 (female); no driver model matches it.");
    runtime().prefs().setInt(keys::SexoDoJogador, tipo);
    show(tipo);
}

void SalvarPerfil::onStart() {
    if (runtime().prefs().hasKey(keys::SexoDoJogador)) show(runtime().prefs().getInt(keys::SexoDoJogador));
}

void SalvarPerfil::show(int tipo) {
    if (Mas) Mas->interactable = tipo != 0;
    if (Fem) Fem->interactable = tipo == 0;
    if (ExibirInfo) ExibirInfo->text = tipo != 0 ? "FEMININO" : "MASCULINO";
}

}  // namespace game
