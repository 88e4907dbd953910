/*
 * Keeps three things in step: the pause flag, the engine's time scale and the two panels. The flag
 * lives in the scene controller if one is found and in ownPause_ otherwise. onFrame reads it every
 * frame, so a pause set by other code brings up the panel too.
 */
#include "game/ui/PauseScreen.h"

#include "engine/input/Input.h"
#include "game/scene/RodoSceneController.h"

namespace game {

RodoSceneController* PauseScreen::controller() {
    if (controller_ && !runtime().isAlive(controller_->gameObject())) controller_ = nullptr;
    // The search is repeated on each call until a controller turns up, so one created after this
    // screen is still picked up.
    if (!controller_) controller_ = runtime().FindObjectOfType<RodoSceneController>();
    return controller_;
}

bool PauseScreen::paused() const {
    return controller_ ? controller_->pause : ownPause_;
}

void PauseScreen::Pause() {
    if (auto* c = controller())
        c->pause = true;
    else
        ownPause_ = true;
    engine::Time::setTimeScale(0.0f);
}

void PauseScreen::Resume() {
    if (auto* c = controller()) c->pause = false;
    // Cleared even with a controller present, in case the pause began before one was found.
    ownPause_ = false;
    engine::Time::setTimeScale(1.0f);
    if (settings) settings->SetActive(false);
}

void PauseScreen::ShowSettings() {
    if (!paused()) Pause();
    if (settings) settings->SetActive(true);
}

void PauseScreen::CloseSettings() {
    if (settings) settings->SetActive(false);
}

void PauseScreen::onStart() {
    controller();
    if (panel) panel->SetActive(false);
    if (settings) settings->SetActive(false);
}

void PauseScreen::onFrame() {
    controller();
    // Escape goes back one level at a time: open settings close first, and the next press resumes.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (settings && settings->activeSelf())
            CloseSettings();
        else if (paused())
            Resume();
        else
            Pause();
    }
    // The HUD's settings button may just switch the settings panel on: the game pauses under it.
    if (settings && settings->activeSelf() && !paused()) Pause();
    const bool show = paused();
    if (panel && panel->activeSelf() != show) panel->SetActive(show);
}

}  // namespace game
