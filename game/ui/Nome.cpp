/*
 * Binds the shared name_screen functions to the player's name through kKind: the store key, the
 * stage a confirmation sets, and the test that decides whether the entry panel is hidden.
 */
#include "game/ui/Nome.h"

#include "game/ui/ProfileKeys.h"

namespace game {

const name_screen::Kind Nome::kKind{keys::NomePlayer, keys::kStageName, &Nome::stageDone};

bool Nome::stageDone(int s) {
    return s == keys::kStageName || s == keys::kStageCompany;
}

name_screen::Fields Nome::fields() {
    return {nome, Erro, Nomi, NomePlayer, Id, NomeTxt};
}

void Nome::onStart() {
    name_screen::start(*this, fields(), kKind, saved_);
}

void Nome::Ok() {
    name_screen::ok(*this, fields(), kKind, saved_);
}

void Nome::onFrame() {
    name_screen::frame(*this, fields(), kKind, saved_);
}

}  // namespace game
