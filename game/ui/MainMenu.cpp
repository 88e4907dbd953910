#include "game/ui/MainMenu.h"

namespace game {

void MainMenu::LoadLevel(std::string name) {
    if (!pending_.empty()) return;  // a second press while the first load waits changes nothing
    if (Loading) Loading->SetActive(true);
    pending_ = std::move(name);
    framePassed_ = false;
}

void MainMenu::Exit() {
    runtime().Quit();
}

void MainMenu::onFrame() {
    if (pending_.empty()) return;
    if (!framePassed_) {
        framePassed_ = true;
        return;
    }
    std::string name = std::exchange(pending_, {});
    engine::Time::setTimeScale(1.0f);
    if (!runtime().LoadScene(name) && Loading) Loading->SetActive(false);
}

}  // namespace game
