// Registers the garage's components (dealership, workshop, paint and skins, spawn points and teleports)
// and installs the choice of vehicle into the driving scenes.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

void registerGarageTypes(engine::TypeRegistry& registry);
// Driving scenes read from their files put the vehicle chosen at the dealership on the road.
void installGarage(engine::Runtime& runtime);

}  // namespace game
