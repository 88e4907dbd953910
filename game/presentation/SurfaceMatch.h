// The surface test shared by the rolling and skid sounds, the wheel dust and the skid marks: does a
// wheel contact match one surface entry (a tag, a physics material, terrain texture layers), under the
// vehicle's ground detection mode? Friction uses the same rule through the vehicle's own lookup.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/WheelCollider.h"

namespace engine {
class PhysicMaterial;
}

namespace game {

class RodoVehicleController;

bool SurfaceMatches(RodoVehicleController& vehicle, const engine::WheelHit& hit, const std::string& groundTag,
                    const engine::PhysicMaterial* physicMaterial,
                    const std::vector<int>& terrainTextureIndices);

}  // namespace game
