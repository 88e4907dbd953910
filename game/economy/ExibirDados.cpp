/*
 * Fills each statistics text once from its stored counter, showing 0 when nothing is stored.
 */
#include "game/economy/ExibirDados.h"

#include <string>

#include "engine/store/PrefStore.h"
#include "game/economy/EconomyKeys.h"

namespace game {

void ExibirDados::onStart() {
    engine::PrefStore& store = runtime().prefs();
    std::pair<engine::Text*, const char*> rows[] = {
        {Colisoes, keys::Colisoes}, {Multas, keys::Multas}, {Entregas, keys::Entregas}};
    for (auto& [text, key] : rows) {
        // An unassigned text is logged with the object's path and its key, and the remaining rows
        // are still filled.
        if (text)
            text->text = std::to_string(store.getInt(key, 0));
        else
            runtime().log().warning("ExibirDados on \"" + gameObject()->path() + "\" has no text for \"" +
                                    key + "\".");
    }
}

}  // namespace game
