/*
 * Applies graphics and sound settings, stores each choice and colours the button row that shows
 * it. onCreate() runs InitializeSettings(), which reads the store and replays the graphics choices
 * through the same btn_ methods that change them later. Order matters there: a quality level
 * rewrites the shadow, anti-aliasing and anisotropic settings, so single choices are applied after
 * it. resolution_, soundOn_ and volume_ keep choices that more than one method needs.
 */
#include "game/ui/PauseMenu.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/input/Image.h"
#include "engine/input/Text.h"
#include "engine/store/PrefStore.h"
#include "game/ui/GraphicsOutput.h"
#include "game/ui/SettingsKeys.h"

namespace game {

namespace {
// Tells a key that was never stored from a stored 0, which is a real choice.
std::optional<int> storedInt(engine::PrefStore& store, const char* key) {
    if (!store.hasKey(key)) return std::nullopt;
    return store.getInt(key);
}
}  // namespace

void PauseMenu::onCreate() {
    InitializeSettings();
}

int PauseMenu::clampTo(const char* what, int index, int count) {
    if (index >= 0 && index < count) return index;
    // With a count of 6, index 7 becomes 5 and -2 becomes 0. The inner max keeps the upper bound
    // from dropping below the lower one, which std::clamp does not allow.
    int to = std::clamp(index, 0, std::max(count - 1, 0));
    runtime().log().warning(gameObject()->path() + ": " + what + " " + std::to_string(index) +
                            " is outside 0…" + std::to_string(count - 1) + "; using " + std::to_string(to) +
                            ".");
    return to;
}

// Colours the whole row, so the earlier choice loses its highlight; an active index past the end
// highlights none.
void PauseMenu::setBtnColor(const std::vector<engine::Button*>& buttons, int active) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* b = buttons[i];
        if (!b) continue;
        if (auto* image = b->gameObject()->GetComponent<engine::Image>())
            image->color = static_cast<int>(i) == active ? activec : unactive;
    }
}

// Turns the renderer's sample count back into a button position: 2, 4 and 8 give 1, 2 and 3, and
// other counts give 0.
int PauseMenu::antialiasingIndex() const {
    switch (graphics::antiAliasing()) {
        case 2:
            return 1;
        case 4:
            return 2;
        case 8:
            return 3;
        default:
            return 0;
    }
}

void PauseMenu::btn_Quality(int level) {
    level = clampTo("Quality level", level, graphics::qualityLevelCount());
    graphics::setQualityLevel(level);
    setBtnColor(btns_quality, level);
    auto& store = runtime().prefs();
    store.setInt(keys::quality, level);
    // The level's own values become the choices of the three rows that depend on it.
    const int shadow = graphics::shadowQuality();
    // The value was read back after the level was applied, so the row and its key show what the
    // renderer now uses; the next two rows work the same way.
    setBtnColor(btns_shadow, shadow);
    store.setInt(keys::shadow, shadow);
    const int aa = antialiasingIndex();
    setBtnColor(btns_antialiasing, aa);
    store.setInt(keys::antialiasing, aa);
    const int aniso = graphics::anisotropicFiltering();
    setBtnColor(btns_anisotropic, aniso);
    store.setInt(keys::anisotropic, aniso);
    // A level has its own render scale; the resolution row's choice stays in force over it.
    graphics::setRenderScale(1.0f / setLArr[static_cast<size_t>(resolution_)]);
}

void PauseMenu::btn_Sombra(int index) {
    // 0 is off and 1 is hard shadows; any other index selects 2.
    graphics::setShadowQuality(index == 1 ? 1 : index != 0 ? 2 : 0);
    runtime().prefs().setInt(keys::shadow, index);
    setBtnColor(btns_shadow, std::clamp(index, 0, 2));
}

void PauseMenu::btn_AntrostopicFilter(int value) {
    // Clamped first, so the renderer, the store and the row all get the same value from 0 to 2.
    value = clampTo("Anisotropic filtering", value, 3);
    graphics::setAnisotropicFiltering(value);
    runtime().prefs().setInt(keys::anisotropic, value);
    setBtnColor(btns_anisotropic, value);
}

void PauseMenu::btn_Antialiasing(int index) {
    index = clampTo("Anti-aliasing button", index, static_cast<int>(antLArr.size()));
    graphics::setAntiAliasing(antLArr[static_cast<size_t>(index)]);
    // The position in antLArr is stored, not the sample count, so reordering that list changes
    // what a saved choice means.
    runtime().prefs().setInt(keys::antialiasing, index);
    setBtnColor(btns_antialiasing, index);
}

void PauseMenu::btn_Resolucao(int index) {
    index = clampTo("Resolution button", index, static_cast<int>(setLArr.size()));
    // Kept so that a later btn_Quality() can put this scale back over the level's own.
    resolution_ = index;
    runtime().prefs().setInt(keys::resolution, index);
    // A zero or negative entry counts as 1, which means full size and avoids a division by zero.
    const float divisor =
        setLArr[static_cast<size_t>(index)] > 0 ? setLArr[static_cast<size_t>(index)] : 1.0f;
    // The size is only logged; the renderer gets the fraction. A default of 1920 x 1080 with
    // divisor 2 logs 960 x 540 and sets scale 0.5.
    const int w = static_cast<int>(defaultResolution.x / divisor);
    const int h = static_cast<int>(defaultResolution.y / divisor);
    graphics::setRenderScale(1.0f / divisor);
    runtime().log().info(std::to_string(w) + " x " + std::to_string(h));
    setBtnColor(btns_resolucao, index);
}

void PauseMenu::btn_Som(int index) {
    // Button 0 means on and button 1 off, while the store holds 1 for on and 0 for off.
    soundOn_ = clampTo("Sound button", index, 2) == 0;
    runtime().prefs().setInt(keys::SomLigado, soundOn_ ? 1 : 0);
    applySound();
}

void PauseMenu::VolumeGeral(float value) {
    // Tested before clamping because std::clamp lets NaN through; a value that is not finite
    // becomes full volume.
    volume_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
    runtime().prefs().setFloat(keys::VolumeGeral, volume_);
    applySound();
}

// Switching the sound off leaves volume_ alone, so a slider at 0.4 stays there and 0.4 is heard
// again when the sound returns.
void PauseMenu::applySound() {
    graphics::setSound(soundOn_, volume_);
    setBtnColor(btns_som, soundOn_ ? 0 : 1);
    if (volume) volume->SetValueWithoutNotify(volume_);
}

void PauseMenu::AtivarPenteTurbina() {
    if (PenteTurbina) runtime().prefs().setInt(keys::PenteTurbina, PenteTurbina->isOn ? 1 : 0);
}

void PauseMenu::InitializeSettings() {
    auto& store = runtime().prefs();
    // The screen size is saved only on the first run; later runs take their base size from the
    // store, whatever the screen measures then.
    if (!store.hasKey(keys::ResDefaultX)) {
        store.setInt(keys::ResDefaultX, graphics::screenWidth());
        store.setInt(keys::ResDefaultY, graphics::screenHeight());
    }
    int nativeW = store.getInt(keys::ResDefaultX, graphics::screenWidth());
    int nativeH = store.getInt(keys::ResDefaultY, graphics::screenHeight());
    if (nativeW <= 0 || nativeH <= 0) {  // a damaged store: this screen's size stands in
        nativeW = graphics::screenWidth();
        nativeH = graphics::screenHeight();
    }
    defaultResolution = {static_cast<float>(nativeW), static_cast<float>(nativeH)};
    // Stops at the shorter list, so a button without a divisor keeps its caption.
    for (size_t i = 0; i < btns_resolucao.size() && i < setLArr.size(); ++i) {
        if (!btns_resolucao[i]) continue;
        const float divisor = setLArr[i] > 0 ? setLArr[i] : 1.0f;
        if (auto* label = btns_resolucao[i]->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->text = std::to_string(static_cast<int>(defaultResolution.x / divisor)) + " X " +
                          std::to_string(static_cast<int>(defaultResolution.y / divisor));
    }

    // Every stored choice is read before the quality level rewrites the three keys that depend on it. A
    // first run has no level stored and starts at the one the engine chose for this machine.
    const int level = store.getInt(keys::quality, graphics::qualityLevel());
    const std::optional<int> shadow = storedInt(store, keys::shadow);
    const std::optional<int> aniso = storedInt(store, keys::anisotropic);
    const std::optional<int> aa = storedInt(store, keys::antialiasing);
    // Must be set before btn_Quality() below, which uses it as an index into setLArr.
    resolution_ =
        clampTo("Stored resolution", store.getInt(keys::resolution, 2), static_cast<int>(setLArr.size()));

    btn_Quality(level);
    // A row with no stored choice keeps the value the quality level gave it.
    if (shadow) btn_Sombra(*shadow);
    if (aniso) btn_AntrostopicFilter(*aniso);
    if (aa) btn_Antialiasing(*aa);
    btn_Resolucao(resolution_);
    if (PenteTurbina) PenteTurbina->SetIsOnWithoutNotify(store.getInt(keys::PenteTurbina, 0) == 1);

    // The fields are set directly, not through btn_Som() and VolumeGeral(), so loading writes
    // nothing back; missing keys mean sound on at full volume.
    soundOn_ = store.getInt(keys::SomLigado, 1) != 0;
    const float v = store.getFloat(keys::VolumeGeral, 1.0f);
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    applySound();
}

}  // namespace game
