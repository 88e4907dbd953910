#include "engine/physics/WheelCollider.h"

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
    attached_ = rb && rb->simBody() ? rb : nullptr;
    wheel_->attachTo(attached_ ? attached_->simBody() : nullptr);
    wheel_->enabled = true;
    pushToSim();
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
    if (!attached_ || !attached_->simBody() || wheel_->attachedRigidbody() != attached_->simBody()) {
        Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
        attached_ = rb && rb->simBody() ? rb : nullptr;
        wheel_->attachTo(attached_ ? attached_->simBody() : nullptr);
    }
    wheel_->layer = gameObject()->layer();
    if (attached_) {
        Vector3 p;
        Quaternion q;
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
    if (!wheel_ || !wheel_->getGroundHit(h)) return false;
    hit = h.withCollider(h.collider ? Collider::of(h.collider->owner) : nullptr);
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    if (!wheel_ || !attached_) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    wheel_->getWorldPose(position, rotation);
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int below, int above) {
    pendingThreshold_ = speedThreshold;
    pendingBelow_ = below;
    pendingAbove_ = above;
    if (wheel_ && attached_) wheel_->configureVehicleSubsteps(speedThreshold, below, above);
}

}  // namespace engine

RV_DEFINE_TYPE(engine::WheelCollider)
