/*
 * Stores the chosen colour index for the current truck, then paints the first usable loader found
 * under a "Player" object. An index outside the list is logged and changes nothing.
 */
#include "game/garage/ColorPicker.h"

#include "engine/store/PrefStore.h"
#include "game/garage/ColorLoader.h"
#include "game/garage/GarageKeys.h"

namespace game {

void ColorPicker::SetColor(int id) {
    if (id < 0 || id >= static_cast<int>(Colors.size())) {
        runtime().log().warning("ColorPicker on \"" + gameObject()->path() + "\": no colour " +
                                std::to_string(id) + " in its list of " + std::to_string(Colors.size()) +
                                ".");
        return;
    }
    engine::PrefStore& store = runtime().prefs();
    int truck = store.getInt(keys::TruckID, 0);
    // Saved before the search, so the choice is kept even when there is no vehicle to paint.
    store.setInt(keys::truckColor(truck), id);
    for (engine::GameObject* o : runtime().FindGameObjectsWithTag("Player")) {
        auto* loader = o->GetComponentInChildren<ColorLoader>(true);
        if (!loader || !loader->mat) continue;
        // ColorLoader looks the saved index up in its own list at start, so both lists need the
        // same order.
        loader->aplicar(Colors[static_cast<size_t>(id)]);
        return;
    }
}

}  // namespace game
