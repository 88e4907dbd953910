/*
 * Binds the shared name_screen functions to the company's name; MenuScreens uses its stageDone()
 * as the test for a finished profile.
 */
#include "game/ui/Nome_Empresa.h"

#include "game/ui/ProfileKeys.h"

namespace game {

const name_screen::Kind Nome_Empresa::kKind{keys::NomeEmpresa, keys::kStageCompany, &Nome_Empresa::stageDone};

bool Nome_Empresa::stageDone(int s) {
    return s == keys::kStageCompany;
}

name_screen::Fields Nome_Empresa::fields() {
    // Filled by position, so the order must match the members of name_screen::Fields.
    return {nome, Erro, Nomi, NomePlayer, Id, NomeTxt};
}

void Nome_Empresa::onStart() {
    name_screen::start(*this, fields(), kKind, saved_);
}

void Nome_Empresa::Ok() {
    name_screen::ok(*this, fields(), kKind, saved_);
}

void Nome_Empresa::onFrame() {
    name_screen::frame(*this, fields(), kKind, saved_);
}

}  // namespace game
