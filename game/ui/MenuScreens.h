// The menu's screens, one shown at a time: the title, the profile, the dealership, statistics, settings,
// the prize wheel. ShowScreen(name) shows the screen object of that name and hides the others (buttons
// bind to it). When the menu starts, a profile that was never finished (no company name confirmed yet)
// opens the profile screen instead of the title, and the profile's done button only works once both
// names are in.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"

namespace game {

class MenuScreens : public engine::Component {
    RV_COMPONENT(MenuScreens)
  public:
    std::vector<engine::GameObject*> screens;
    engine::GameObject* titleScreen = nullptr;
    engine::GameObject* profileScreen = nullptr;
    engine::Button* profileDone = nullptr;  // leaves the profile screen for the title

    void ShowScreen(std::string name);
    // The screen shown now, or null.
    engine::GameObject* current() const;
    static bool profileFinished(engine::Runtime& rt);

    void onStart() override;
    void onFrame() override;

  private:
    void show(engine::GameObject* screen);
};
RV_DESCRIBE(MenuScreens) {
    RV_BASE(engine::Component);
    RV_FIELD(screens);
    RV_FIELD(titleScreen);
    RV_FIELD(profileScreen);
    RV_FIELD(profileDone);
    RV_OP(ShowScreen);
}

}  // namespace game
