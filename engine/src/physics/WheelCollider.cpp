/*
 * Joins a wheel component to a sim::WheelCollider and to the Rigidbody that carries it. The
 * simulated wheel is created on the first enable, kept while disabled and dropped in onDestroy.
 * pushToSim keeps its body, layer and local pose up to date, and the queries read the simulated
 * results back. The world pose is cached against the values it depends on.
 */
#include "engine/physics/WheelCollider.h"

#include <cstring>
#include <initializer_list>

#include "LocalPose.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/sim/Body.h"
#include "engine/physics/sim/Collider.h"

namespace engine {

void WheelCollider::onEnable() {
    if (!wheel_) {
        wheel_ = std::make_unique<sim::WheelCollider>(PhysicsSystem::of(runtime()).world(), this);
        wheel_->ownerId = gameObject()->id();
    }
    PhysicsSystem::of(runtime()).add(this);
    Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
    // A Rigidbody that has no simulated body counts as none, so attached_ is set only when there
    // is something to attach to.
    attached_ = rb && rb->simBody() ? rb : nullptr;
    wheel_->attachTo(attached_ ? attached_->simBody() : nullptr);
    wheel_->enabled = true;
    pushToSim();
    // Settings given before the wheel had a body were only stored, so they are replayed here. A
    // negative threshold means there is nothing to replay.
    if (pendingThreshold_ >= 0) ConfigureVehicleSubsteps(pendingThreshold_, pendingBelow_, pendingAbove_);
}

void WheelCollider::onDisable() {
    if (wheel_) wheel_->enabled = false;
    PhysicsSystem::of(runtime()).remove(this);
}

void WheelCollider::onDestroy() {
    PhysicsSystem::of(runtime()).remove(this);
    wheel_.reset();
    attached_ = nullptr;
}

void WheelCollider::pushToSim() {
    if (!wheel_) return;
    // Searches again when there is no body, or when the wheel hangs on a different simulated body
    // from the one its Rigidbody now holds.
    if (!attached_ || !attached_->simBody() || wheel_->attachedRigidbody() != attached_->simBody()) {
        Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
        attached_ = rb && rb->simBody() ? rb : nullptr;
        wheel_->attachTo(attached_ ? attached_->simBody() : nullptr);
    }
    wheel_->layer = gameObject()->layer();
    if (attached_) {
        Vector3 p;
        Quaternion q;
        // The wheel's pose is kept relative to the Rigidbody, so it is worked out anew on each
        // push in case the wheel was moved on the vehicle.
        relativePose(attached_->transform(), transform(), p, q);
        wheel_->setLocalPose(p, q);
    }
}

float WheelCollider::rpm() const {
    return wheel_ ? wheel_->rpm() : 0.0f;
}
bool WheelCollider::isGrounded() const {
    return wheel_ && wheel_->isGrounded();
}
float WheelCollider::sprungMass() const {
    return wheel_ ? wheel_->sprungMass() : 0.0f;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    sim::WheelHit h;
    // On false the caller's hit is left untouched.
    if (!wheel_ || !wheel_->getGroundHit(h)) return false;
    hit = h.withCollider(h.collider ? Collider::of(h.collider->owner) : nullptr);
    return true;
}

// Collects the 25 floats the cached world pose is keyed on; PoseInputs must have room for them
// all. A new value that affects the wheel's pose has to be added here, or GetWorldPose will keep
// returning an old result. Needs wheel_ to be set.
WheelCollider::PoseInputs WheelCollider::poseInputs() const {
    const sim::Body* body = wheel_->attachedRigidbody();
    const Vector3 c = body ? body->worldCenterOfMass() : Vector3{};
    const Quaternion r = body ? body->rotation() : Quaternion::identity();
    const Vector3 com = body ? body->centerOfMass() : Vector3{};
    const Vector3 p = wheel_->localPosition();
    const Quaternion q = wheel_->localRotation();
    PoseInputs in{};
    float* out = in.data();
    const auto put = [&out](std::initializer_list<float> values) {
        for (float v : values) *out++ = v;
    };
    put({c.x, c.y, c.z, r.x, r.y, r.z, r.w, com.x, com.y, com.z});
    put({p.x, p.y, p.z, q.x, q.y, q.z, q.w, center.x, center.y, center.z});
    put({suspensionDistance, wheel_->isGrounded() ? 1.0f : 0.0f, wheel_->compression(), steerAngle,
         wheel_->spinAngle()});
    return in;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    if (!wheel_ || !attached_) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    // Compared bit for bit, so only inputs that are exactly the same skip the work.
    const PoseInputs in = poseInputs();
    // poseKnown_ forces the first computation, when poseInputs_ holds nothing to compare with.
    // Bitwise, 0.0 and -0.0 differ, which costs only an extra computation.
    if (!poseKnown_ || std::memcmp(in.data(), poseInputs_.data(), sizeof(PoseInputs)) != 0) {
        wheel_->getWorldPose(posePosition_, poseRotation_);
        poseInputs_ = in;
        poseKnown_ = true;
    }
    position = posePosition_;
    rotation = poseRotation_;
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int below, int above) {
    // Stored even when it can be applied now, so that onEnable can apply it again after a new
    // attachment.
    pendingThreshold_ = speedThreshold;
    pendingBelow_ = below;
    pendingAbove_ = above;
    if (wheel_ && attached_) wheel_->configureVehicleSubsteps(speedThreshold, below, above);
}

}  // namespace engine

RV_DEFINE_TYPE(engine::WheelCollider)
