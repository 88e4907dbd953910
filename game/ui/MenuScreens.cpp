/*
 * Shows one screen by switching the others in the list off and then the chosen one on. onStart()
 * picks the first screen from the stored profile stage, ShowScreen() changes it by name, and
 * onFrame() keeps the done button in step with the store.
 */
#include "game/ui/MenuScreens.h"

#include "engine/store/PrefStore.h"
#include "game/ui/Nome_Empresa.h"
#include "game/ui/ProfileKeys.h"

namespace game {

bool MenuScreens::profileFinished(engine::Runtime& rt) {
    return Nome_Empresa::stageDone(rt.prefs().getInt(keys::id, 0));
}

void MenuScreens::onStart() {
    // The || binds tighter than ?:, so the title also opens when no profile screen is set.
    show(profileFinished(runtime()) || !profileScreen ? titleScreen : profileScreen);
}

void MenuScreens::onFrame() {
    if (profileDone) profileDone->interactable = profileFinished(runtime());
}

void MenuScreens::ShowScreen(std::string name) {
    for (engine::GameObject* s : screens)
        if (s && s->name == name) return show(s);
    runtime().log().warning(gameObject()->path() + ": MenuScreens.ShowScreen: no screen named \"" + name +
                            "\".");
}

engine::GameObject* MenuScreens::current() const {
    for (engine::GameObject* s : screens)
        if (s && s->activeSelf()) return s;
    return nullptr;
}

void MenuScreens::show(engine::GameObject* screen) {
    // Returning before the loop keeps the present screen up when the wanted one is unset.
    if (!screen) return;
    for (engine::GameObject* s : screens)
        if (s && s != screen) s->SetActive(false);
    screen->SetActive(true);
}

}  // namespace game
