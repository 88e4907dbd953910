// Reflection of the physics layer's value types (enums, springs, friction curves, drives) so components
// can hold them as scene-data fields.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/physics/sim/ConfigurableJoint.h"
#include "engine/physics/sim/PhysicMaterial.h"
#include "engine/physics/sim/PhysicsTypes.h"
#include "engine/physics/sim/WheelCollider.h"

namespace engine::sim {
RV_DESCRIBE_ENUM(ForceMode) {
    RV_VALUE(Force);
    RV_VALUE(Acceleration);
    RV_VALUE(Impulse);
    RV_VALUE(VelocityChange);
}
// Type of Rigidbody::interpolation, as the next enum is of its collisionDetectionMode.
// RigidbodyConstraints has no description here: Rigidbody keeps it as an int, since several flags
// combined match no single named value.
RV_DESCRIBE_ENUM(RigidbodyInterpolation) {
    RV_VALUE(None);
    RV_VALUE(Interpolate);
    RV_VALUE(Extrapolate);
}
RV_DESCRIBE_ENUM(CollisionDetectionMode) {
    RV_VALUE(Discrete);
    RV_VALUE(Continuous);
    RV_VALUE(ContinuousDynamic);
    RV_VALUE(ContinuousSpeculative);
}
// One set of rules serves two fields of the PhysicMaterial component, frictionCombine and
// bounceCombine, so a value added here becomes available to both.
RV_DESCRIBE_ENUM(PhysicMaterialCombine) {
    RV_VALUE(Average);
    RV_VALUE(Minimum);
    RV_VALUE(Multiply);
    RV_VALUE(Maximum);
}
RV_DESCRIBE_ENUM(ConfigurableJointMotion) {
    RV_VALUE(Locked);
    RV_VALUE(Limited);
    RV_VALUE(Free);
}
RV_DESCRIBE_ENUM(RotationDriveMode) {
    RV_VALUE(XYAndZ);
    RV_VALUE(Slerp);
}
RV_DESCRIBE(JointSpring) {
    RV_FIELD(spring);
    RV_FIELD(damper);
    RV_FIELD(targetPosition);
}
// Two points, each a slip with its value, plus a stiffness. A point's slip and value belong
// together, so change them as a pair.
RV_DESCRIBE(WheelFrictionCurve) {
    RV_FIELD(extremumSlip);
    RV_FIELD(extremumValue);
    RV_FIELD(asymptoteSlip);
    RV_FIELD(asymptoteValue);
    RV_FIELD(stiffness);
}
RV_DESCRIBE(JointDrive) {
    RV_FIELD(positionSpring);
    RV_FIELD(positionDamper);
    RV_FIELD(maximumForce);
}
RV_DESCRIBE(SoftJointLimit) {
    RV_FIELD(limit);
}
}  // namespace engine::sim
