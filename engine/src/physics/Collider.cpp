/*
 * Keeps a simulation collider in step with its scene component. onEnable creates the sim object
 * once, then reattach picks the body it hangs on and pushToSim copies shape, pose, flags and
 * material across. Each subclass supplies applyShape, which pushToSim calls before placing the
 * shape. Most setters run only when the sim value differs from the component's.
 */
#include "engine/physics/Collider.h"

#include "LocalPose.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/sim/Body.h"
#include "engine/physics/sim/Collider.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

std::unique_ptr<sim::Collider> Collider::makeSim() {
    return std::make_unique<sim::Collider>(PhysicsSystem::of(runtime()).world());
}

void Collider::onEnable() {
    if (!sim_) {
        sim_ = makeSim();
        sim_->owner = this;
        sim_->ownerId = gameObject()->id();
    }
    // Order matters from here: pushToSim chooses between a local and a world pose by what reattach
    // found, and the sim collider is enabled only once it is fully set up.
    shapeDirty_ = true;
    PhysicsSystem::of(runtime()).add(this);
    reattach();
    pushToSim();
    sim_->setEnabled(true);
}

void Collider::onDisable() {
    // The sim object is kept, so enabling again reuses it.
    if (sim_) sim_->setEnabled(false);
    PhysicsSystem::of(runtime()).remove(this);
}

void Collider::onDestroy() {
    PhysicsSystem::of(runtime()).remove(this);
    sim_.reset();
    attached_ = nullptr;
}

void Collider::reattach() {
    // Zero never passes the stamp test in pushToSim, so the next push places the collider anew.
    placedStamp_ = 0;
    Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
    // A disabled body, or one without a sim body, counts as none; the search does not go on to one
    // further up.
    if (rb && (!rb->isActiveAndEnabled() || !rb->simBody())) rb = nullptr;
    attached_ = rb;
    if (sim_) sim_->attachTo(rb ? rb->simBody() : nullptr);
}

void Collider::pushToSim() {
    if (!sim_) return;
    if (attached_ && !attached_->simBody()) reattach();
    if (shapeDirty_) {
        applyShape();
        shapeDirty_ = false;
    } else {
        applyShape();  // cheap for primitives; they compare with what they set
    }
    // Only a collider free of any body may skip placement, when its transform's stamp is
    // unchanged. With a body the stamp is 0 and the pose is recomputed on every push.
    const uint64_t stamp = attached_ || sim_->attachedRigidbody() ? 0 : transform().worldStamp();
    if (stamp == 0 || stamp != placedStamp_) {
        // Mirroring is dropped: a scale of (-2, 1, 1) reaches the sim as (2, 1, 1).
        Vector3 s = absScale(transform().lossyScale());
        if (sim_->scale() != s) sim_->setScale(s);
        if (attached_) {
            Vector3 p;
            Quaternion q;
            relativePose(attached_->transform(), transform(), p, q);
            sim_->setLocalPose(p, q);
        } else {
            Vector3 p = transform().position();
            Quaternion q = transform().rotation();
            if (sim_->worldPosition() != p || sim_->worldRotation() != q) sim_->setWorldPose(p, q);
        }
        placedStamp_ = stamp;
    }
    if (sim_->isTrigger() != isTrigger) sim_->setTrigger(isTrigger);
    if (sim_->layer() != gameObject()->layer()) sim_->setLayer(gameObject()->layer());
    if (sim_->tag != gameObject()->tag) sim_->tag = gameObject()->tag;
    // simMaterial() also refreshes the friction and bounce values, so edits get through even when
    // the pointer stays the same.
    sim::PhysicMaterialPtr m = sharedMaterial ? sharedMaterial->simMaterial() : nullptr;
    if (sim_->sharedMaterial() != m) sim_->setSharedMaterial(m);
}

void BoxCollider::applyShape() {
    if (sim_->shapeType() != sim::ColliderShape::Box || sim_->size() != size || sim_->center() != center)
        sim_->setBox(size, center);
}

void SphereCollider::applyShape() {
    if (sim_->shapeType() != sim::ColliderShape::Sphere || sim_->radius() != radius ||
        sim_->center() != center)
        sim_->setSphere(radius, center);
}

void CapsuleCollider::applyShape() {
    if (sim_->shapeType() != sim::ColliderShape::Capsule || sim_->radius() != radius ||
        sim_->height() != height || sim_->direction() != direction || sim_->center() != center) {
        sim::Status st = sim_->setCapsule(radius, height, direction, center);
        if (!st) runtime().log().error(gameObject()->path() + ": CapsuleCollider: " + st.message);
    }
}

void MeshCollider::SetMesh(std::vector<Vector3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    appliedVertices_ = appliedTriangles_ = static_cast<size_t>(-1);
    shapeDirty_ = true;
}

void MeshCollider::applyShape() {
    // Only element counts are compared, so new data of equal size has to come through SetMesh,
    // which sets shapeDirty_.
    if (!shapeDirty_ && appliedVertices_ == vertices.size() && appliedTriangles_ == triangles.size()) return;
    appliedVertices_ = vertices.size();
    appliedTriangles_ = triangles.size();
    if (vertices.empty()) return;
    sim::Status st = convex ? sim_->setConvex(vertices) : sim_->setMesh(vertices, triangles);
    if (!st) runtime().log().error(gameObject()->path() + ": MeshCollider: " + st.message);
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Collider)
