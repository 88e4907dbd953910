// The driver's hands on the steering wheel. From the wheel's live rotation A (degrees, positive to the
// right) it places two hand targets on the wheel: each hand follows the wheel up to a limit, then slides
// over to further grip points laid out around the rim, opening ("rightOpen", "leftOpen" on the driver's
// Animator) while it changes grip. In the Animator's IK pass it hands the targets and the elbow hints to
// the arms. It sits on the driver model, inside a vehicle.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class RodoVehicleController;

class System_Mao : public engine::Component, public engine::AnimatorIKHandler {
    RV_COMPONENT(System_Mao)
  public:
    engine::Animator* anim = nullptr;
    float ikWeightLeft1 = 1.0f;
    float ikWeightRight1 = 1.0f;
    engine::GameObject* leftIkTarget = nullptr;
    engine::GameObject* leftIkTarget2 = nullptr;
    engine::GameObject* leftIkTarget3 = nullptr;
    engine::GameObject* leftIkTarget4 = nullptr;
    engine::GameObject* leftIkTarget5 = nullptr;
    engine::GameObject* rightIkTarget = nullptr;
    engine::GameObject* rightIkTarget2 = nullptr;
    engine::GameObject* rightIkTarget3 = nullptr;
    engine::GameObject* rightIkTarget4 = nullptr;
    engine::GameObject* rightIkTarget5 = nullptr;
    engine::GameObject* hintLeft = nullptr;
    engine::GameObject* hintRight = nullptr;
    float steerangle = 0;
    float rightHandAngle = 0;
    float leftHandAngle = 0;
    engine::Quaternion rightHandDefaulRot;
    engine::Vector3 rightHandDefaultPos;
    engine::Quaternion leftHandDefaulRot;
    engine::Vector3 leftHandDefaultPos;
    engine::Quaternion rightHandDefaulRot3;
    engine::Vector3 rightHandDefaultPos3;
    engine::Quaternion leftHandDefaulRot3;
    engine::Vector3 leftHandDefaultPos3;
    engine::Quaternion rightHandDefaulRot5;
    engine::Vector3 rightHandDefaultPos5;
    engine::Quaternion leftHandDefaulRot5;
    engine::Vector3 leftHandDefaultPos5;

    // The live rotation of the vehicle's visible steering wheel from its rest angle, in degrees.
    float wheelAngle() const;
    // Places the hand targets for a steering-wheel angle of `angle` degrees.
    void UpdateHands(float angle);

    void onCreate() override;
    void onFrame() override;
    void OnAnimatorIK(engine::Animator& animator) override;

  private:
    void setOpen(const char* parameter, bool open);
    RodoVehicleController* vehicle_ = nullptr;
    bool ready_ = false;
};

RV_DESCRIBE(System_Mao) {
    RV_BASE(engine::Component);
    RV_FIELD(anim);
    RV_FIELD(ikWeightLeft1);
    RV_FIELD(ikWeightRight1);
    RV_FIELD(leftIkTarget);
    RV_FIELD(leftIkTarget2);
    RV_FIELD(leftIkTarget3);
    RV_FIELD(leftIkTarget4);
    RV_FIELD(leftIkTarget5);
    RV_FIELD(rightIkTarget);
    RV_FIELD(rightIkTarget2);
    RV_FIELD(rightIkTarget3);
    RV_FIELD(rightIkTarget4);
    RV_FIELD(rightIkTarget5);
    RV_FIELD(hintLeft);
    RV_FIELD(hintRight);
    RV_FIELD(steerangle);
    RV_FIELD(rightHandAngle);
    RV_FIELD(leftHandAngle);
    RV_FIELD(rightHandDefaulRot);
    RV_FIELD(rightHandDefaultPos);
    RV_FIELD(leftHandDefaulRot);
    RV_FIELD(leftHandDefaultPos);
    RV_FIELD(rightHandDefaulRot3);
    RV_FIELD(rightHandDefaultPos3);
    RV_FIELD(leftHandDefaulRot3);
    RV_FIELD(leftHandDefaultPos3);
    RV_FIELD(rightHandDefaulRot5);
    RV_FIELD(rightHandDefaultPos5);
    RV_FIELD(leftHandDefaulRot5);
    RV_FIELD(leftHandDefaultPos5);
    RV_OP(UpdateHands);
}

}  // namespace game
