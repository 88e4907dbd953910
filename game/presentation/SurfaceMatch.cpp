/*
 * Collects what a wheel touches (tag, material and, where needed, terrain texture) and leaves the
 * decision to the shared rule in `laws`, so the matching itself is not repeated here.
 */
#include "game/presentation/SurfaceMatch.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Terrain.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleLaws.h"

namespace game {

bool SurfaceMatches(RodoVehicleController& vehicle, const engine::WheelHit& hit, const std::string& groundTag,
                    const engine::PhysicMaterial* physicMaterial,
                    const std::vector<int>& terrainTextureIndices) {
    // A wheel in the air has no collider and matches nothing.
    if (!hit.collider) return false;
    laws::GroundContact contact;
    engine::GameObject* touched = hit.collider->gameObject();
    contact.tag = touched ? touched->tag : std::string();
    contact.material = hit.collider->sharedMaterial;
    const int mode = static_cast<int>(vehicle._groundDetection);
    engine::Terrain* terrain = vehicle.activeTerrain_optional;
    // Only the terrain set on the vehicle counts; on other ground the texture is not sampled and
    // `dominantTexture` keeps its initial value.
    contact.onKnownTerrain = terrain && touched && terrain->gameObject() == touched;
    // Sampling the texture mix costs a lookup; only the modes that read it pay for it.
    if (contact.onKnownTerrain && (mode == 2 || mode == 3) && !terrainTextureIndices.empty())
        contact.dominantTexture = vehicle.GetDominantTerrainTextureInWorldPosition(hit.point);
    return laws::groundEntryMatches(mode, groundTag, physicMaterial, terrainTextureIndices, contact);
}

}  // namespace game
