/*
 * Runs the entry flow shared by Nome and Nome_Empresa. start() loads stage and name and seeds
 * Saved, ok() checks the typed text, sets the stage and stores at once, and frame() stores changes
 * made to the fields by other means. Fields holds references into the calling component, so
 * assignments here change that component's members directly.
 */
#include "game/ui/NameScreen.h"

#include "engine/store/PrefStore.h"
#include "game/ui/ProfileKeys.h"

namespace game::name_screen {

namespace {

void showPanel(const Fields& f, const Kind& kind) {
    if (f.panel) f.panel->SetActive(!kind.done(f.stage));
}

void store(engine::Component& screen, const Fields& f, const Kind& kind, Saved& saved) {
    engine::PrefStore& prefs = screen.runtime().prefs();
    if (f.stage != saved.stage) {
        prefs.setInt(keys::id, f.stage);
        saved.stage = f.stage;
    }
    if (f.name != saved.name) {
        prefs.setString(kind.nameKey, f.name);
        saved.name = f.name;
    }
}

}  // namespace

void start(engine::Component& screen, const Fields& f, const Kind& kind, Saved& saved) {
    engine::PrefStore& prefs = screen.runtime().prefs();
    if (!f.field)
        screen.runtime().log().warning(screen.typeName() + " on \"" + screen.gameObject()->path() +
                                       "\" has no text field (nome); its confirm button does nothing.");
    f.stage = prefs.getInt(keys::id, 0);
    saved.stage = f.stage;
    if (prefs.hasKey(kind.nameKey)) {
        f.name = prefs.getString(kind.nameKey);
        // A first run keeps the scene's own caption until a name is confirmed.
        if (f.nameText) f.nameText->text = f.name;
    }
    // Seeding Saved with the store's own values keeps the next frame() from writing back what was
    // just read.
    saved.name = prefs.getString(kind.nameKey);
    showPanel(f, kind);
}

void ok(engine::Component& screen, const Fields& f, const Kind& kind, Saved& saved) {
    if (!f.field) return;
    const std::string& text = f.field->text;
    if (text.empty()) {
        if (f.error) f.error->SetActive(true);
    } else {
        // With the player-name kind, stage 0 becomes kStageName while kStageCompany stays; the
        // company kind always sets its own stage.
        if (!(kind.confirmedStage == keys::kStageName && f.stage == keys::kStageCompany))
            f.stage = kind.confirmedStage;
        f.name = text;
        if (f.nameText) f.nameText->text = f.name;
        store(screen, f, kind, saved);
    }
    // Empty text left the stage unchanged, so an entry panel that was open stays open.
    showPanel(f, kind);
}

void frame(engine::Component& screen, const Fields& f, const Kind& kind, Saved& saved) {
    store(screen, f, kind, saved);
}

}  // namespace game::name_screen
