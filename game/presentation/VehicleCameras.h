// The cameras of one vehicle: the set-up at start, the switch step after the vehicle activates another
// camera, the per-frame motion of the active camera by its kind (body-fixed, driver's eye with head sway,
// cab view leaning out of the window, chase and orbit views kept in front of walls, world-fixed trailing)
// and the jolt on hard impacts. It sits on the vehicle's root object, next to `RodoVehicleController`
// (whose `_cameras` record it reads), so it also hears the body's collisions; it joins the vehicle's
// presentation when created.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/presentation/VehiclePresentationPart.h"
#include "game/vehicle/PresentationRecords.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class VehicleCameras : public VehiclePresentationPart {
    RV_COMPONENT(VehicleCameras)
  public:
    VehicleCameras();

    // ---- per-vehicle camera state (one array element per camera, allocated by SetCameras)
    bool changeDistance = false;
    bool orbitalOn = false;
    bool orbitalOnTempFactor = false;
    float rotationX = 0;
    float rotationY = 0;
    float rotationXCab = 0;
    float rotationYCab = 0;
    float orbitTime = 0;
    float speedLerpFollowOBTS = 0;
    float speedLerpOrbitOBTS = 0;
    std::vector<engine::GameObject*> objStraightStopCameras;
    std::vector<engine::Quaternion> startRotationCameras;
    std::vector<engine::GameObject*> startPositionCameras;
    std::vector<float> xOrbit;
    std::vector<float> yOrbit;
    std::vector<float> distanceOrbitCamera;
    std::vector<float> distanceFollowCam;
    std::vector<engine::Vector3> startCamerasPosition_Vector3;
    std::vector<engine::Vector3> startOffsetCameras;
    engine::Vector3 refVelocitySmoothDamp;
    engine::Vector3 lastRBVelocityForCameras;
    engine::Vector3 lastRBAngularVelocityForCameras;
    float XIncrementFrstPerson = 0;
    float yIncrementFrstPerson = 0;
    int shakeCount = 0;  // jolts started since the scene loaded

    // Index of the active camera, or -1.
    int activeCamera() const;
    // The target point T the cameras look at, orbit and follow.
    engine::GameObject* target() const;

    void SetCameras();
    void CamerasManager();
    void ShakeCameras(float shakeValue, bool returnStartPosition);
    // Starts the jolt the active camera's kind asks for (nothing without cameras or with no tremor).
    void ImpactShake();
    static float ClampAngle(float angle, float min, float max);

    // Where the chase camera `i` wants to be, pulled in front of obstacles between T and its anchor.
    engine::Vector3 FollowProbe(int i, const engine::Vector3& t) const;
    // Shortens orbit camera `i`'s distance in front of an obstacle; returns the lowest distance allowed.
    float OrbitProbe(int i, const engine::Vector3& t);

    // ---- the vehicle's seams
    void setUpCameraLayers(RodoVehicleController& v) override;
    void setUpCameras(RodoVehicleController& v) override;
    void cameras(RodoVehicleController& v) override;

    void onCollisionEnter(const engine::Collision& c) override;

  private:
    engine::Coroutine shakeSequence(float shakeValue, bool returnStartPosition);
    void switchStep();
    void sway(const engine::Transform& cam, bool automatic, float displacementSpeed, int maxHorizontal,
              int maxVertical, float dt);
    void firstPerson(int i, engine::Transform& cam, float dt, float k);
    void cabStyle(int i, engine::Transform& cam, float dt, float k);
    void fixedCamera(int i, engine::Transform& cam, const engine::Vector3& t, float dt);
    void orbitSteps(int i, engine::Transform& cam, const engine::Vector3& t, engine::Quaternion& r,
                    engine::Vector3& p);
    void followStep(int i, engine::Transform& cam, const engine::Vector3& t, float f, float dt, float k);
    engine::Vector3 fixedDesired(int i, const engine::Vector3& t, const engine::Transform& cam) const;
    void lookInput(float& x, float& y) const;
    engine::Vector3 bodyVelocity() const;
    engine::Vector3 bodyAngularVelocity() const;
    bool validIndex(int i) const;
};

RV_DESCRIBE(VehicleCameras) {
    RV_BASE(engine::Component);
    RV_FIELD(changeDistance);
    RV_FIELD(orbitalOn);
    RV_FIELD(orbitalOnTempFactor);
    RV_FIELD(rotationX);
    RV_FIELD(rotationY);
    RV_FIELD(rotationXCab);
    RV_FIELD(rotationYCab);
    RV_FIELD(orbitTime);
    RV_FIELD(speedLerpFollowOBTS);
    RV_FIELD(speedLerpOrbitOBTS);
    RV_FIELD(objStraightStopCameras);
    RV_FIELD(startRotationCameras);
    RV_FIELD(startPositionCameras);
    RV_FIELD(xOrbit);
    RV_FIELD(yOrbit);
    RV_FIELD(distanceOrbitCamera);
    RV_FIELD(distanceFollowCam);
    RV_FIELD(startCamerasPosition_Vector3);
    RV_FIELD(startOffsetCameras);
    RV_FIELD(refVelocitySmoothDamp);
    RV_FIELD(lastRBVelocityForCameras);
    RV_FIELD(lastRBAngularVelocityForCameras);
    RV_FIELD(XIncrementFrstPerson);
    RV_FIELD(yIncrementFrstPerson);
    RV_FIELD(shakeCount);
    RV_OP(SetCameras);
    RV_OP(CamerasManager);
    RV_OP(ShakeCameras);
    RV_OP(ImpactShake);
}

}  // namespace game
