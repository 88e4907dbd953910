/*
 * Drives a simulation joint from its component. pushToSim does the building and updating, and it
 * needs a Rigidbody with a sim body on the same object; until then no joint is created.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/sim/Body.h"

namespace engine {

ConfigurableJoint::ConfigurableJoint() = default;
ConfigurableJoint::~ConfigurableJoint() = default;

void ConfigurableJoint::onEnable() {
    PhysicsSystem::of(runtime()).add(this);
    pushToSim();
}

void ConfigurableJoint::onDisable() {
    if (joint_) {
        // The joint is switched off but kept; the next successful pushToSim turns it on again.
        joint_->enabled = false;
        joint_->markDirty();
    }
    PhysicsSystem::of(runtime()).remove(this);
}

void ConfigurableJoint::onDestroy() {
    PhysicsSystem::of(runtime()).remove(this);
    joint_.reset();
}

void ConfigurableJoint::pushToSim() {
    Rigidbody* own = GetComponent<Rigidbody>();
    if (!own || !own->simBody()) return;
    // A joint is tied to the body it was built with, so a different sim body means building a new
    // one.
    if (!joint_ || joint_->body() != own->simBody()) {
        joint_ = std::make_unique<sim::ConfigurableJoint>(PhysicsSystem::of(runtime()).world(),
                                                          *own->simBody(), this);
    }
    // A destroyed connected body is treated like an unset one, and the joint gets null.
    sim::Body* other = connectedBody && !connectedBody->isDestroyed() ? connectedBody->simBody() : nullptr;
    if (joint_->connectedBody() != other) joint_->setConnectedBody(other);
    joint_->enabled = true;
}

bool ConfigurableJoint::broken() const {
    return joint_ && joint_->broken();
}
Vector3 ConfigurableJoint::currentForce() const {
    return joint_ ? joint_->currentForce() : Vector3{};
}

}  // namespace engine

RV_DEFINE_TYPE(engine::ConfigurableJoint)
