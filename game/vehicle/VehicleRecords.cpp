/*
 * Names, record by record, the fields that loading and saving a vehicle go through. A record that
 * holds others lists only the member, and the inner record's own function lists the rest: the
 * wheel set leads to the wheels and on to their friction curves, ground friction to the grounds,
 * damage to the deformable meshes. The second parameter is unnamed and never read; it can only
 * help to pick the overload. Renaming a member here changes the name scene files must use, and a
 * member left off the list keeps its default on loading.
 */
#include "game/vehicle/VehicleRecords.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/WheelCollider.h"

namespace game {

void rvDescribe(engine::RecordBuilder<TorqueAdjustmentClass>& b, TorqueAdjustmentClass*) {
    RV_FIELD(maxVelocityKMh);
    RV_FIELD(numberOfGears);
    RV_FIELD(gearShiftTime);
    RV_FIELD(speedOfGear);
    RV_FIELD(decreaseTorqueByGear);
    RV_FIELD(rpmAffectsTheTorque);
    // The curves and the three speed tables after them are parallel arrays of kMaxGears rows,
    // whatever numberOfGears says. By default row 2 holds 35, 60 and 85 km/h, which the
    // speedOfGear scale of 1.3 stretches to 45.5, 78 and 110.5.
    RV_FIELD(gearsArray);
    RV_FIELD(minVelocityGears);
    RV_FIELD(idealVelocityGears);
    RV_FIELD(maxVelocityGears);
    RV_FIELD(engineTorque);
    RV_FIELD(speedEngineTorque);
}

void rvDescribe(engine::RecordBuilder<FrictionFWClass>& b, FrictionFWClass*) {
    RV_FIELD(ExtremumSlip);
    RV_FIELD(ExtremumValue);
    RV_FIELD(AsymptoteSlip);
    RV_FIELD(AsymptoteValue);
}

// Same four names as the forward curve but other defaults: sideways grip peaks at slip 0.2 with
// value 1.0, forward grip at slip 1.0 with value 1.5.
void rvDescribe(engine::RecordBuilder<FrictionSWClass>& b, FrictionSWClass*) {
    RV_FIELD(ExtremumSlip);
    RV_FIELD(ExtremumValue);
    RV_FIELD(AsymptoteSlip);
    RV_FIELD(AsymptoteValue);
}

void rvDescribe(engine::RecordBuilder<WheelFrictionClass>& b, WheelFrictionClass*) {
    RV_FIELD(ForwardFriction);
    RV_FIELD(SidewaysFriction);
}

void rvDescribe(engine::RecordBuilder<WheelClass>& b, WheelClass*) {
    RV_FIELD(wheelMesh);
    RV_FIELD(wheelCollider);
    RV_FIELD(wheelDrive);
    RV_FIELD(wheelHandBrake);
    RV_FIELD(torqueFactor);
    RV_FIELD(skidMarkShift);
    RV_FIELD(wheelPosition);
    RV_FIELD(wheelTurn);
    RV_FIELD(reverseTurn);
    RV_FIELD(angleFactor);
    RV_FIELD(useCustomFriction);
    RV_FIELD(adjustCustomFriction);
    RV_FIELD(useCustomBrandWidth);
    RV_FIELD(customBrandWidth);
    // From here on come run-time values, which are listed all the same. meshPose stays off the
    // list: it holds a mesh pointer and a stamp of the running world, which would mean nothing
    // after a load.
    RV_FIELD(wheelWorldPosition);
    RV_FIELD(rendSKDmarks);
    RV_FIELD(generateSkidBool);
    RV_FIELD(wheelColliderRPM);
    RV_FIELD(forwardSkid);
    RV_FIELD(sidewaysSkid);
}

void rvDescribe(engine::RecordBuilder<VehicleWheelsClass>& b, VehicleWheelsClass*) {
    RV_FIELD(wheelMass);
    RV_FIELD(differentialInfluence);
    RV_FIELD(setFrictionByCode);
    RV_FIELD(defaultFriction);
    RV_FIELD(rightFrontWheel);
    RV_FIELD(leftFrontWheel);
    RV_FIELD(rightRearWheel);
    RV_FIELD(leftRearWheel);
    // Extra wheels use the same WheelClass list as the four named ones; for them wheelPosition
    // tells the differential which side they are on.
    RV_FIELD(extraWheels);
}

void rvDescribe(engine::RecordBuilder<SuspensionAdjustmentClass>& b, SuspensionAdjustmentClass*) {
    RV_FIELD(forceAppPointDistance);
    RV_FIELD(suspensionHardness);
    RV_FIELD(suspensionSwing);
    RV_FIELD(vehicleStartHeight);
    RV_FIELD(vehicleCustomHeights);
    RV_FIELD(constVehicleHeightStart);
    RV_FIELD(indexCustomSuspensionHeight);
}

void rvDescribe(engine::RecordBuilder<VehicleBrakesClass>& b, VehicleBrakesClass*) {
    RV_FIELD(ABS);
    RV_FIELD(ABSForce);
    RV_FIELD(handBrakeLock);
    RV_FIELD(brakingWithLowRpm);
    RV_FIELD(brakeOnExitingTheVehicle);
    RV_FIELD(speedFactorEngineBrake);
    RV_FIELD(forceEngineBrake);
    // Relative to mass: 0.6 on a 2000 kg vehicle with the pedal fully down gives a brake torque of
    // 1200, so a heavier vehicle also gets more torque.
    RV_FIELD(vehicleBrakingForce);
    RV_FIELD(brakeSlowly);
    RV_FIELD(speedBrakeSlowly);
}

void rvDescribe(engine::RecordBuilder<VehicleAdjustmentClass>& b, VehicleAdjustmentClass*) {
    RV_FIELD(vehicleMass);
    RV_FIELD(startOn);
    RV_FIELD(startBraking);
    RV_FIELD(turnOnWhenAccelerating);
    RV_FIELD(delayToStartTheEngine);
    RV_FIELD(minVehicleRPM);
    RV_FIELD(maxVehicleRPM);
    RV_FIELD(vehicleRPMValue);
    RV_FIELD(rpmCurve);
    RV_FIELD(internalPlayerMesh);
}

void rvDescribe(engine::RecordBuilder<FuelAdjustmentClass>& b, FuelAdjustmentClass*) {
    RV_FIELD(infinityFuel);
    RV_FIELD(capacityInLiters);
    RV_FIELD(startingFuel);
    RV_FIELD(consumption);
}

void rvDescribe(engine::RecordBuilder<VehiclePhysicsStabilizersClass>& b, VehiclePhysicsStabilizersClass*) {
    RV_FIELD(centerOfMass);
    RV_FIELD(downForceAngleFactor);
    RV_FIELD(vehicleDownForce);
    RV_FIELD(antiRollForce);
    RV_FIELD(stabilizeSlippage);
    RV_FIELD(stabilizeAngularVelocity);
    RV_FIELD(rigidbodyMaxDrag);
    RV_FIELD(airDrag);
    RV_FIELD(airRotation);
    RV_FIELD(stabilizeTireSlips);
    RV_FIELD(tireSlipsFactor);
    RV_FIELD(helpToTurn);
    RV_FIELD(helpToStraightenOut);
    RV_FIELD(localSurfaceForce);
    RV_FIELD(extraGravity);
}

void rvDescribe(engine::RecordBuilder<VehicleSubstepsClass>& b, VehicleSubstepsClass*) {
    // Both step counts default to 30, so the threshold makes no difference until a scene sets them
    // apart.
    RV_FIELD(speedThreshold);
    RV_FIELD(stepsBelowThreshold);
    RV_FIELD(stepsAboveThreshold);
}

void rvDescribe(engine::RecordBuilder<VolantSettingsClass>& b, VolantSettingsClass*) {
    RV_FIELD(steeringWheelSpeed);
    RV_FIELD(maxAngle);
    RV_FIELD(keepRotated);
    // Relies on the enum's value list in the header; a new rotation needs an entry there too.
    RV_FIELD(rotationType);
    RV_FIELD(steeringWheelObject);
    RV_FIELD(numberOfTurns);
    RV_FIELD(invertRotation);
    RV_FIELD(steeringAssist);
    RV_FIELD(steeringLimit);
    RV_FIELD(useLerp);
}

void rvDescribe(engine::RecordBuilder<GroundFrictionSubClass>& b, GroundFrictionSubClass*) {
    RV_FIELD(name);
    RV_FIELD(groundTag);
    RV_FIELD(physicMaterial);
    RV_FIELD(terrainTextureIndices);
    RV_FIELD(forwardFriction);
    RV_FIELD(sidewaysFriction);
    RV_FIELD(torqueInThisGround);
}

void rvDescribe(engine::RecordBuilder<GroundFrictionClass>& b, GroundFrictionClass*) {
    RV_FIELD(standardForwardFriction);
    RV_FIELD(standardSideFriction);
    RV_FIELD(grounds);
}

void rvDescribe(engine::RecordBuilder<DeformMeshClass>& b, DeformMeshClass*) {
    RV_FIELD(meshes);
    RV_FIELD(hitDamage);
    RV_FIELD(areaOfDeformation);
    RV_FIELD(warpToTheCenter);
}

void rvDescribe(engine::RecordBuilder<VehicleDamageClass>& b, VehicleDamageClass*) {
    RV_FIELD(enableDamage);
    RV_FIELD(damageSupported);
    RV_FIELD(affectTorque);
    RV_FIELD(affectVolant);
    RV_FIELD(deformMesh);
}

void rvDescribe(engine::RecordBuilder<VehicleAISettings>& b, VehicleAISettings*) {
    // The leading underscores are part of the scene-file names, and AIIsActive has none.
    RV_FIELD(_enableTheUseOfAI);
    RV_FIELD(AIIsActive);
    RV_FIELD(_AIisInControl);
    RV_FIELD(_AIVerticalInput);
    RV_FIELD(_AIHorizontalInput);
    RV_FIELD(vehicleMaxSteerAngle);
}

}  // namespace game
