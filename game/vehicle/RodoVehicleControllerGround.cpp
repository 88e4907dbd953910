// RodoVehicleController: ground friction and tyre forces.
#include "game/vehicle/RodoVehicleController.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VehicleLaws.h"

namespace game {

using engine::Vector3;
namespace Mathf = engine::Mathf;

// Returns the index of the strongest texture at the point, or -1 if there is no terrain or the
// point lies outside its cells. The terrain and the texture weights stay behind in members; the
// weights are cleared first so that a failed lookup leaves none from an earlier point.
int RodoVehicleController::GetDominantTerrainTextureInWorldPosition(const Vector3& point) {
    engine::Terrain* terrain =
        activeTerrain_optional ? activeTerrain_optional : engine::Terrain::activeTerrain();
    terrainData = terrain;
    terrainCompositionArray.clear();
    if (!terrain) return -1;
    const engine::TerrainData data = terrain->terrainData();
    const auto cell = laws::terrainCell(point, terrain->transform().position(), data.size(),
                                        data.alphamapWidth(), data.alphamapHeight());
    if (!cell) return -1;
    terrainCompositionArray = data.GetAlphamaps(cell->x, cell->z);
    return laws::dominantIndex(terrainCompositionArray);
}

// The first matching entry wins, so the order of the grounds list decides between overlapping
// ones. Null means no match, and callers then use their standard values. The pointer refers into
// the list and holds only while that list is unchanged.
const GroundFrictionSubClass* RodoVehicleController::matchGround(const engine::WheelHit& hit) {
    if (_groundFriction.grounds.empty() || !hit.collider) return nullptr;
    laws::GroundContact contact;
    engine::GameObject* touched = hit.collider->gameObject();
    contact.tag = touched ? touched->tag : std::string();
    contact.material = hit.collider->sharedMaterial;
    const int mode = static_cast<int>(_groundDetection);
    engine::Terrain* terrain = activeTerrain_optional;
    contact.onKnownTerrain = terrain && touched && terrain->gameObject() == touched;
    // The terrain weights are fetched only in the two modes handled here, and only when the wheel
    // touches activeTerrain_optional itself.
    if (contact.onKnownTerrain && (mode == 2 || mode == 3))
        contact.dominantTexture = GetDominantTerrainTextureInWorldPosition(hit.point);
    for (const GroundFrictionSubClass& g : _groundFriction.grounds)
        if (laws::groundEntryMatches(mode, g.groundTag, g.physicMaterial, g.terrainTextureIndices, contact))
            return &g;
    return nullptr;
}

// A wheel in the air keeps the friction of the ground it last touched. The collider is used
// unchecked, so it must not be null.
void RodoVehicleController::frictionPerGround(engine::WheelCollider* wc) {
    if (!wc->isGrounded() || !wc->GetGroundHit(tempWheelHit)) return;
    const GroundFrictionSubClass* g = matchGround(tempWheelHit);
    const float fw = g ? g->forwardFriction : _groundFriction.standardForwardFriction;
    const float sw = g ? g->sidewaysFriction : _groundFriction.standardSideFriction;
    // Writes happen only when a stiffness differs, so rolling on over the same ground leaves the
    // collider untouched.
    if (wc->forwardFriction.stiffness == fw && wc->sidewaysFriction.stiffness == sw) return;
    // The curve is copied, changed and put back, so its other values survive.
    engine::WheelFrictionCurve f = wc->forwardFriction;
    f.stiffness = fw;
    wc->forwardFriction = f;
    engine::WheelFrictionCurve s = wc->sidewaysFriction;
    s.stiffness = sw;
    wc->sidewaysFriction = s;
}

engine::Vector2 RodoVehicleController::WheelLocalVelocity(const engine::WheelHit& contact) {
    const Vector3 pv = rodo_Rigidbody->GetPointVelocity(contact.point);
    return laws::wheelLocalVelocity(pv, contact.normal, contact.sidewaysDir, contact.forwardDir);
}

engine::Vector2 RodoVehicleController::LocalSurfaceForce(const engine::WheelHit& contact) {
    const Vector3 pv = rodo_Rigidbody->GetPointVelocity(contact.point);
    return laws::localSurfaceForce(pv, contact.normal, contact.sidewaysDir, contact.forwardDir,
                                   contact.force);
}

// Gathers body, wheel and contact values for the slip law and leaves the result in tireSL and
// tireFO. Both are shared by all wheels and overwritten on each call, so they must be used before
// the next wheel is handled.
void RodoVehicleController::TireSlips(engine::WheelCollider* wc, const engine::WheelHit& contact) {
    const auto& st = _vehiclePhysicStabilizers;
    laws::TireSlipInput in;
    in.u = WheelLocalVelocity(contact);
    in.s = LocalSurfaceForce(contact);
    in.bodySpeed = rodo_Rigidbody->velocity().magnitude();
    in.KMh = KMh;
    in.maxVelocityKMh = _vehicleTorque.maxVelocityKMh;
    in.vehicleMass = static_cast<float>(_vehicleSettings.vehicleMass);
    in.sidewaysSlip = contact.sidewaysSlip;
    in.verticalInput = verticalInput;
    in.steeringDemand = volantDir_horizontalInput;
    in.suspensionSpring = wc->suspensionSpring.spring;
    in.brakeTorque = wc->brakeTorque;
    in.contactForce = contact.force;
    in.gravityY = engine::Physics::gravity().y;
    in.sprungMass = wc->sprungMass();
    in.fixedDeltaTime = fixedDeltaTime;
    in.localSurfaceForceFactor = st.localSurfaceForce;
    in.tireSlipsFactor = st.tireSlipsFactor;
    const laws::TireSlipResult r = laws::tireSlips(in);
    tireSL = r.tireSL;
    tireFO = r.tireFO;
}

// Applies the tyre forces of one wheel to the body. TireSlips has to run first because both forces
// below use its result, and hit refers to the shared tempWheelHit, which must not be refilled in
// between.
void RodoVehicleController::SetWheelForces(engine::WheelCollider* wc) {
    if (!wc || !wc->GetGroundHit(tempWheelHit)) return;
    const engine::WheelHit& hit = tempWheelHit;
    const auto& st = _vehiclePhysicStabilizers;
    engine::Rigidbody& rb = *rodo_Rigidbody;
    TireSlips(wc, hit);

    engine::Transform& wt = wc->transform();
    const float comY = rb.centerOfMass().y;
    const float wheelY = transform().InverseTransformPoint(wt.position()).y;
    // Roughly the height from the contact to the centre of mass: radius 0.35, centre 0.2 above the
    // wheel, and travel 0.3 with target 0.5 give 0.35 + 0.2 + 0.15 = 0.7. Raising the point of the
    // side force by a share of this shortens its lever and so reduces body roll.
    const float lift =
        wc->radius + (comY - wheelY) + wc->suspensionDistance * (1.0f - wc->suspensionSpring.targetPosition);
    Vector3 P = hit.point + wt.up() * st.helpToStraightenOut * lift;
    // When the steering sign opposes the sideways slip value, the side force is moved along the
    // contact's forward direction, which changes its turning effect on the body.
    if (std::fabs(volantDir_horizontalInput) > 0.1f && wc->steerAngle != 0 &&
        Mathf::Sign(wc->steerAngle) != Mathf::Sign(tireSL.x))
        P += hit.forwardDir * st.helpToTurn;
    rb.AddForceAtPosition(hit.sidewaysDir * tireFO.x, P);
    // The lengthwise force acts one unit above the contact, along the body's up axis, and not at
    // the raised point P. It is tripled, so a tireFO.y of 100 pushes with 300.
    rb.AddForceAtPosition(hit.forwardDir * tireFO.y * 3.0f, hit.point + transform().up());
}

}  // namespace game
