/*
 * Lists the fields of each presentation record for the engine's reflection, one rvDescribe
 * overload per record. The unnamed pointer argument only selects the overload, while RV_FIELD
 * works on the builder `b`, so that parameter has to keep its name. Records that hold other
 * records, such as VehicleCamerasClass and VehicleLightsClass, name them as single fields and
 * leave their contents to the inner record's own overload. A member added to a struct in the
 * header needs a line here as well, or reflection will not know it.
 */
#include "game/vehicle/PresentationRecords.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicMaterial.h"

namespace game {

void rvDescribe(engine::RecordBuilder<CameraTypeClass>& b, CameraTypeClass*) {
    RV_FIELD(_camera);
    RV_FIELD(rotationType);
    RV_FIELD(volume);
    RV_FIELD(internalCamera);
}

void rvDescribe(engine::RecordBuilder<CabStyleCameraCameraSettingsClass>& b,
                CabStyleCameraCameraSettingsClass*) {
    RV_FIELD(sensibility);
    RV_FIELD(Cab_CameraShift);
    RV_FIELD(enableAutomaticMovement);
    RV_FIELD(displacementSpeed);
    RV_FIELD(maxHorizontalDisplacement);
    RV_FIELD(maxVerticalDisplacement);
}

void rvDescribe(engine::RecordBuilder<FirstPersonCameraSettingsClass>& b, FirstPersonCameraSettingsClass*) {
    RV_FIELD(sensibility);
    RV_FIELD(horizontalAngle);
    RV_FIELD(verticalAngle);
    RV_FIELD(enableAutomaticMovement);
    RV_FIELD(displacementSpeed);
    RV_FIELD(maxHorizontalDisplacement);
    RV_FIELD(maxVerticalDisplacement);
}

void rvDescribe(engine::RecordBuilder<FollowPlayerCameraSettingsClass>& b, FollowPlayerCameraSettingsClass*) {
    RV_FIELD(displacementSpeed);
    RV_FIELD(customLookAt);
}

void rvDescribe(engine::RecordBuilder<OrbitalCameraSettingsClass>& b, OrbitalCameraSettingsClass*) {
    RV_FIELD(sensibility);
    RV_FIELD(speedScrool);
    RV_FIELD(speedYAxis);
    // minDistance and maxDistance form one range, 5 to 500 by default, and should be changed
    // together.
    RV_FIELD(minDistance);
    RV_FIELD(maxDistance);
    RV_FIELD(invertRotationJoystick);
}

void rvDescribe(engine::RecordBuilder<LimitsMoveFixedCameraClass>& b, LimitsMoveFixedCameraClass*) {
    RV_FIELD(useLimits);
    RV_FIELD(minPosX);
    RV_FIELD(maxPosX);
    RV_FIELD(minPosY);
    RV_FIELD(maxPosY);
    RV_FIELD(minPosZ);
    RV_FIELD(maxPosZ);
}

void rvDescribe(engine::RecordBuilder<FixedCameraSettingsClass>& b, FixedCameraSettingsClass*) {
    RV_FIELD(moveSpeed);
    RV_FIELD(freezeMovX);
    RV_FIELD(freezeMovY);
    RV_FIELD(freezeMovZ);
    // A nested record, described by the LimitsMoveFixedCameraClass overload above.
    RV_FIELD(limits);
    // This is the fixed camera's own RotType with three values, not the nine-value RotType of
    // CameraTypeClass; both are described in the header.
    RV_FIELD(rotationType);
    RV_FIELD(fixRotationX);
    RV_FIELD(fixRotationY);
    RV_FIELD(fixRotationZ);
}

void rvDescribe(engine::RecordBuilder<CameraSettingsClass>& b, CameraSettingsClass*) {
    RV_FIELD(optionalTarget);
    RV_FIELD(setNearByCode);
    RV_FIELD(near);
    RV_FIELD(impactTremor);
    RV_FIELD(collilsionDetection);
    RV_FIELD(setLayersAutomatically);
    // The five camera styles are kept side by side, so changing a camera's rotationType loses none
    // of the settings of the other styles.
    RV_FIELD(Cab_StyleCamera);
    RV_FIELD(followPlayerCamera);
    RV_FIELD(firstPersonCamera);
    RV_FIELD(orbitalCamera);
    RV_FIELD(fixedCamera);
}

void rvDescribe(engine::RecordBuilder<VehicleCamerasClass>& b, VehicleCamerasClass*) {
    // Order matters in this list: EnableCameras and indexCamera address a camera by its position,
    // and indexCamera starts at 0.
    RV_FIELD(vehicleCameras);
    RV_FIELD(cameraSettings);
}

void rvDescribe(engine::RecordBuilder<MainLightClass>& b, MainLightClass*) {
    RV_FIELD(renderMode);
    RV_FIELD(shadow);
    RV_FIELD(color);
    RV_FIELD(intensity);
    RV_FIELD(lights);
    // Two lit models here against one in HeadlightsClass, although the fields before them are the
    // same.
    RV_FIELD(meshesLightOn_low);
    RV_FIELD(meshesLightOn_high);
    RV_FIELD(meshesLightOff);
}

void rvDescribe(engine::RecordBuilder<HeadlightsClass>& b, HeadlightsClass*) {
    RV_FIELD(renderMode);
    RV_FIELD(shadow);
    RV_FIELD(color);
    RV_FIELD(intensity);
    RV_FIELD(lights);
    RV_FIELD(meshesLightOn);
    RV_FIELD(meshesLightOff);
}

void rvDescribe(engine::RecordBuilder<BrakeLightClass>& b, BrakeLightClass*) {
    RV_FIELD(renderMode);
    RV_FIELD(shadow);
    RV_FIELD(color);
    RV_FIELD(intensity);
    RV_FIELD(lights);
    // Lists of models, where HeadlightsClass has single objects under the same names.
    RV_FIELD(meshesLightOn);
    RV_FIELD(meshesLightOff);
}

void rvDescribe(engine::RecordBuilder<ReverseGearLightClass>& b, ReverseGearLightClass*) {
    RV_FIELD(renderMode);
    RV_FIELD(shadow);
    RV_FIELD(color);
    RV_FIELD(intensity);
    RV_FIELD(lights);
    RV_FIELD(meshesLightOn);
    RV_FIELD(meshesLightOff);
}

void rvDescribe(engine::RecordBuilder<FlashingLightTypeClass>& b, FlashingLightTypeClass*) {
    // Holds only the parts of one side; FlashingLightClass keeps color, intensity and speed once
    // for both.
    RV_FIELD(light);
    RV_FIELD(meshesLightOn);
    RV_FIELD(meshesLightOff);
}

void rvDescribe(engine::RecordBuilder<FlashingLightClass>& b, FlashingLightClass*) {
    RV_FIELD(renderMode);
    RV_FIELD(shadow);
    RV_FIELD(color);
    RV_FIELD(intensity);
    RV_FIELD(speed);
    RV_FIELD(rightFlashingLight);
    RV_FIELD(leftFlashingLight);
}

void rvDescribe(engine::RecordBuilder<ExtraLightsClass>& b, ExtraLightsClass*) {
    RV_FIELD(renderMode);
    RV_FIELD(shadow);
    RV_FIELD(color);
    RV_FIELD(intensity);
    RV_FIELD(speed);
    RV_FIELD(lightType);
    RV_FIELD(lightEffect);
    RV_FIELD(lights);
    RV_FIELD(meshesLightOn);
    RV_FIELD(meshesLightOff);
}

void rvDescribe(engine::RecordBuilder<VehicleLightsClass>& b, VehicleLightsClass*) {
    // The vehicle's onStart copies this switch into enableLightsOnStart and onFrame goes by the
    // copy, so a change made after the start does not reach that test.
    RV_FIELD(enableLights);
    RV_FIELD(mainLights);
    RV_FIELD(brakeLights);
    RV_FIELD(reverseGearLights);
    RV_FIELD(flashingLights);
    RV_FIELD(headlights);
    RV_FIELD(extraLights);
}

void rvDescribe(engine::RecordBuilder<VehicleSoundsClass>& b, VehicleSoundsClass*) {
    // Read by setValues when it builds the RPM curve; a later change leaves that curve as it was.
    RV_FIELD(speedOfEngineSound);
    RV_FIELD(volumeOfTheEngineSound);
    RV_FIELD(engineSound);
    RV_FIELD(blinkingSound);
    RV_FIELD(hornSound);
    RV_FIELD(reverseSirenSound);
    RV_FIELD(handBrakeSound);
    RV_FIELD(collisionSounds);
    RV_FIELD(volumeCollisionSounds);
    RV_FIELD(wheelImpactSound);
    RV_FIELD(sensibilityWheelImpact);
    RV_FIELD(volumeWheelImpact);
    RV_FIELD(windSound);
    RV_FIELD(sensibilityWindSound);
    RV_FIELD(airBrakeSound);
    RV_FIELD(volumeAirBrakeSound);
    RV_FIELD(PenteTurbina);
    // The described value is only a starting one: the vehicle's onStart replaces it with whether
    // the stored PenteTurbina setting is 1.
    RV_FIELD(PodePenteTurbina);
}

void rvDescribe(engine::RecordBuilder<GroundSoundsClass>& b, GroundSoundsClass*) {
    RV_FIELD(name);
    RV_FIELD(skiddingSound);
    RV_FIELD(volumeSkid);
    RV_FIELD(groundSound);
    RV_FIELD(volumeSound);
    // The tag, the physics material and the texture indices appear under the same names in
    // DustParticleClass and OtherGroundClass.
    RV_FIELD(groundTag);
    RV_FIELD(physicMaterial);
    RV_FIELD(terrainTextureIndices);
}

void rvDescribe(engine::RecordBuilder<VehicleGroundSoundsClass>& b, VehicleGroundSoundsClass*) {
    RV_FIELD(standardSkidSound);
    RV_FIELD(standardSkidVolume);
    RV_FIELD(groundSounds);
}

void rvDescribe(engine::RecordBuilder<ExhaustSmokeClass>& b, ExhaustSmokeClass*) {
    RV_FIELD(smoke);
    RV_FIELD(criticalVelocity);
}

void rvDescribe(engine::RecordBuilder<VehicleParticlesClass>& b, VehicleParticlesClass*) {
    RV_FIELD(enableParticles);
    RV_FIELD(damageSmoke);
    RV_FIELD(exhaustSmoke);
}

void rvDescribe(engine::RecordBuilder<DustParticleClass>& b, DustParticleClass*) {
    RV_FIELD(particleColor);
    RV_FIELD(criticalVelocity);
    RV_FIELD(groundTag);
    RV_FIELD(physicMaterial);
    RV_FIELD(terrainTextureIndices);
    RV_FIELD(wheelDustList);
}

void rvDescribe(engine::RecordBuilder<SpeedometerModel1>& b, SpeedometerModel1*) {
    RV_FIELD(canvas_Gauges);
    RV_FIELD(setSizeViaCode);
    RV_FIELD(_UIScale);
    RV_FIELD(setPositionViaCode);
    RV_FIELD(_UIHorizontalOffset);
}

void rvDescribe(engine::RecordBuilder<SpeedometerModel2>& b, SpeedometerModel2*) {
    RV_FIELD(masterObject);
    // One axis setting per pointer, all of the same RotType, so the speed, RPM and fuel needles
    // can turn about different axes.
    RV_FIELD(rotationAxisSPEED);
    RV_FIELD(speedometerSpeedPointer);
    RV_FIELD(speedPointerRotationFactor);
    RV_FIELD(rotationAxisRPM);
    RV_FIELD(speedometerRPMPointer);
    RV_FIELD(RPMPointerRotationFactor);
    RV_FIELD(rotationAxisFUEL);
    RV_FIELD(speedometerFuelPointer);
    RV_FIELD(FuelPointerRotationFactor);
    RV_FIELD(gearText);
}

void rvDescribe(engine::RecordBuilder<SpeedometerAndOthersClass>& b, SpeedometerAndOthersClass*) {
    // Both gauge models are described whether or not their objects are set; an unused one keeps
    // its null pointers.
    RV_FIELD(_speedometerModel1);
    RV_FIELD(_speedometerModel2);
}

void rvDescribe(engine::RecordBuilder<OtherGroundClass>& b, OtherGroundClass*) {
    RV_FIELD(name);
    RV_FIELD(groundTag);
    RV_FIELD(physicMaterial);
    RV_FIELD(terrainTextureIndices);
    RV_FIELD(continuousMarking);
    RV_FIELD(color);
    RV_FIELD(opacity);
}

void rvDescribe(engine::RecordBuilder<VehicleSkidMarksClass>& b, VehicleSkidMarksClass*) {
    // Taken over once in the vehicle's onStart, and overruled there when the vehicle has no
    // skidMarksShader name.
    RV_FIELD(enableSkidMarks);
    // Held as a SizeEnum, whose numbers are positions 0 to 5 and not trail lengths.
    RV_FIELD(maxTrailLength);
    RV_FIELD(standardBrandWidth);
    RV_FIELD(sensibility);
    RV_FIELD(forwordSensibility);
    RV_FIELD(standardOpacity);
    RV_FIELD(groundDistance);
    RV_FIELD(standardColor);
    RV_FIELD(otherGround);
    RV_FIELD(normalMapIntensity);
    RV_FIELD(smoothness);
    RV_FIELD(metallic);
    RV_FIELD(customMaterial);
}

}  // namespace game
