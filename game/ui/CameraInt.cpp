/*
 * Turns the interior view sideways by one angle, RotY, worked out each frame from either the
 * steering or a finger and then written as the camera's local yaw. AtivaRot and DesativaRot choose
 * the source, and a switch carries on from the angle reached. CanRot and CurrentFinger hold on to
 * one finger between frames; Back tells a view drifting home from one still waiting.
 */
#include "game/ui/CameraInt.h"

#include <algorithm>

#include "engine/audio/AudioDistortionFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "game/ui/PointerDrag.h"

namespace game {

namespace Mathf = engine::Mathf;

engine::Transform& CameraInt::camera() {
    return Truck ? Truck->transform() : transform();
}

void CameraInt::onStart() {
    PosZInicial = camera().localPosition().z;
}

void CameraInt::AtivaRot() {
    AutoRotation = true;
}

void CameraInt::DesativaRot() {
    AutoRotation = false;
}

void CameraInt::onFrame() {
    const float dt = engine::Time::deltaTime();
    if (AutoRotation) {
        const float steer = WheelRotAux ? WheelRotAux->steerAngle : 0.0f;
        // A steer angle of 15 degrees aims at 30; with no wheel assigned the aim is straight
        // ahead.
        RotY = Mathf::Lerp(RotY, steer / 30.0f * 60.0f, 2.0f * dt);
    } else {
        // Tried again each frame until Truck is set, then done once. A filter already on the
        // camera keeps its own settings.
        if (!filtersAdded_ && Truck) {
            filtersAdded_ = true;
            if (!Truck->GetComponent<engine::AudioLowPassFilter>()) {
                auto* low = Truck->AddComponent<engine::AudioLowPassFilter>();
                low->cutoffFrequency = 2500.0f;
                low->lowpassResonanceQ = 1.0f;
            }
            if (!Truck->GetComponent<engine::AudioDistortionFilter>())
                Truck->AddComponent<engine::AudioDistortionFilter>()->distortionLevel = 0.1f;
        }
        const auto fingers = pointer_drag::fingers();
        const engine::Touch* tracked = nullptr;
        // `tracked` will point into `fingers`, so the loop must go by reference; a copy would
        // leave it dangling.
        for (const auto& f : fingers) {
            const auto& t = f.touch;
            if (t.phase == engine::TouchPhase::Began && !CanRot && !f.overUi) {
                CanRot = true;
                CurrentFinger = t.fingerId;
            }
            if (CanRot && t.fingerId == CurrentFinger) {
                if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
                    CanRot = false;
                else
                    tracked = &t;
            }
        }
        if (CanRot && !tracked) CanRot = false;  // the tracked finger is gone
        if (tracked) {
            InputX = tracked->deltaPosition.x;
            RotY = std::clamp(RotY + InputX * 1.7f * dt, -35.0f, 50.0f);
            CurrentTime = 0;
            Back = false;
        } else if (Back) {
            RotY = Mathf::Lerp(RotY, 0.0f, dt);
        } else {
            // Counts only frames without the tracked finger, since holding it resets the time.
            // Once Back is set, the drift goes on until a finger takes over.
            CurrentTime += dt;
            if (CurrentTime >= TimeToBack) {
                Back = true;
                CurrentTime = 0;
            }
        }
    }
    const engine::Vector3 e = camera().localEulerAngles();
    camera().setLocalEulerAngles({e.x, RotY, e.z});
}

}  // namespace game
