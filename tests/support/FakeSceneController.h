// A scene controller as the vehicles see it: the list they register in and a current index. Tests and
// benchmarks use it where the real controller (input, touch buttons, the player on foot) is not wanted;
// `currentVehicle = -1` leaves every vehicle without a driver.
#pragma once

#include <algorithm>
#include <vector>

#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleSceneLink.h"

namespace test_support {

class FakeSceneController : public game::VehicleSceneLink {
    RV_COMPONENT(FakeSceneController)
  public:
    std::vector<game::RodoVehicleController*> vehicles;
    int currentVehicle = 0;
    bool keyboard = true;

    void registerVehicle(game::RodoVehicleController& v) override {
        if (std::find(vehicles.begin(), vehicles.end(), &v) == vehicles.end()) vehicles.push_back(&v);
    }
    void unregisterVehicle(game::RodoVehicleController& v) override {
        vehicles.erase(std::remove(vehicles.begin(), vehicles.end(), &v), vehicles.end());
    }
    game::RodoVehicleController* currentVehicleController() const override {
        return currentVehicle >= 0 && currentVehicle < static_cast<int>(vehicles.size())
                   ? vehicles[static_cast<size_t>(currentVehicle)]
                   : nullptr;
    }
    bool keyboardSchemeActive() const override { return keyboard; }
};
RV_DESCRIBE(FakeSceneController) {
    RV_BASE(game::VehicleSceneLink);
}

}  // namespace test_support
