/*
 * Moves the on-foot body from sampled input. onFrame copies the axes or joystick values into the
 * input fields, onPhysicsStep spends them on velocity and yaw, and onAfterFrame tilts the camera.
 * Ground contact flows the other way: onCollisionStay sets isGrounded, and the next physics step
 * reads it and clears it. The scene controller's scheme decides where the input comes from and
 * whether the joysticks are visible.
 */
#include "game/scene/RodoRigidbodyController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Vector3;

namespace {
constexpr float kEyeHeight = 1.55f;      // m above the feet
constexpr float kBodyMass = 15.0f;       // kg
constexpr float kCapsuleHeight = 1.6f;   // m
constexpr float kCapsuleRadius = 0.35f;  // m
constexpr float kGravity = 10.0f;        // m/s²
constexpr float kStickToGround = 0.1f;   // N, a light push up that keeps the contact from chattering
constexpr float kLookRate = 50.0f;       // scales look input per second of frame time
}  // namespace

// The pointer is kept from onCreate or onEnable, so it can still be non-null after the controller
// was destroyed; both tests are needed before it is read.
bool RodoRigidbodyController::liveController() const {
    return sceneControllerRodo && !sceneControllerRodo->isDestroyed();
}

// Without a live controller this is false, so the walker falls back to keyboard and mouse.
bool RodoRigidbodyController::touchScheme() const {
    return foundTheSceneController && liveController() &&
           sceneControllerRodo->selectControls != RodoSceneController::ControlType::windows;
}

void RodoRigidbodyController::onCreate() {
    gameObject()->tag = "Player";

    engine::Camera* camera = nullptr;
    // A camera on the walker's own object is passed over: onAfterFrame writes pitch to the
    // camera's transform, which there would tilt the whole body.
    for (engine::Camera* c : GetComponentsInChildren<engine::Camera>(true))
        if (c->gameObject() != gameObject()) {
            camera = c;
            break;
        }
    if (camera) {
        cameraFPS = camera->gameObject();
        cameraFPS->transform().setLocalPosition(Vector3(0, kEyeHeight, 0));
        cameraFPS->transform().setLocalRotation(engine::Quaternion::identity());
        cameraFPS->tag = "MainCamera";
    } else {
        runtime().log().warning("RodoRigidbodyController on \"" + gameObject()->name +
                                "\" has no camera among its children; the player cannot look up or down.");
    }

    rodo_Rigidbody = GetComponent<engine::Rigidbody>();
    if (!rodo_Rigidbody) rodo_Rigidbody = gameObject()->AddComponent<engine::Rigidbody>();
    // Contacts must not topple the capsule; turning is done only by onPhysicsStep, through the
    // transform.
    rodo_Rigidbody->constraints = static_cast<int>(engine::RigidbodyConstraints::FreezeRotation);
    rodo_Rigidbody->useGravity = false;
    rodo_Rigidbody->mass = kBodyMass;
    rodo_Rigidbody->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
    rodo_Rigidbody->interpolation = engine::RigidbodyInterpolation::Extrapolate;

    auto* capsule = GetComponent<engine::CapsuleCollider>();
    if (!capsule) capsule = gameObject()->AddComponent<engine::CapsuleCollider>();
    capsule->height = kCapsuleHeight;
    capsule->radius = kCapsuleRadius;
    capsule->direction = 1;
    // Lifts the capsule by half its height, 1.6 / 2 = 0.8 m, so it spans 0 to 1.6 m above the
    // object's origin and the origin stays at the feet.
    capsule->center = Vector3(0, kCapsuleHeight / 2, 0);

    auto stick = [this](const char* path) -> Joystick* {
        engine::Transform* t = transform().Find(path);
        return t ? t->gameObject()->GetComponent<Joystick>() : nullptr;
    };
    joystickMoveFPS = stick("Camera/Canvas/JoystickMFPS");
    joystickRotateFPS = stick("Camera/Canvas/JoystickRFPS");

    sceneControllerRodo = runtime().FindObjectOfType<RodoSceneController>();
    foundTheSceneController = sceneControllerRodo != nullptr;
}

void RodoRigidbodyController::onEnable() {
    sceneControllerRodo = runtime().FindObjectOfType<RodoSceneController>();
    if (sceneControllerRodo) {
        foundTheSceneController = true;
        if (!sceneControllerRodo->player) sceneControllerRodo->player = gameObject();
        RodoVehicleController* v = sceneControllerRodo->currentVehicleController();
        // If the player is already driving when this object is switched on, the walker switches
        // itself off again and leaves before touching the joysticks.
        if (v && v->_vehicleState == RodoVehicleController::ControlState::isPlayer) {
            gameObject()->SetActive(false);
            return;
        }
    } else {
        foundTheSceneController = false;
    }
    EnableControls();
}

void RodoRigidbodyController::EnableControls() {
    if (!foundTheSceneController || !liveController()) return;
    const bool show = touchScheme();
    for (Joystick* j : {joystickMoveFPS, joystickRotateFPS})
        if (j && runtime().isAlive(j->gameObject()) && j->gameObject()->activeSelf() != show)
            j->gameObject()->SetActive(show);
}

bool RodoRigidbodyController::joysticksShown() const {
    for (Joystick* j : {joystickMoveFPS, joystickRotateFPS})
        if (j && runtime().isAlive(j->gameObject()) && j->gameObject()->activeSelf()) return true;
    return false;
}

void RodoRigidbodyController::onFrame() {
    if (touchScheme()) {
        // The scheme can change while the walker is active, so each frame compares the joysticks
        // with it and calls EnableControls only on a mismatch.
        bool missing = false;
        for (Joystick* j : {joystickMoveFPS, joystickRotateFPS})
            if (j && runtime().isAlive(j->gameObject()) && !j->gameObject()->activeSelf()) missing = true;
        if (missing) EnableControls();
        if (joystickMoveFPS) {
            moveInputRodoForward = joystickMoveFPS->joystickVertical;
            moveInputRodoSide = joystickMoveFPS->joystickHorizontal;
        }
        if (joystickRotateFPS) {
            rotateInputRodox = joystickRotateFPS->joystickHorizontal;
            rotateInputRodoy = joystickRotateFPS->joystickVertical;
        }
    } else {
        if (joysticksShown()) EnableControls();
        moveInputRodoForward = Input::GetAxis("Vertical");
        moveInputRodoSide = Input::GetAxis("Horizontal");
        rotateInputRodox = Input::GetAxis("Mouse X");
        rotateInputRodoy = Input::GetAxis("Mouse Y");
    }
    // Relies on jumpTakenThisFrame_ from a physics step earlier in the frame. If a step used the
    // press, nothing is queued; if none ran, the press waits in jumpPending_. The flag is cleared
    // only after this test, or the same press would jump twice.
    if (Input::GetKeyDown(KeyCode::Space) && !jumpTakenThisFrame_) jumpPending_ = true;
    jumpTakenThisFrame_ = false;
}

void RodoRigidbodyController::onPhysicsStep() {
    engine::Rigidbody* body = rodo_Rigidbody;
    if (!body || body->isDestroyed()) return;

    bool jump = jumpPending_;
    if (!jumpTakenThisFrame_ && Input::GetKeyDown(KeyCode::Space)) {
        jump = true;
        jumpTakenThisFrame_ = true;
    }
    // Cleared whether or not the body is grounded, so a press made in the air is dropped instead
    // of firing on landing.
    jumpPending_ = false;

    if (isGrounded) {
        const float speed = Input::GetKey(KeyCode::LeftShift) ? runSpeed : walkSpeed;
        const Vector3 desired =
            transform().rotation() * Vector3(moveInputRodoSide, 0, moveInputRodoForward) * speed;
        const Vector3 before = body->velocity();
        const Vector3 delta = desired - before;
        // The jump replaces the vertical speed only; the walking change below still applies on top.
        if (jump) body->setVelocity(Vector3(before.x, jumpForce, before.z));
        // VelocityChange ignores mass, and the clamp limits the change per axis and step. Walking
        // at 3 m/s, a reversal from -3 to 3 needs 6 but gets 3, so the body stops in one step and
        // reaches full speed in the next.
        body->AddForce(Vector3(std::clamp(delta.x, -speed, speed), 0, std::clamp(delta.z, -speed, speed)),
                       engine::ForceMode::VelocityChange);
        body->AddForce(Vector3(0, kStickToGround, 0), engine::ForceMode::Force);
    }

    // Yaw advances once per physics step without time scaling: input 0.5 at sensitivity 5 turns
    // 2.5 degrees. Writing zero for x and z keeps the body upright.
    const Vector3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles(Vector3(0, e.y + rotateInputRodox * sensMouseX, 0));

    body->AddForce(Vector3(0, -kGravity * body->mass, 0), engine::ForceMode::Force);
    // Cleared last, after the movement has used it; a contact that still exists sets it again
    // through onCollisionStay before the next step.
    isGrounded = false;
}

void RodoRigidbodyController::onAfterFrame() {
    // Unlike yaw, pitch is scaled by frame time: input 1 at sensitivity 5 over 0.02 s adds 1 * 5 *
    // 0.02 * 50 = 5 degrees. Clamping the stored value keeps surplus input from building up beyond
    // the limit.
    yRot = std::clamp(yRot + rotateInputRodoy * sensMouseY * engine::Time::deltaTime() * kLookRate, -maxAngle,
                      maxAngle);
    if (cameraFPS && runtime().isAlive(cameraFPS))
        cameraFPS->transform().setLocalEulerAngles(Vector3(-yRot, 0, 0));
}

void RodoRigidbodyController::onCollisionStay(const engine::Collision&) {
    isGrounded = true;
}

}  // namespace game
