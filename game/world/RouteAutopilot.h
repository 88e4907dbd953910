// An automatic driver for scripted runs: it drives the vehicle the way a player would — through the
// "Vertical" and "Horizontal" control axes — along the GPS route shown on the map, slows down for bends
// (in time for a sharp turn ahead, so a truck with its trailer takes a junction at walking pace) and for
// the destination, stops there, and then presses `payButton` once the button is on screen.
// While guidance is off it holds the vehicle still. Switched off, it hands the axes back to the keys.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Button.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/world/GPS.h"

namespace game {

class RouteAutopilot : public engine::Component {
    RV_COMPONENT(RouteAutopilot)
  public:
    GPS* gps = nullptr;
    RodoVehicleController* vehicle = nullptr;
    float cruiseKMh = 45.0f;
    float bendKMh = 18.0f;        // below this in sharp bends
    float lookAhead = 14.0f;      // metres ahead on the route it steers for at speed (less when slow)
    float turnPreview = 40.0f;    // metres ahead it looks for a sharp turn to slow down for
    float maxSteerAngle = 30.0f;  // the heading error that gives full lock, degrees
    float stopDistance = 9.0f;    // metres from the destination where it stops
    engine::Button* payButton = nullptr;
    bool pressed = false;  // the pay button was pressed

    void onFrame() override;
    void onDisable() override;

  private:
    void drive(float vertical, float horizontal);
    bool startedEngine_ = false;
};
RV_DESCRIBE(RouteAutopilot) {
    RV_BASE(engine::Component);
    RV_FIELD(gps);
    RV_FIELD(vehicle);
    RV_FIELD(cruiseKMh);
    RV_FIELD(bendKMh);
    RV_FIELD(lookAhead);
    RV_FIELD(turnPreview);
    RV_FIELD(maxSteerAngle);
    RV_FIELD(stopDistance);
    RV_FIELD(payButton);
    RV_FIELD(pressed);
}

}  // namespace game
