/*
 * Steps the scene controller's `currentVehicle` by one in either direction, then makes the vehicle
 * at the old index exit and the one at the new index enter. The index is shared with the scene
 * controller, so a switch that cannot be made has to put the old value back. A short coroutine
 * gates the per-frame button check through `canCheckUI`, both after start and after a switch.
 */
#include "game/scene/UI_ChangeVehiclesRodoVS.h"

#include <algorithm>

#include "game/vehicle/RodoVehicleController.h"

namespace game {

namespace {
constexpr float kRecheckDelay = 0.2f;  // s before the buttons are re-evaluated after a switch
const char* const kRecheckName = "YieldToCheckUI";

engine::Button* buttonAt(engine::Transform& root, const char* path) {
    engine::Transform* t = root.Find(path);
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

void UI_ChangeVehiclesRodoVS::onStart() {
    if (!controls) controls = runtime().FindObjectOfType<RodoSceneController>();
    if (!controls) {
        runtime().log().error(
            "There must be an object with the 'RodoSceneController' component so that vehicles can be "
            "managed.");
        error = true;
        gameObject()->SetActive(false);
        return;
    }
    // An error already flagged by the scene controller is passed on: this object switches itself
    // off as well and its buttons are never wired.
    if (controls->error) {
        error = true;
        gameObject()->SetActive(false);
        return;
    }
    nextVehicle = buttonAt(transform(), "Canvas/Default/nextVehicle");
    previousVehicle = buttonAt(transform(), "Canvas/Default/previousVehicle");
    if (nextVehicle) nextVehicle->onClick.ReplaceAllListeners([this] { NextVehicle(); });
    if (previousVehicle) previousVehicle->onClick.ReplaceAllListeners([this] { PreviousVehicle(); });
    canCheckUI = false;
    StartCoroutine(YieldToCheckUI(), kRecheckName);
    CheckIfPlayerIsNull();
    // Shows the buttons straight away if the list holds more than one vehicle; the first real
    // check of the vehicle's state comes only after the delay.
    EnableUI(true);
}

void UI_ChangeVehiclesRodoVS::onFrame() {
    if (!canCheckUI || !controls) return;
    RodoVehicleController* v = controls->vehicleAt(controls->currentVehicle);
    EnableUI(v && v->_vehicleState == RodoVehicleController::ControlState::isPlayer);
}

void UI_ChangeVehiclesRodoVS::EnableUI(bool enable) {
    bool show = enable && controls && controls->vehicles.size() > 1;
    for (engine::Button* b : {nextVehicle, previousVehicle})
        if (b && b->gameObject()->activeSelf() != show) b->gameObject()->SetActive(show);
}

void UI_ChangeVehiclesRodoVS::CheckIfPlayerIsNull() {
    playerIsNull = !controls || controls->player == nullptr;
}

void UI_ChangeVehiclesRodoVS::NextVehicle() {
    step(+1);
}

void UI_ChangeVehiclesRodoVS::PreviousVehicle() {
    step(-1);
}

void UI_ChangeVehiclesRodoVS::step(int delta) {
    if (error || !controls || controls->vehicles.size() <= 1) return;
    CheckIfPlayerIsNull();
    // A null player object does not block the switch; only one that exists and is active does.
    if (!playerIsNull && controls->player->activeSelf()) return;  // on foot: walk to a door instead
    int previous = controls->currentVehicle;
    controls->currentVehicle += delta;
    EnableVehicle(previous);
}

// `index` is the vehicle being left, not the one wanted: the wanted one must already be in
// `currentVehicle`, where step() puts it.
void UI_ChangeVehiclesRodoVS::EnableVehicle(int index) {
    if (!controls) return;
    const int count = static_cast<int>(controls->vehicles.size());
    if (count == 0) return;
    int& current = controls->currentVehicle;
    // There is no wrap-around. With 3 vehicles, "next" at index 2 gives 3, which is clamped back
    // to 2, equals `index` and ends the call.
    current = std::clamp(current, 0, count - 1);
    if (current == index) return;
    if (!controls->vehicleAt(current)) {
        current = index;  // a broken entry is never selected
        return;
    }
    auto restartCheck = [this] {
        canCheckUI = false;
        // Stopping the running wait first makes quick presses restart the full delay; otherwise an
        // earlier coroutine would set `canCheckUI` too soon.
        StopCoroutine(kRecheckName);
        StartCoroutine(YieldToCheckUI(), kRecheckName);
    };
    if (!controls->vehicleAt(current)->gameObject()->activeInHierarchy()) {
        // The sign gives the search direction, so inactive vehicles are passed over the way the
        // player was heading. Going from 1 to an inactive 2 gives +1, and the search runs 2, 3, …
        // until it finds an active one.
        nextVehicleInt = current - index;
        nextIndex = -1;
        if (nextVehicleInt > 0) {
            for (int i = current; i < count && nextIndex < 0; ++i)
                if (auto* v = controls->vehicleAt(i); v && v->gameObject()->activeInHierarchy())
                    nextIndex = i;
        } else {
            for (int i = current; i >= 0 && nextIndex < 0; --i)
                if (auto* v = controls->vehicleAt(i); v && v->gameObject()->activeInHierarchy())
                    nextIndex = i;
        }
        if (nextIndex < 0) {
            // Nothing active lies that way, so the player stays in the old vehicle, and neither
            // exit nor enter is called.
            current = index;
            restartCheck();
            return;
        }
        current = nextIndex;
    }
    if (RodoVehicleController* old = controls->vehicleAt(index)) old->ExitTheVehicle();
    controls->vehicleAt(current)->EnterInVehicle(true);
    restartCheck();
}

engine::Coroutine UI_ChangeVehiclesRodoVS::YieldToCheckUI() {
    co_await engine::WaitForSeconds(kRecheckDelay);
    canCheckUI = true;
}

}  // namespace game
