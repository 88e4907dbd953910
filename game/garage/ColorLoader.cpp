#include "game/garage/ColorLoader.h"

#include "engine/store/PrefStore.h"

namespace game {

void ColorLoader::onCreate() {
    if (mat) original_ = mat->sharedMaterial()->color;
}

void ColorLoader::aplicar(const engine::Color& c) {
    if (mat) mat->sharedMaterial()->color = c.a == 0.0f ? original_ : c;
}

bool ColorLoader::pintar(int index) {
    if (!mat || index < 0 || index >= static_cast<int>(Colors.size())) return false;
    aplicar(Colors[static_cast<size_t>(index)]);
    return true;
}

void ColorLoader::onStart() {
    // The list is meant to hold at least eight colours; the stored index is checked against what it holds.
    int stored = runtime().prefs().getInt("TruckColor" + CarID, 0);
    if (stored >= 0 && stored <= 7) pintar(stored);
}

}  // namespace game
