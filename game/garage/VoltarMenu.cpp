/*
 * Activates the menu found at the path, then hides this object; a failed lookup logs a warning and
 * still hides it.
 */
#include "game/garage/VoltarMenu.h"

namespace game {

void VoltarMenu::Voltar() {
    engine::GameObject* back = menu.empty() ? nullptr : runtime().findByPath(menu, true);
    if (back)
        back->SetActive(true);
    else
        runtime().log().warning("VoltarMenu on \"" + gameObject()->path() + "\": no menu \"" + menu +
                                "\" to go back to.");
    gameObject()->SetActive(false);
}

}  // namespace game
