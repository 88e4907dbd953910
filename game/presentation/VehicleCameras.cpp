/*
 * Moves and turns a vehicle's cameras: SetCameras records start poses and creates helper objects
 * and missing cameras, then CamerasManager moves the active camera once per call according to its
 * rotation type. Per-camera state sits in parallel arrays indexed like the vehicle's camera list,
 * so they are resized together before anything indexes them. When the vehicle flags a camera
 * change, switchStep first snaps the cameras into place and clears the smoothing state they share.
 * Chase and orbit cameras probe for obstacles between target and camera before they are placed.
 * Hard collisions start a short coroutine that jolts whichever camera is active.
 */
#include "game/presentation/VehicleCameras.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioDistortionFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/vehicle/VehicleSceneLink.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::Mathf::Clamp;
using Kind = CameraTypeClass::RotType;
using Detect = CameraSettingsClass::CollisionDetectionMode;

namespace {

constexpr int kIgnoreRaycastLayer = 2;

// k · (1 − e^(−r·dt)): keeps the smoothing at real-time speed in slow motion.
float smoothing(float rate, float dt, float k) {
    // At rate 15 with dt 0.02 and k 1 this gives 1 − e^−0.3 ≈ 0.26. At half speed dt is 0.01 and k
    // is 2, giving about 0.28, so the camera still closes nearly the same share of the gap per
    // real frame. With k 0, while time is stopped, the result is 0 and the rotation holds.
    return k * (1.0f - std::exp(-rate * dt));
}

// A vector shorter than about 1e-6 has no usable direction, as when a camera sits exactly on its
// aim point, so the identity rotation stands in for it.
Quaternion lookTowards(const Vector3& v) {
    return v.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(v, Vector3::up()) : Quaternion::identity();
}

bool isOrbital(Kind k) {
    return k == Kind::Orbital || k == Kind::OrbitalThatFollows;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Joining the vehicle.

VehicleCameras::VehicleCameras()
    : VehiclePresentationPart("VehicleCameras", Seat::OnOrBelowVehicle, "its cameras are not driven.") {}

// SetCameras sizes the per-camera arrays together, so checking one of them covers the rest. The
// second bound matters when the camera list has grown since the arrays were built.
bool VehicleCameras::validIndex(int i) const {
    return vehicle_ && i >= 0 && i < vehicle_->cameraCount() &&
           static_cast<size_t>(i) < distanceOrbitCamera.size();
}

// The vehicle's own index wins if that camera is alive and active in the hierarchy; otherwise the
// first live camera in the list is taken. Returns -1 when there is none, so callers must test the
// result before indexing with it.
int VehicleCameras::activeCamera() const {
    if (!vehicle_) return -1;
    const auto& list = vehicle_->_cameras.vehicleCameras;
    auto live = [&](int i) {
        GameObject* cam = list[static_cast<size_t>(i)]._camera;
        return cam && runtime().isAlive(cam) && cam->activeInHierarchy();
    };
    const int n = static_cast<int>(list.size());
    if (vehicle_->indexCamera >= 0 && vehicle_->indexCamera < n && live(vehicle_->indexCamera))
        return vehicle_->indexCamera;
    for (int i = 0; i < n; ++i)
        if (live(i)) return i;
    return -1;
}

GameObject* VehicleCameras::target() const {
    return vehicle_ ? vehicle_->_cameras.cameraSettings.optionalTarget : nullptr;
}

Vector3 VehicleCameras::bodyVelocity() const {
    return vehicle_ && vehicle_->rodo_Rigidbody ? vehicle_->rodo_Rigidbody->velocity() : Vector3{};
}
Vector3 VehicleCameras::bodyAngularVelocity() const {
    return vehicle_ && vehicle_->rodo_Rigidbody ? vehicle_->rodo_Rigidbody->angularVelocity() : Vector3{};
}

// Removes at most one full turn before clamping, so it relies on callers clamping every step. With
// limits of -60 to 60, 370 wraps to 10, while 300 is left unwrapped and clamps to 60.
float VehicleCameras::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Clamp(angle, min, max);
}

// ---------------------------------------------------------------------------------------------------------
// Start.

void VehicleCameras::setUpCameraLayers(RodoVehicleController& v) {
    // The Linecast probes have no test for the vehicle's own body, unlike the RayCastAll ones,
    // which compare rigidbodies. Moving the whole hierarchy to this layer is therefore tied to
    // Linecast mode.
    const CameraSettingsClass& s = v._cameras.cameraSettings;
    if (s.collilsionDetection == Detect::Linecast && s.setLayersAutomatically)
        v.gameObject()->setLayerRecursively(kIgnoreRaycastLayer);
}

void VehicleCameras::setUpCameras(RodoVehicleController& v) {
    // This part serves a single vehicle, so a call made for another controller is ignored.
    if (&v != vehicle_) return;
    SetCameras();
}

// Rebuilds everything from the current camera list, so it also serves as the recovery path when
// CamerasManager finds that the list size has changed. The recorded start poses are those the
// cameras have at the time of this call.
void VehicleCameras::SetCameras() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    Transform& self = v.transform();
    CameraSettingsClass& settings = v._cameras.cameraSettings;
    auto& list = v._cameras.vehicleCameras;
    const size_t n = list.size();

    v.changeTypeCamera = false;
    v.cameraTypeIndice = -1;
    objStraightStopCameras.assign(n, nullptr);
    startRotationCameras.assign(n, Quaternion::identity());
    startPositionCameras.assign(n, nullptr);
    xOrbit.assign(n, 0.0f);
    yOrbit.assign(n, 0.0f);
    distanceOrbitCamera.assign(n, 0.0f);
    distanceFollowCam.assign(n, 0.0f);
    startCamerasPosition_Vector3.assign(n, Vector3{});
    startOffsetCameras.assign(n, Vector3{});
    lastRBVelocityForCameras = Vector3{};
    lastRBAngularVelocityForCameras = Vector3{};
    XIncrementFrstPerson = 0;
    yIncrementFrstPerson = 0;

    // The target must exist before the loop below, which measures distances to it and aims cameras
    // at it. The replacement is a child of the vehicle, 2 units above its origin, and is stored in
    // the settings so that later frames use it too.
    if (!settings.optionalTarget || !runtime().isAlive(settings.optionalTarget)) {
        GameObject* t = runtime().CreateGameObject("targetCameras", &self);
        t->transform().setLocalPosition({0, 2, 0});
        settings.optionalTarget = t;
    }
    const Vector3 T = settings.optionalTarget->transform().position();
    const OrbitalCameraSettingsClass& orbit = settings.orbitalCamera;

    for (size_t i = 0; i < n; ++i) {
        CameraTypeClass& entry = list[i];
        const std::string idx = std::to_string(i);
        if (!entry._camera || !runtime().isAlive(entry._camera)) {
            runtime().log().error(
                "No camera was associated with variable '_cameras.cameras [" + idx +
                "]', therefore an orbital camera will be automatically created in its place.");
            // The replacement is written back into the list as an orbital camera, so the switch
            // below and the later per-frame code treat it like a configured one. After this block
            // the entry has a live camera, which the second loop relies on.
            GameObject* cam = runtime().CreateGameObject("OrbitalCamera" + idx, &self);
            cam->transform().setLocalPosition({0, 0, 0});
            cam->AddComponent<engine::Camera>();
            cam->AddComponent<engine::AudioListener>();
            entry._camera = cam;
            entry.rotationType = Kind::Orbital;
        }
        Transform& cam = entry._camera->transform();
        switch (entry.rotationType) {
            case Kind::StraightStop: {
                // The aim point is created one unit in front of the camera and then handed to the
                // vehicle with its world position kept. Left under the camera it would turn along
                // with it, and the camera would never see its aim move.
                GameObject* aim = runtime().CreateGameObject("positionCameraStop" + idx, &cam);
                aim->transform().setLocalPosition({0, 0, 1});
                aim->transform().SetParent(&self, true);
                objStraightStopCameras[i] = aim;
                break;
            }
            case Kind::FirstPerson:
                startRotationCameras[i] = cam.localRotation();
                break;
            case Kind::FollowPlayer:
            case Kind::OrbitalThatFollows: {
                // Turned towards the target now because the orbit half of this type reads its
                // starting angles from the camera's rotation.
                if (entry.rotationType == Kind::OrbitalThatFollows) cam.LookAt(T);
                // The anchor rides on the vehicle at the camera's starting spot and marks where
                // the chase camera wants to be. The distance from target to camera is kept as the
                // ray length for FollowProbe.
                GameObject* anchor = runtime().CreateGameObject("positionCameraFollow" + idx, &self);
                anchor->transform().setPosition(cam.position());
                startPositionCameras[i] = anchor;
                distanceFollowCam[i] = Vector3::Distance(T, cam.position());
                break;
            }
            case Kind::Orbital:
                cam.LookAt(T);
                break;
            case Kind::Cab_StyleCamera:
                // Kept in local space, because the cab camera's lean and look angles are applied
                // relative to its parent.
                startRotationCameras[i] = cam.localRotation();
                startCamerasPosition_Vector3[i] = cam.localPosition();
                break;
            case Kind::FixedCamera:
                // Kept in world space, because the fixed camera is detached from the vehicle while
                // active. The absolute position serves frozen axes and the offset from the target
                // serves the free ones.
                startCamerasPosition_Vector3[i] = cam.position();
                startOffsetCameras[i] = cam.position() - T;
                startRotationCameras[i] = cam.rotation();
                break;
            default:
                break;
        }
        // Filled in for all types, not just orbital ones, and kept within the zoom limits: with
        // limits 5 and 20, a camera 2 units from the target starts at 5.
        distanceOrbitCamera[i] =
            Clamp(Vector3::Distance(cam.position(), T), orbit.minDistance, orbit.maxDistance);
        GameObject* obj = entry._camera;
        if (!obj->GetComponent<engine::AudioListener>()) obj->AddComponent<engine::AudioListener>();
        // Muffles and roughens the sound heard from inside the vehicle. Filters already on the
        // camera keep their own settings, since these values are applied only to newly added ones.
        // cabStyle later switches both on and off as the head leans.
        if (entry.internalCamera) {
            if (!obj->GetComponent<engine::AudioLowPassFilter>()) {
                auto* lp = obj->AddComponent<engine::AudioLowPassFilter>();
                lp->cutoffFrequency = 4000.0f;
                lp->lowpassResonanceQ = 1.0f;
            }
            if (!obj->GetComponent<engine::AudioDistortionFilter>())
                obj->AddComponent<engine::AudioDistortionFilter>()->distortionLevel = 0.1f;
        }
    }

    for (size_t i = 0; i < n; ++i) {
        CameraTypeClass& entry = list[i];
        entry._camera->tag = "MainCamera";
        if (!settings.setNearByCode) continue;
        auto* camera = entry._camera->GetComponent<engine::Camera>();
        if (!camera) {
            runtime().log().warning(entry._camera->path() + ": the vehicle camera " + std::to_string(i) +
                                    " has no Camera component; it moves but shows nothing.");
            continue;
        }
        // Cameras that view the vehicle from outside get a fixed near plane of 0.5, while the
        // remaining types, mounted ones included, use the configured distance.
        const bool outside = entry.rotationType == Kind::LookAtThePlayer ||
                             entry.rotationType == Kind::FollowPlayer || isOrbital(entry.rotationType);
        camera->nearClipPlane = outside ? 0.5f : settings.near;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Per frame.

void VehicleCameras::cameras(RodoVehicleController& v) {
    if (&v != vehicle_) return;
    CamerasManager();
}

// Runs when the vehicle has flagged a camera change, and needs a vehicle and a target, which
// CamerasManager ensures. It goes through all the cameras rather than just the new one, because
// those left behind must be attached to the vehicle again.
void VehicleCameras::switchStep() {
    RodoVehicleController& v = *vehicle_;
    auto& list = v._cameras.vehicleCameras;
    const CameraSettingsClass& settings = v._cameras.cameraSettings;
    const Vector3 T = settings.optionalTarget->transform().position();
    const int active = activeCamera();

    // Cleared here so that the snap happens once per change and the following frames go back to
    // smoothing.
    v.changeTypeCamera = false;
    v.cameraTypeIndice = 0;
    if (active >= 0) {
        const Kind k = list[static_cast<size_t>(active)].rotationType;
        // 1 stands for the two orbital types and 2 for first person and cab; the others, and the
        // case of no live camera, give 0.
        v.cameraTypeIndice =
            isOrbital(k) ? 1 : (k == Kind::FirstPerson || k == Kind::Cab_StyleCamera ? 2 : 0);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        GameObject* obj = list[i]._camera;
        if (!obj || !runtime().isAlive(obj)) continue;
        Transform& cam = obj->transform();
        const bool isActive = static_cast<int>(i) == active && obj->activeInHierarchy();
        switch (list[i].rotationType) {
            case Kind::StraightStop:
                // Set outright rather than eased: this aim is updated per frame only while the
                // camera is active, so easing would show a swing from an outdated direction.
                if (objStraightStopCameras[i])
                    cam.setRotation(
                        lookTowards(objStraightStopCameras[i]->transform().position() - cam.position()));
                break;
            case Kind::FollowPlayer:
                // Jumps to the anchor so the chase does not begin from where the camera was last
                // left. While active it has no parent, or the vehicle's motion would carry it
                // along on top of the smoothing; when inactive it rides with the vehicle again.
                if (startPositionCameras[i]) cam.setPosition(startPositionCameras[i]->transform().position());
                cam.SetParent(isActive ? nullptr : &v.transform(), true);
                break;
            case Kind::Orbital:
            case Kind::OrbitalThatFollows: {
                // Aiming first makes the camera's own angles the orbit angles, so the first orbit
                // step continues from the present view. Yaw goes to xOrbit and pitch to yOrbit,
                // matching the mouse axis that drives each.
                cam.LookAt(T);
                const Vector3 e = cam.eulerAngles();
                xOrbit[i] = e.y;
                yOrbit[i] = e.x;
                distanceOrbitCamera[i] =
                    Clamp(Vector3::Distance(cam.position(), T), settings.orbitalCamera.minDistance,
                          settings.orbitalCamera.maxDistance);
                break;
            }
            case Kind::FixedCamera:
                cam.setPosition(fixedDesired(static_cast<int>(i), T, cam));
                cam.setRotation(startRotationCameras[i]);
                cam.SetParent(isActive ? nullptr : &v.transform(), true);
                break;
            default:
                break;
        }
    }
    if (active >= 0) engine::AudioListener::volume = list[static_cast<size_t>(active)].volume;
    // The smoothing values below are shared by all cameras, so leftovers from the previous one
    // would throw the new one off course.
    refVelocitySmoothDamp = Vector3{};
    speedLerpFollowOBTS = 0;
    speedLerpOrbitOBTS = 0;
    // Taking the present velocities as the baseline keeps sway from reading the whole change since
    // its last run as one sudden acceleration.
    lastRBVelocityForCameras = bodyVelocity();
    lastRBAngularVelocityForCameras = bodyAngularVelocity();
    XIncrementFrstPerson = 0;
    yIncrementFrstPerson = 0;
}

void VehicleCameras::CamerasManager() {
    if (!vehicle_ || vehicle_->cameraCount() == 0) return;
    if (startRotationCameras.size() != vehicle_->_cameras.vehicleCameras.size() ||
        !vehicle_->_cameras.cameraSettings.optionalTarget) {
        // The list changed after start (or start never ran): set it up again rather than index past it.
        SetCameras();
    }
    // Must come before the per-type step, which continues from the angles, distances and positions
    // that the snap has just set.
    if (vehicle_->changeTypeCamera) switchStep();
    const int i = activeCamera();
    if (i < 0) return;
    CameraTypeClass& entry = vehicle_->_cameras.vehicleCameras[static_cast<size_t>(i)];
    Transform& cam = entry._camera->transform();
    const CameraSettingsClass& settings = vehicle_->_cameras.cameraSettings;
    const Vector3 T = settings.optionalTarget->transform().position();
    const float dt = engine::Time::deltaTime();
    const float scale = engine::Time::timeScale();
    // Turns scaled time back into real time: at a time scale of 0.5, k is 2 and k · dt is the real
    // frame time. When time is stopped k becomes 0 instead of a division by zero.
    const float k = scale > 0.0f ? 1.0f / scale : 0.0f;

    switch (entry.rotationType) {
        case Kind::LookAtThePlayer:
            cam.LookAt(T);
            break;
        case Kind::Stop:
            break;
        case Kind::StraightStop:
            if (GameObject* aim = objStraightStopCameras[static_cast<size_t>(i)])
                cam.setRotation(Quaternion::Slerp(cam.rotation(),
                                                  lookTowards(aim->transform().position() - cam.position()),
                                                  smoothing(15, dt, k)));
            break;
        case Kind::FirstPerson:
            firstPerson(i, cam, dt, k);
            break;
        case Kind::Cab_StyleCamera:
            cabStyle(i, cam, dt, k);
            break;
        case Kind::FixedCamera:
            fixedCamera(i, cam, T, dt);
            break;
        case Kind::FollowPlayer:
            followStep(i, cam, T, settings.followPlayerCamera.displacementSpeed, dt, k);
            break;
        case Kind::Orbital: {
            Quaternion r;
            Vector3 p;
            orbitSteps(i, cam, T, r, p);
            cam.setRotation(Quaternion::Slerp(cam.rotation(), r, smoothing(5, dt, k)));
            cam.setPosition(Vector3::Lerp(cam.position(), p, k * dt * 5.0f));
            break;
        }
        case Kind::OrbitalThatFollows: {
            const float x = vehicle_->mouseXInput, y = vehicle_->mouseYInput,
                        s = vehicle_->mouseScrollWheelInput;
            // Any mouse movement or scrolling puts this camera into orbit, and more than 3 seconds
            // of game time without input returns it to following. Each mode resets the other's
            // speed ramp, so the change of mode starts gently.
            if (x != 0.0f || y != 0.0f || s != 0.0f) {
                orbitalOn = true;
                orbitTime = 0;
                speedLerpFollowOBTS = 0;
                // Runs only on the first input after following. The orbit angles are stale by
                // then, so they are taken from the current view to avoid a jump.
                if (!orbitalOnTempFactor) {
                    orbitalOnTempFactor = true;
                    const Vector3 e = cam.eulerAngles();
                    xOrbit[static_cast<size_t>(i)] = e.y;
                    yOrbit[static_cast<size_t>(i)] = e.x;
                }
            } else {
                orbitTime += dt;
                if (orbitTime > 3.0f) {
                    speedLerpOrbitOBTS = 0;
                    orbitTime = 0;
                    orbitalOn = false;
                    orbitalOnTempFactor = false;
                }
            }
            if (orbitalOn) {
                Quaternion r;
                Vector3 p;
                orbitSteps(i, cam, T, r, p);
                cam.setRotation(Quaternion::Slerp(cam.rotation(), r, smoothing(5, dt, k)));
                // The pull towards the orbit position starts at 1.5 and grows by 1 per second,
                // reaching 5 after about 3.5 seconds of orbiting.
                speedLerpOrbitOBTS = Clamp(speedLerpOrbitOBTS + dt, 1.5f, 5.0f);
                cam.setPosition(Vector3::Lerp(cam.position(), p, k * dt * speedLerpOrbitOBTS));
            } else {
                // Eases back into the chase: the speed starts at 0.5 and grows by 2 per second up
                // to the configured speed. Through followStep that is a smoothing time of 2
                // seconds at first, and 0.2 seconds once the speed is 5.
                speedLerpFollowOBTS = Clamp(speedLerpFollowOBTS + 2.0f * dt, 0.5f,
                                            settings.followPlayerCamera.displacementSpeed);
                followStep(i, cam, T, speedLerpFollowOBTS, dt, k);
            }
            break;
        }
    }
}

// Turns the body's acceleration into small yaw and pitch offsets, which firstPerson and cabStyle
// add to the look angles. It must run before they build their goal rotation, and it keeps the
// current velocities as the baseline for its next call.
void VehicleCameras::sway(const Transform& cam, bool automatic, float displacementSpeed, int maxHorizontal,
                          int maxVertical, float dt) {
    // Zeroed rather than left alone, since the callers add the offsets whether or not the movement
    // is enabled.
    if (!automatic) {
        XIncrementFrstPerson = 0;
        yIncrementFrstPerson = 0;
        return;
    }
    // The velocity change is divided by the physics step, not the frame time, with 0.02 standing
    // in for an unset step. A change of 0.2 within a 0.02 step counts as an acceleration of 10.
    const float step = vehicle_->fixedDeltaTime > 0.0f ? vehicle_->fixedDeltaTime : 0.02f;
    const Vector3 vel = bodyVelocity();
    const Vector3 ang = bodyAngularVelocity();
    const Vector3 a = (vel - lastRBVelocityForCameras) / step;
    lastRBVelocityForCameras = vel;
    const float alpha = (ang - lastRBAngularVelocityForCameras).y / step;
    lastRBAngularVelocityForCameras = ang;
    const Transform& body = vehicle_->transform();
    // r works out as minus the body's forward x and t as its forward z, so t · a.z − r · a.x is
    // the horizontal acceleration along the vehicle's heading. u is -1 on level ground when the
    // camera looks ahead, 0 sideways and 1 backwards, which reverses the nod for a rearward view.
    const float r = Vector3::Cross(body.forward(), Vector3::forward()).y;
    const float t = Vector3::Cross(body.forward(), Vector3::right()).y;
    const float u = Vector3::Cross(body.right(), cam.forward()).y;
    XIncrementFrstPerson = engine::Mathf::Lerp(
        XIncrementFrstPerson, alpha * -static_cast<float>(maxHorizontal), dt * displacementSpeed * 0.3f);
    // Harder acceleration makes the nod react faster: the rate is 1 per second up to a magnitude
    // of 20, 2 at 40, and stays at 3 from 60 upwards.
    yIncrementFrstPerson =
        engine::Mathf::Lerp(yIncrementFrstPerson, -(u * (t * a.z - r * a.x) * displacementSpeed),
                            Clamp(a.magnitude() * 0.05f, 1.0f, 3.0f) * dt);
    // The absolute value keeps the lower bound below the upper one even if the setting is
    // negative.
    const float vertical = std::fabs(static_cast<float>(maxVertical));
    yIncrementFrstPerson = Clamp(yIncrementFrstPerson, -vertical, vertical);
}

void VehicleCameras::firstPerson(int i, Transform& cam, float dt, float k) {
    const FirstPersonCameraSettingsClass& s = vehicle_->_cameras.cameraSettings.firstPersonCamera;
    sway(cam, s.enableAutomaticMovement, s.displacementSpeed, s.maxHorizontalDisplacement,
         s.maxVerticalDisplacement, dt);
    rotationX += vehicle_->mouseXInput * s.sensibility;
    rotationY += vehicle_->mouseYInput * s.sensibility;
    // The stored angles are limited, not just the result, so pushing on against the stop builds up
    // nothing that must be undone before the view turns back.
    rotationX = ClampAngle(rotationX, -s.horizontalAngle, s.horizontalAngle);
    rotationY = ClampAngle(rotationY, -s.verticalAngle, s.verticalAngle);
    // Yaw is applied before pitch, both relative to the starting rotation, so looking up while
    // turned does not tilt the horizon. The sway is added after the limits and never stored, so it
    // can pass them slightly and leaves no drift in the look angles.
    const Quaternion goal = startRotationCameras[static_cast<size_t>(i)] *
                            Quaternion::AngleAxis(rotationX + XIncrementFrstPerson, Vector3::up()) *
                            Quaternion::AngleAxis(rotationY + yIncrementFrstPerson, Vector3::left());
    cam.setLocalRotation(Quaternion::Slerp(cam.localRotation(), goal, smoothing(15, dt, k)));
}

void VehicleCameras::cabStyle(int i, Transform& cam, float dt, float k) {
    const CabStyleCameraCameraSettingsClass& s = vehicle_->_cameras.cameraSettings.Cab_StyleCamera;
    const CameraTypeClass& entry = vehicle_->_cameras.vehicleCameras[static_cast<size_t>(i)];
    sway(cam, s.enableAutomaticMovement, s.displacementSpeed, s.maxHorizontalDisplacement,
         s.maxVerticalDisplacement, dt);
    rotationXCab += vehicle_->mouseXInput * s.sensibility;
    rotationYCab += vehicle_->mouseYInput * s.sensibility;
    const Vector3 start = startCamerasPosition_Vector3[static_cast<size_t>(i)];
    // Slides the head towards negative x as the view turns that way. With a shift of 0.6, nothing
    // happens until -10 degrees, where -0.2 + 0.2 is 0; at -40 degrees the slide reaches its full
    // -0.6. Turning the other way never moves it.
    const float shift = Clamp(rotationXCab / 50.0f + s.Cab_CameraShift / 3.0f, -s.Cab_CameraShift, 0.0f);
    cam.setLocalPosition(Vector3::Lerp(cam.localPosition(), {start.x + shift, start.y, start.z}, dt * 10.0f));
    // The range is lopsided to match the lean: the view can turn fully backwards on the side the
    // head slides to, but only 80 degrees on the other.
    rotationXCab = ClampAngle(rotationXCab, -180.0f, 80.0f);
    rotationYCab = ClampAngle(rotationYCab, -60.0f, 60.0f);
    const Quaternion goal = startRotationCameras[static_cast<size_t>(i)] *
                            Quaternion::AngleAxis(rotationXCab + XIncrementFrstPerson, Vector3::up()) *
                            Quaternion::AngleAxis(rotationYCab + yIncrementFrstPerson, Vector3::left());
    cam.setLocalRotation(Quaternion::Slerp(cam.localRotation(), goal, smoothing(10, dt, k)));

    if (!entry.internalCamera) return;
    // The filters are on while the head is within 80% of the full lean and off beyond it, so the
    // sound clears as the head moves out. With a shift of 0.6 the change comes at 0.48.
    // changeDistance remembers the side, so the components are touched only on a crossing.
    const float d = Vector3::Distance(start, cam.localPosition());
    const float bound = 0.8f * s.Cab_CameraShift;
    bool toggle = false;
    if (d < bound && !changeDistance) {
        changeDistance = true;
        toggle = true;
    } else if (d >= bound && changeDistance) {
        changeDistance = false;
        toggle = true;
    }
    if (!toggle) return;
    if (auto* lp = entry._camera->GetComponent<engine::AudioLowPassFilter>()) lp->setEnabled(changeDistance);
    if (auto* dist = entry._camera->GetComponent<engine::AudioDistortionFilter>())
        dist->setEnabled(changeDistance);
}

Vector3 VehicleCameras::fixedDesired(int i, const Vector3& t, const Transform&) const {
    // Gives the goal position for both the snap in switchStep and the easing in fixedCamera, so
    // the two agree. Limits come after freezing, so they bind a frozen axis too: an axis frozen at
    // 12 with a maximum of 10 ends at 10.
    const FixedCameraSettingsClass& s = vehicle_->_cameras.cameraSettings.fixedCamera;
    const Vector3 start = startCamerasPosition_Vector3[static_cast<size_t>(i)];
    Vector3 d = t + startOffsetCameras[static_cast<size_t>(i)];
    if (s.freezeMovX) d.x = start.x;
    if (s.freezeMovY) d.y = start.y;
    if (s.freezeMovZ) d.z = start.z;
    if (s.limits.useLimits) {
        d.x = Clamp(d.x, s.limits.minPosX, s.limits.maxPosX);
        d.y = Clamp(d.y, s.limits.minPosY, s.limits.maxPosY);
        d.z = Clamp(d.z, s.limits.minPosZ, s.limits.maxPosZ);
    }
    return d;
}

void VehicleCameras::fixedCamera(int i, Transform& cam, const Vector3& t, float dt) {
    const FixedCameraSettingsClass& s = vehicle_->_cameras.cameraSettings.fixedCamera;
    cam.setPosition(Vector3::Lerp(cam.position(), fixedDesired(i, t, cam), dt * s.moveSpeed));
    switch (s.rotationType) {
        case FixedCameraSettingsClass::RotType::FixedInTheInitialRotation:
            cam.setRotation(startRotationCameras[static_cast<size_t>(i)]);
            break;
        // The configured angles are applied directly as a constant rotation, independent of the
        // target.
        case FixedCameraSettingsClass::RotType::FixedWithinTheLimits:
            cam.setRotation(Quaternion::Euler(s.fixRotationX, s.fixRotationY, s.fixRotationZ));
            break;
        case FixedCameraSettingsClass::RotType::LookAtThePlayer:
            cam.LookAt(t);
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Chase and orbit.

Vector3 VehicleCameras::FollowProbe(int i, const Vector3& t) const {
    // Finds where the chase camera may go: the anchor if the view from the target is clear,
    // otherwise the point where something blocks it. Cameras without an anchor get the target
    // position itself.
    GameObject* anchor = validIndex(i) ? startPositionCameras[static_cast<size_t>(i)] : nullptr;
    if (!anchor) return t;
    const Vector3 a = anchor->transform().position();
    switch (vehicle_->_cameras.cameraSettings.collilsionDetection) {
        case Detect::NotDetect:
            return a;
        case Detect::Linecast: {
            // Triggers are skipped in the query itself, so a trigger in front of a wall cannot hide the wall.
            engine::RaycastHit hit;
            if (engine::Physics::Linecast(t, a, hit, engine::Physics::DefaultRaycastLayers,
                                          engine::QueryTriggerInteraction::Ignore) &&
                hit.collider && !hit.collider->isTrigger)
                return hit.point;
            return a;
        }
        case Detect::RayCastAll: {
            const Vector3 dir = (a - t).normalized();
            // An anchor lying on the target gives no direction to cast along.
            if (dir.sqrMagnitude() == 0.0f) return a;
            for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
                     t, dir, distanceFollowCam[static_cast<size_t>(i)], engine::Physics::DefaultRaycastLayers,
                     engine::QueryTriggerInteraction::Collide)) {
                // This query reports triggers as well, so they are passed over here, and so is the
                // vehicle's own body. A hit without a rigidbody, such as static scenery, still
                // counts as an obstacle.
                if (!hit.collider || hit.collider->isTrigger) continue;
                if (hit.rigidbody() && hit.rigidbody() == vehicle_->rodo_Rigidbody) continue;
                return hit.point;
            }
            return a;
        }
    }
    return a;
}

float VehicleCameras::OrbitProbe(int i, const Vector3& t) {
    // Returns the nearest distance the zoom may take and, when something blocks the view, also
    // overwrites the stored orbit distance. orbitSteps therefore has to call it before applying
    // the scroll wheel and the limits.
    const OrbitalCameraSettingsClass& s = vehicle_->_cameras.cameraSettings.orbitalCamera;
    float lower = s.minDistance;
    if (!validIndex(i)) return lower;
    const Vector3 c =
        vehicle_->_cameras.vehicleCameras[static_cast<size_t>(i)]._camera->transform().position();
    switch (vehicle_->_cameras.cameraSettings.collilsionDetection) {
        case Detect::NotDetect:
            break;
        case Detect::Linecast: {
            engine::RaycastHit hit;
            if (engine::Physics::Linecast(t, c, hit, engine::Physics::DefaultRaycastLayers,
                                          engine::QueryTriggerInteraction::Ignore) &&
                hit.collider && !hit.collider->isTrigger)
                distanceOrbitCamera[static_cast<size_t>(i)] = Vector3::Distance(t, hit.point);
            break;
        }
        case Detect::RayCastAll: {
            const float length = Vector3::Distance(t, c);
            const Vector3 dir = (c - t).normalized();
            if (dir.sqrMagnitude() == 0.0f) break;
            for (const engine::RaycastHit& hit :
                 engine::Physics::RaycastAll(t, dir, length, engine::Physics::DefaultRaycastLayers,
                                             engine::QueryTriggerInteraction::Collide)) {
                if (!hit.collider || hit.collider->isTrigger) continue;
                if (hit.rigidbody() && hit.rigidbody() == vehicle_->rodo_Rigidbody) continue;
                const float d = Vector3::Distance(t, hit.point);
                distanceOrbitCamera[static_cast<size_t>(i)] = d;
                // Lowering the floor together with the distance lets the camera come closer than
                // the normal minimum, down to half of it. With a minimum of 4, a wall at 3 gives a
                // floor of 3, and a wall at 1 gives 2.
                lower = Clamp(d, 0.5f * s.minDistance, s.maxDistance);
                break;
            }
            break;
        }
    }
    return lower;
}

void VehicleCameras::lookInput(float& x, float& y) const {
    x = vehicle_->mouseXInput;
    y = vehicle_->mouseYInput;
    const VehicleSceneLink* scene = vehicle_->_sceneController;
    // The inversion needs a living scene link that reports the keyboard scheme as inactive;
    // without a link the input keeps its sign.
    const bool touchScheme =
        scene && runtime().isAlive(scene->gameObject()) && !scene->keyboardSchemeActive();
    if (vehicle_->_cameras.cameraSettings.orbitalCamera.invertRotationJoystick && touchScheme) {
        x = -x;
        y = -y;
    }
}

void VehicleCameras::orbitSteps(int i, Transform&, const Vector3& t, Quaternion& r, Vector3& p) {
    const OrbitalCameraSettingsClass& s = vehicle_->_cameras.cameraSettings.orbitalCamera;
    const size_t at = static_cast<size_t>(i);
    float x, y;
    lookInput(x, y);
    // Probes from the camera's present position, before this frame's input changes the angles or
    // the distance.
    const float lower = OrbitProbe(i, t);
    xOrbit[at] += 2.0f * s.sensibility * x;
    yOrbit[at] += y * s.sensibility * (s.speedYAxis * -10.0f);
    // Keeps the camera from dropping below the target's level and stops it short of straight
    // overhead, where the view direction would line up with the up axis and the heading would be
    // lost.
    yOrbit[at] = ClampAngle(yOrbit[at], 0.0f, 85.0f);
    r = Quaternion::Euler(yOrbit[at], xOrbit[at], 0.0f);
    // The negative factor makes positive scrolling zoom in: an input of 0.1 at speed 1 shortens
    // the distance by 5, after which the probe's floor and the maximum apply.
    distanceOrbitCamera[at] =
        Clamp(distanceOrbitCamera[at] + vehicle_->mouseScrollWheelInput * s.speedScrool * -50.0f, lower,
              s.maxDistance);
    // Backs away from the target along the view direction. With both angles at 0 and a distance of
    // 10, the camera sits at the target plus (0, 0, -10).
    p = t + r * Vector3{0, 0, -distanceOrbitCamera[at]};
}

void VehicleCameras::followStep(int i, Transform& cam, const Vector3& t, float f, float dt, float k) {
    const Vector3 d = FollowProbe(i, t);
    // A higher speed means a shorter smoothing time: speed 5 gives 0.2 seconds. In half-speed slow
    // motion k is 2, giving 0.1 seconds of game time, which is again 0.2 real seconds. The
    // fallback of 1 avoids dividing by zero when time is stopped or the speed is 0.
    const float smoothTime = k * f > 0.0f ? 1.0f / (k * f) : 1.0f;
    cam.setPosition(Vector3::SmoothDamp(cam.position(), d, refVelocitySmoothDamp, smoothTime,
                                        engine::Mathf::Infinity, dt));
    // Both ways of looking use the position just set above, so the aim does not trail the movement
    // by a frame. The custom one eases towards the target; the plain one locks on to it.
    if (vehicle_->_cameras.cameraSettings.followPlayerCamera.customLookAt)
        cam.setRotation(
            Quaternion::Slerp(cam.rotation(), lookTowards(t - cam.position()), smoothing(10, dt, k)));
    else
        cam.LookAt(t);
}

// ---------------------------------------------------------------------------------------------------------
// Impacts.

void VehicleCameras::onCollisionEnter(const engine::Collision& c) {
    // Contacts are checked first because the first one is read below. Impacts at a relative speed
    // of 5 or less do not shake the view.
    if (!vehicle_ || c.contacts.empty() || c.relativeVelocity.magnitude() <= 5.0f) return;
    const Transform* parent = vehicle_->transform().parent();
    const engine::Collider* mine = c.contacts.front().thisCollider;
    // Ignores impacts taken by a collider on the object the vehicle is parented to, rather than on
    // the vehicle itself.
    if (parent && mine && mine->gameObject() == parent->gameObject()) return;
    ImpactShake();
}

void VehicleCameras::ImpactShake() {
    if (!vehicle_ || vehicle_->cameraCount() == 0) return;
    const float tremor = vehicle_->_cameras.cameraSettings.impactTremor;
    // Written as a negated test so that a NaN strength is turned away along with zero and negative
    // ones.
    if (!(tremor > 0.0f)) return;
    const int i = activeCamera();
    if (i < 0) return;
    switch (vehicle_->_cameras.vehicleCameras[static_cast<size_t>(i)].rotationType) {
        case Kind::LookAtThePlayer:
        case Kind::Stop:
        case Kind::StraightStop:
            // Nothing in the per-frame step writes the position of these types, so the shake has
            // to put them back itself. The types in the default branch are steered to a computed
            // position every frame and recover without help.
            ShakeCameras(0.5f * tremor, true);
            break;
        case Kind::FirstPerson:
        case Kind::Cab_StyleCamera:
            // Interior views get a tenth of the strength, since a small shift is already large
            // that close to the cabin.
            ShakeCameras(0.1f * tremor, true);
            break;
        default:
            ShakeCameras(tremor, false);
            break;
    }
}

void VehicleCameras::ShakeCameras(float shakeValue, bool returnStartPosition) {
    if (!vehicle_ || !isActiveAndEnabled()) return;
    ++shakeCount;
    // The absolute value keeps the random range below in order, from minus the value to plus the
    // value.
    StartCoroutine(shakeSequence(std::fabs(shakeValue), returnStartPosition));
}

engine::Coroutine VehicleCameras::shakeSequence(float shakeValue, bool returnStartPosition) {
    // Looked up afresh at every step, because the active camera can change or be destroyed while
    // the coroutine is waiting.
    auto activeTransform = [this]() -> Transform* {
        const int i = activeCamera();
        return i < 0 ? nullptr
                     : &vehicle_->_cameras.vehicleCameras[static_cast<size_t>(i)]._camera->transform();
    };
    const Transform* first = activeTransform();
    // Stored in local space so that a camera mounted on a moving vehicle returns to its mount, not
    // to the place in the world where the impact happened.
    const Vector3 remembered = first ? first->localPosition() : Vector3{};
    for (int n = 0; n < 3; ++n) {
        if (Transform* cam = activeTransform()) {
            engine::Random& rnd = runtime().random();
            const float ux = rnd.Range(-shakeValue, shakeValue);
            const float uy = rnd.Range(-shakeValue, shakeValue);
            const float uz = rnd.Range(-shakeValue, shakeValue);
            // Each jolt adds to the position left by the one before. Three of them with waits of
            // 0.033 seconds make a shake of about a tenth of a second.
            cam->setPosition(cam->position() + Vector3{ux, uy, uz});
        }
        co_await engine::WaitForSeconds(0.033f);
    }
    if (returnStartPosition)
        if (Transform* cam = activeTransform()) cam->setLocalPosition(remembered);
}

}  // namespace game
