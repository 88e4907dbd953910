/*
 * Gathers the hard collisions of a vehicle and bends its panel meshes by their average. Data runs
 * in two stages: CollisionHandler lowers `vehicleLife` and adds point and velocity to the
 * `rodo_sumImpact...` sums on the vehicle, then DentStep takes the means, hands them to DeformMesh
 * for each panel and clears the sums. KeepRestShapes has to run before the first dent, because its
 * saved vertices mark which panels may bend, limit how far, and are what RestoreRestShapes writes
 * back.
 */
#include "game/presentation/VehicleDamage.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "game/presentation/VehicleSounds.h"

namespace game {

using engine::Vector3;
using engine::Mathf::Clamp;

VehicleDamage::VehicleDamage()
    : VehiclePresentationPart("VehicleDamage", Seat::NextToVehicle, "impacts do no harm.") {}

// The vehicle may have been switched on before this part joined it.
void VehicleDamage::onJoined() {
    if (vehicle_->isActiveAndEnabled() && !vehicle_->_error) KeepRestShapes();
}

void VehicleDamage::keepRestMeshes(RodoVehicleController& v) {
    if (&v == vehicle_) KeepRestShapes();
}
void VehicleDamage::restoreRestMeshes(RodoVehicleController& v) {
    if (&v == vehicle_) RestoreRestShapes();
}
void VehicleDamage::damage(RodoVehicleController& v) {
    if (&v == vehicle_) DentStep();
}
void VehicleDamage::onCollisionEnter(const engine::Collision& c) {
    CollisionHandler(c);
}

engine::MeshFilter* VehicleDamage::filterOf(engine::GameObject* o) const {
    if (!o || !runtime().isAlive(o)) return nullptr;
    return o->GetComponent<engine::MeshFilter>();
}

// Copies are stored at the same index as in `meshes`, and a panel without a live mesh keeps an
// empty entry, which DentStep skips. Calling this on dented panels would make the dents the new
// rest shape, so restore first.
void VehicleDamage::KeepRestShapes() {
    if (!vehicle_) return;
    const std::vector<engine::GameObject*>& meshes = vehicle_->_damage.deformMesh.meshes;
    originalMeshes_.assign(meshes.size(), {});
    for (size_t i = 0; i < meshes.size(); ++i) {
        engine::MeshFilter* f = filterOf(meshes[i]);
        engine::Mesh* m = f ? f->mesh() : nullptr;
        if (!m) continue;
        originalMeshes_[i] = m->vertices();
        m->markDynamic();
    }
}

void VehicleDamage::RestoreRestShapes() {
    if (!vehicle_) return;
    const std::vector<engine::GameObject*>& meshes = vehicle_->_damage.deformMesh.meshes;
    for (size_t i = 0; i < meshes.size() && i < originalMeshes_.size(); ++i) {
        engine::MeshFilter* f = filterOf(meshes[i]);
        engine::Mesh* m = f ? f->mesh() : nullptr;
        // A different vertex count means the saved copy no longer belongs to this mesh, so the
        // panel is left as it is.
        if (!m || originalMeshes_[i].size() != m->vertices().size()) continue;
        (void)m->setVertices(originalMeshes_[i]);
        m->recalculateNormals();
        m->recalculateBounds();
    }
}

void VehicleDamage::CollisionHandler(const engine::Collision& c) {
    if (!vehicle_ || vehicle_->_error) return;
    RodoVehicleController& v = *vehicle_;
    const float speed = c.relativeVelocity.magnitude();
    // The empty check also protects the `front()` call and the division by the contact count
    // below.
    if (c.contacts.empty() || speed <= 5.0f) return;
    // A vehicle carried by another object (a trailer's truck, a ferry) does not hurt itself on it.
    const engine::Transform* parent = v.transform().parent();
    const engine::Collider* mine = c.contacts.front().thisCollider;
    if (parent && mine && mine->gameObject() == parent->gameObject()) return;

    // The loss equals the impact speed: life 100 hit at 12 leaves 88, while life 5 stops at the
    // floor of 0.01. The sound below plays even with damage switched off.
    if (v.enableDamageOnStart) v.vehicleLife = std::max(0.01f, v.vehicleLife - speed);
    if (auto* sounds = GetComponent<VehicleSounds>()) sounds->PlayImpactSound();

    if (v._damage.deformMesh.meshes.empty() || !v.enableDamageOnStart) return;
    Vector3 p;
    for (const engine::ContactPoint& cp : c.contacts) p += cp.point;
    p = p / static_cast<float>(c.contacts.size());
    // The sums are kept in the vehicle's own frame because it moves on before the dent is made;
    // DentStep turns them back to world space with the transform of that moment.
    v.rodo_sumImpactCount += 1;
    v.rodo_sumImpactPosition += v.transform().InverseTransformPoint(p);
    v.rodo_sumImpactVelocity += v.transform().InverseTransformDirection(c.relativeVelocity);
}

void VehicleDamage::DentStep() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    if (v._damage.deformMesh.meshes.empty() || !v.enableDamageOnStart) return;
    const float now = engine::Time::time();
    // The count check keeps the divisions below from dividing by 0.
    if (now - v.rodo_lastImpactTime < 0.2f || v.rodo_sumImpactCount <= 0) return;
    const float n = static_cast<float>(v.rodo_sumImpactCount);
    const Vector3 p = v.rodo_sumImpactPosition / n;
    const Vector3 u = v.rodo_sumImpactVelocity / n;
    // The limit is on the squared speed, so a mean below about 1.22 makes no dent. Opposite
    // impacts can cancel out this way, and their sums are still cleared.
    if (u.sqrMagnitude() > 1.5f) {
        const Vector3 w = v.transform().TransformDirection(u) * 0.02f;
        const Vector3 point = v.transform().TransformPoint(p);
        const std::vector<engine::GameObject*>& meshes = v._damage.deformMesh.meshes;
        bool moved = false;
        for (size_t i = 0; i < meshes.size() && i < originalMeshes_.size(); ++i) {
            engine::MeshFilter* f = filterOf(meshes[i]);
            if (!f || originalMeshes_[i].empty()) continue;
            // DeformMesh stands before `|| moved` so that it runs for every panel; the other way
            // round, the first moved panel would short-circuit the rest.
            moved = DeformMesh(f, originalMeshes_[i], f->transform(), point, w) > 0 || moved;
        }
        if (moved) ++dentsMade;
    }
    v.rodo_sumImpactCount = 0;
    v.rodo_sumImpactPosition = {};
    v.rodo_sumImpactVelocity = {};
    // The random part is at most 0.08 s either way, so the next dent can come 0.12 to 0.28 s after
    // this one.
    v.rodo_lastImpactTime = now + runtime().random().Range(-0.4f, 0.4f) * 0.2f;
}

float VehicleDamage::DeformMesh(engine::MeshFilter* filter, const std::vector<Vector3>& originalMesh,
                                engine::Transform& localTransform, const Vector3& contactPoint,
                                const Vector3& contactVelocity) {
    if (!vehicle_ || !filter) return 0;
    engine::Mesh* mesh = filter->mesh();
    // The loop indexes `originalMesh` by vertex number, so both must have the same length.
    if (!mesh || mesh->vertices().size() != originalMesh.size()) return 0;
    const RodoVehicleController& v = *vehicle_;
    const DeformMeshClass& d = v._damage.deformMesh;

    mesh->getVertices(scratch_);
    const Vector3 c = localTransform.InverseTransformPoint(contactPoint);
    Vector3 D;
    if (d.warpToTheCenter) {
        Vector3 centre;
        if (engine::Transform* com = v._vehiclePhysicStabilizers.centerOfMass)
            centre = com->position();
        else if (v.rodo_Rigidbody)
            centre = v.rodo_Rigidbody->worldCenterOfMass();
        else
            centre = v.transform().position();
        // This is a unit vector from the contact towards the centre, so the impact velocity does
        // not affect the push in this mode.
        D = -localTransform.InverseTransformDirection((contactPoint - centre).normalized());
    } else {
        D = localTransform.InverseTransformDirection(contactVelocity);
    }
    // Both factors grow with speed and stop at 0.7: a `hitDamage` of 0.5 at 60 km/h gives 0.54.
    const float k1 = Clamp(d.hitDamage * v.KMh * 0.018f, 0.0f, 0.7f);
    const float k2 = Clamp(d.areaOfDeformation * v.KMh * 0.018f, 0.0f, 0.7f);
    const float R = d.areaOfDeformation * (k2 + 1);
    const float Q = 1.2f * R;
    const float limit = 2 * d.hitDamage;
    float sum = 0;
    int count = 0;
    for (size_t i = 0; i < scratch_.size(); ++i) {
        Vector3& vert = scratch_[i];
        const float sq = (c - vert).sqrMagnitude();
        if (!(sq < R)) continue;
        const float t = std::sqrt(sq);
        const Vector3 delta = D * (d.hitDamage * (k1 + 1) * (Q - t) / R);
        vert += delta;
        const Vector3 off = vert - originalMesh[i];
        // The offset is measured from the rest shape, not from the last dent, so repeated impacts
        // cannot add up past the limit.
        if (off.sqrMagnitude() > limit * limit) vert = originalMesh[i] + off.normalized() * limit;
        ++count;
        sum += delta.magnitude();
    }
    if (count == 0) return 0;
    (void)mesh->setVertices(scratch_);
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    return sum / static_cast<float>(count);
}

}  // namespace game
