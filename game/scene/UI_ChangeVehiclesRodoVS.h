// Next-vehicle and previous-vehicle buttons: move the player from the vehicle they drive to the next or
// previous switched-on vehicle of the scene controller's list, without walking. The buttons are shown only
// while the player drives and the list holds more than one vehicle.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "game/scene/RodoSceneController.h"

namespace game {

class UI_ChangeVehiclesRodoVS : public engine::Component {
    RV_COMPONENT(UI_ChangeVehiclesRodoVS)
  public:
    RodoSceneController* controls = nullptr;
    bool error = false;
    engine::Button* nextVehicle = nullptr;
    engine::Button* previousVehicle = nullptr;
    bool playerIsNull = false;
    int nextVehicleInt = 0;  // signed step of the last switch
    int nextIndex = -1;      // index found by the last search, -1 if none
    bool canCheckUI = false;

    void onStart() override;
    void onFrame() override;

    void NextVehicle();
    void PreviousVehicle();
    void EnableVehicle(int index);
    void EnableUI(bool enable);
    void CheckIfPlayerIsNull();
    engine::Coroutine YieldToCheckUI();

  private:
    void step(int delta);
};
RV_DESCRIBE(UI_ChangeVehiclesRodoVS) {
    RV_BASE(engine::Component);
    RV_FIELD(controls);
    RV_FIELD(error);
    RV_FIELD(nextVehicle);
    RV_FIELD(previousVehicle);
    RV_FIELD(playerIsNull);
    RV_FIELD(nextVehicleInt);
    RV_FIELD(nextIndex);
    RV_FIELD(canCheckUI);
    RV_OP(NextVehicle);
    RV_OP(PreviousVehicle);
    RV_OP(EnableVehicle);
    RV_OP(EnableUI);
    RV_OP(CheckIfPlayerIsNull);
}

}  // namespace game
