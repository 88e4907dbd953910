// The menu's scene buttons: LoadLevel(name) shows the `Loading` panel, lets one frame draw it, then loads
// the scene, so a long load sits behind the loading screen instead of a frozen menu. Exit() ends the game.
// A load asked for from a paused game runs the new scene at normal speed.
#pragma once

#include <string>

#include "engine/core/Runtime.h"

namespace game {

class MainMenu : public engine::Component {
    RV_COMPONENT(MainMenu)
  public:
    engine::GameObject* Loading = nullptr;

    void LoadLevel(std::string name);
    void Exit();

    // The scene whose load waits for the loading panel to be drawn, empty when none.
    const std::string& pendingScene() const { return pending_; }
    void onFrame() override;

  private:
    std::string pending_;
    bool framePassed_ = false;  // a frame has ended (and been drawn) since the request
};
RV_DESCRIBE(MainMenu) {
    RV_BASE(engine::Component);
    RV_FIELD(Loading);
    RV_OP(LoadLevel);
    RV_OP(Exit);
}

}  // namespace game
