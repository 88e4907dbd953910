// Every command a driver can give a vehicle — a key, a touch button, the interface or an automatic
// driver — written once. Each acts on the vehicle's own flags and sequences and checks only what the
// vehicle itself allows (an indicator is held while the hazards are on, a gear change waits for the one
// under way); who may give the command (the player in the seat, an automatic driver in control) is the
// caller's business.
#pragma once

namespace game {

class RodoVehicleController;

namespace VehicleCommands {

// Gearbox.
void ToggleAutomaticGears(RodoVehicleController& v);
void GearUp(RodoVehicleController& v);
void GearDown(RodoVehicleController& v);

// Lights: off -> low beam -> high beam -> off; the second headlight group; the extra lights.
void CycleMainLights(RodoVehicleController& v);
void ToggleHeadlights(RodoVehicleController& v);
void ToggleExtraLights(RodoVehicleController& v);
// Indicators: one side on switches the other off; a second press switches it off. Not while the
// hazards are on.
void RightIndicator(RodoVehicleController& v);
void LeftIndicator(RodoVehicleController& v);
void ToggleHazards(RodoVehicleController& v);

void Horn(RodoVehicleController& v);
void ToggleHandBrake(RodoVehicleController& v);
// Starts a stopped engine (with fuel left), stops a running one; nothing while a start or stop runs.
void StartOrStopEngine(RodoVehicleController& v);
// The next of the vehicle's custom suspension heights, round to the first.
void NextSuspensionHeight(RodoVehicleController& v);
// The next of the vehicle's cameras, round to the first.
void NextCamera(RodoVehicleController& v);

}  // namespace VehicleCommands

}  // namespace game
