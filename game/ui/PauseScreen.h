// The driving scene's pause screen. It is shown while the scene controller is paused (P, the touch pause
// button, or Escape, which this screen adds for the desktop) and offers "Continuar", the settings panel and
// the way back to the menu. Continuing resumes at once, whichever way the pause began. The HUD's settings
// button calls ShowSettings() or simply shows the settings panel; either way the game pauses under it.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class RodoSceneController;

class PauseScreen : public engine::Component {
    RV_COMPONENT(PauseScreen)
  public:
    engine::GameObject* panel = nullptr;     // the pause panel with its buttons
    engine::GameObject* settings = nullptr;  // the settings panel, shown over it

    void Pause();
    void Resume();
    void ShowSettings();
    void CloseSettings();
    bool paused() const;

    void onStart() override;
    void onFrame() override;

  private:
    RodoSceneController* controller();
    RodoSceneController* controller_ = nullptr;
    bool ownPause_ = false;  // scenes without a scene controller pause here
};
RV_DESCRIBE(PauseScreen) {
    RV_BASE(engine::Component);
    RV_FIELD(panel);
    RV_FIELD(settings);
    RV_OP(Pause);
    RV_OP(Resume);
    RV_OP(ShowSettings);
    RV_OP(CloseSettings);
}

}  // namespace game
