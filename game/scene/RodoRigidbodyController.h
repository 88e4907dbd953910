// The on-foot player: a first-person walker on a capsule body that walks, runs (Left Shift), jumps (Space)
// and looks around, with the keyboard and mouse or, in the touch schemes, with its own move and look
// joysticks. The scene controller switches it off when the player gets into a vehicle and on again, at a
// free door, when the player gets out; it makes itself the controller's `player` if none is set.
//
// The body carries no engine gravity: the walker applies its own 10 m/s² so that it stays in charge of how
// it falls. Movement and jumping work only while the body touches something; in the air only gravity acts.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "game/scene/Joystick.h"
#include "game/scene/RodoSceneController.h"

namespace game {

class RodoRigidbodyController : public engine::Component {
    RV_COMPONENT(RodoRigidbodyController)
  public:
    float walkSpeed = 3.0f;   // m/s
    float runSpeed = 6.0f;    // m/s, while Left Shift is held
    float jumpForce = 5.0f;   // m/s upwards
    float sensMouseX = 5.0f;  // degrees of turn per unit of look input per physics step
    float sensMouseY = 5.0f;
    float maxAngle = 50.0f;  // degrees of camera pitch up or down
    RodoSceneController* sceneControllerRodo = nullptr;
    Joystick* joystickMoveFPS = nullptr;
    Joystick* joystickRotateFPS = nullptr;
    engine::GameObject* cameraFPS = nullptr;
    engine::Rigidbody* rodo_Rigidbody = nullptr;
    bool isGrounded = false;  // a contact was reported since the last physics step
    float yRot = 0.0f;        // camera pitch, degrees
    float moveInputRodoForward = 0.0f;
    float moveInputRodoSide = 0.0f;
    float rotateInputRodox = 0.0f;
    float rotateInputRodoy = 0.0f;
    bool foundTheSceneController = false;

    void onCreate() override;
    void onEnable() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onAfterFrame() override;
    void onCollisionStay(const engine::Collision& c) override;

    // Shows the two joysticks in the touch schemes and hides them with the keyboard.
    void EnableControls();

  private:
    bool touchScheme() const;
    bool liveController() const;
    bool joysticksShown() const;

    // A Space press is seen by the first physics step of its frame; a frame without a step hands it on to
    // the next step, so a press is neither lost nor used twice.
    bool jumpPending_ = false;
    bool jumpTakenThisFrame_ = false;
};
RV_DESCRIBE(RodoRigidbodyController) {
    RV_BASE(engine::Component);
    RV_FIELD(walkSpeed);
    RV_FIELD(runSpeed);
    RV_FIELD(jumpForce);
    RV_FIELD(sensMouseX);
    RV_FIELD(sensMouseY);
    RV_FIELD(maxAngle);
    RV_FIELD(sceneControllerRodo);
    RV_FIELD(joystickMoveFPS);
    RV_FIELD(joystickRotateFPS);
    RV_FIELD(cameraFPS);
    RV_FIELD(rodo_Rigidbody);
    RV_FIELD(isGrounded);
    RV_FIELD(yRot);
    RV_FIELD(moveInputRodoForward);
    RV_FIELD(moveInputRodoSide);
    RV_FIELD(rotateInputRodox);
    RV_FIELD(rotateInputRodoy);
    RV_FIELD(foundTheSceneController);
    RV_OP(EnableControls);
}

}  // namespace game
