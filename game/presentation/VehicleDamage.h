// The visible wear of one vehicle's body: each hard impact costs health (`vehicleLife`), plays an impact
// sound and is queued as a dent; the physics step turns the impacts of each short window into one dent at
// their mean point, pushing the vertices of the deformable body panels near it inwards, never further
// than twice `hitDamage` from where they started. Disabling the vehicle repairs the panels. It sits on
// the vehicle's root object next to `RodoVehicleController`, hears the body's collisions there, and
// joins the vehicle's presentation when created.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/presentation/VehiclePresentationPart.h"
#include "game/vehicle/RodoVehicleController.h"

namespace engine {
class MeshFilter;
}

namespace game {

class VehicleDamage : public VehiclePresentationPart {
    RV_COMPONENT(VehicleDamage)
  public:
    VehicleDamage();

    int dentsMade = 0;  // dent steps that pushed vertices, since the scene loaded

    // Handles one contact begin of the body (also called directly by tests and tools).
    void CollisionHandler(const engine::Collision& collision);
    // Turns the impacts gathered since the last dent into one dent.
    void DentStep();
    // Dents one mesh around `contactPoint` (world); returns the mean displacement (0 when none moved).
    float DeformMesh(engine::MeshFilter* mesh, const std::vector<engine::Vector3>& originalMesh,
                     engine::Transform& localTransform, const engine::Vector3& contactPoint,
                     const engine::Vector3& contactVelocity);
    void KeepRestShapes();
    void RestoreRestShapes();
    const std::vector<std::vector<engine::Vector3>>& rodo_originalMeshes() const { return originalMeshes_; }

    // ---- the vehicle's seams
    void keepRestMeshes(RodoVehicleController& v) override;
    void restoreRestMeshes(RodoVehicleController& v) override;
    void damage(RodoVehicleController& v) override;

    void onCollisionEnter(const engine::Collision& c) override;

  private:
    void onJoined() override;
    engine::MeshFilter* filterOf(engine::GameObject* o) const;
    std::vector<std::vector<engine::Vector3>> originalMeshes_;
    std::vector<engine::Vector3> scratch_;
};

RV_DESCRIBE(VehicleDamage) {
    RV_BASE(engine::Component);
    RV_FIELD(dentsMade);
}

}  // namespace game
