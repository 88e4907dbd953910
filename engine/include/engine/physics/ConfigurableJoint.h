// A configurable joint between this object's Rigidbody and a connected one: anchors, per-axis motion,
// linear position drives, mass scale, collision between the two, break force. Added and destroyed at
// run time (trailer coupling). Its settings are the physics joint's own record, kept here as plain fields.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsReflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/sim/ConfigurableJoint.h"

namespace engine {

class Rigidbody;
using sim::ConfigurableJointMotion;
using sim::JointDrive;
using sim::RotationDriveMode;
using sim::SoftJointLimit;

class ConfigurableJoint : public Component, public sim::JointSettings {
    RV_COMPONENT(ConfigurableJoint)
  public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;
    Rigidbody* connectedBody = nullptr;

    bool broken() const;
    Vector3 currentForce() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void pushToSim();

  private:
    std::unique_ptr<sim::ConfigurableJoint> joint_;
};

RV_DESCRIBE(ConfigurableJoint) {
    RV_BASE(Component);
    RV_FIELD(connectedBody);
    RV_FIELD(anchor);
    RV_FIELD(connectedAnchor);
    RV_FIELD(autoConfigureConnectedAnchor);
    RV_FIELD(xMotion);
    RV_FIELD(yMotion);
    RV_FIELD(zMotion);
    RV_FIELD(angularXMotion);
    RV_FIELD(angularYMotion);
    RV_FIELD(angularZMotion);
    RV_FIELD(linearLimit);
    RV_FIELD(xDrive);
    RV_FIELD(yDrive);
    RV_FIELD(zDrive);
    RV_FIELD(rotationDriveMode);
    RV_FIELD(connectedMassScale);
    RV_FIELD(massScale);
    RV_FIELD(enableCollision);
    RV_FIELD(breakForce);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::ConfigurableJoint)
