/*
 * Turns driver commands into changes of the vehicle's state. Most commands only flip or set flags
 * on the controller, while gear changes, engine start and stop, and camera changes go on to the
 * controller's own methods. Commands that could clash with a running sequence or with the hazards
 * test the matching flag first and otherwise do nothing.
 */
#include "game/vehicle/VehicleCommands.h"

#include "game/vehicle/RodoVehicleController.h"

namespace game::VehicleCommands {

void ToggleAutomaticGears(RodoVehicleController& v) {
    v.automaticGears = !v.automaticGears;
}

void GearUp(RodoVehicleController& v) {
    if (v.currentGear < v._vehicleTorque.numberOfGears && !v.changinGears) v.ChangeGears(v.currentGear + 1);
}

void GearDown(RodoVehicleController& v) {
    // Gear 0 still passes, so the lowest gear this can ask for is -1.
    if (v.currentGear >= 0 && !v.changinGears) v.ChangeGears(v.currentGear - 1);
}

void CycleMainLights(RodoVehicleController& v) {
    // With both beams on there is no single next state, so the lights stay as they are.
    if (v.lowLightOn && v.highLightOn) return;
    if (!v.lowLightOn && !v.highLightOn) {
        v.lowLightOn = true;
        v.brakeLightsIntensity = 0.5f;
    } else if (v.lowLightOn) {
        v.lowLightOn = false;
        v.highLightOn = true;
        v.brakeLightsIntensity = 0.5f;
    } else {
        v.highLightOn = false;
        v.brakeLightsIntensity = 0;
    }
}

void ToggleHeadlights(RodoVehicleController& v) {
    v.headlightsOn = !v.headlightsOn;
}

void ToggleExtraLights(RodoVehicleController& v) {
    v.extraLightsOn = !v.extraLightsOn;
}

namespace {
// side and other refer to the controller's own flags, so one body serves both directions.
void indicator(RodoVehicleController& v, bool& side, bool& other) {
    if (v.alertOn) return;
    side = !side;
    other = false;
    v.disableBlinkers1 = side;
}
}  // namespace

void RightIndicator(RodoVehicleController& v) {
    indicator(v, v.rightBlinkersOn, v.leftBlinkersOn);
}

void LeftIndicator(RodoVehicleController& v) {
    indicator(v, v.leftBlinkersOn, v.rightBlinkersOn);
}

void ToggleHazards(RodoVehicleController& v) {
    v.alertOn = !v.alertOn;
    // Both sides follow the hazard flag, so switching the hazards off also clears an indicator
    // that was on before them.
    v.rightBlinkersOn = v.alertOn;
    v.leftBlinkersOn = v.alertOn;
}

void Horn(RodoVehicleController& v) {
    v.hornIsOn = true;
}

void ToggleHandBrake(RodoVehicleController& v) {
    v.handBrakeTrue = !v.handBrakeTrue;
}

void StartOrStopEngine(RodoVehicleController& v) {
    if (!v.youCanCall) return;
    if (v.theEngineIsRunning)
        v.StartEngineSequence(false);
    else
        v.TryStartEngine();
}

void NextSuspensionHeight(RodoVehicleController& v) {
    SuspensionAdjustmentClass& s = v._suspension;
    // An empty list would make the modulo below divide by zero.
    if (s.vehicleCustomHeights.empty()) return;
    const int n = static_cast<int>(s.vehicleCustomHeights.size());
    s.indexCustomSuspensionHeight = (s.indexCustomSuspensionHeight + 1) % n;
}

void NextCamera(RodoVehicleController& v) {
    v.indexCamera = v.indexCamera < v.cameraCount() - 1 ? v.indexCamera + 1 : 0;
    v.EnableCameras(v.indexCamera);
}

}  // namespace game::VehicleCommands
