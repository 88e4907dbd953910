/*
 * Steps through a list of cameras: onStart turns on the first and the others off, and Next, run by
 * the C key, moves on by one.
 */
#include "game/ui/EscolhaDeCameras.h"

#include "engine/input/Input.h"

namespace game {

void EscolhaDeCameras::onStart() {
    currentCameraIndex = 0;
    for (size_t i = 0; i < cameras.size(); ++i)
        if (cameras[i]) cameras[i]->gameObject()->SetActive(i == 0);
}

void EscolhaDeCameras::Next() {
    if (cameras.empty()) return;
    runtime().log().info("C button has been pressed. Switching to the next camera");
    const int n = static_cast<int>(cameras.size());
    // An index that does not fit the list restarts at 0 before it is used; the modulo then wraps,
    // so with three cameras 2 leads to 0.
    if (currentCameraIndex < 0 || currentCameraIndex >= n) currentCameraIndex = 0;
    if (auto* c = cameras[static_cast<size_t>(currentCameraIndex)]) c->gameObject()->SetActive(false);
    currentCameraIndex = (currentCameraIndex + 1) % n;
    if (auto* c = cameras[static_cast<size_t>(currentCameraIndex)]) c->gameObject()->SetActive(true);
}

void EscolhaDeCameras::onFrame() {
    if (engine::Input::GetKeyDown(engine::KeyCode::C)) Next();
}

}  // namespace game
