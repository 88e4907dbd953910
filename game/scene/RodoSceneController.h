// The scene controller: one per driving scene. It owns the list of drivable vehicles (each vehicle adds its
// object when it is enabled and removes it when destroyed), decides at scene start whether the player starts
// on foot, driving the starting vehicle, or watching it being driven by its automatic driver, reads the
// player's input once per frame and copies it into the vehicle the player drives, lets the on-foot player
// get in and out at the vehicles' door markers, pauses and reloads the scene, and switches far vehicles off.
//
// The player is "inside" exactly when the current vehicle's control state is `isPlayer`; the on-foot player
// object is then switched off. A set-up error (a duplicate key, a second controller) sets `error` for good
// and the controller then only keeps the on-foot player switched on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Text.h"
#include "game/scene/Controls.h"
#include "game/scene/SensibilityControlsMobile.h"
#include "game/vehicle/VehicleSceneLink.h"

namespace game {

class RodoVehicleController;

class RodoSceneController : public VehicleSceneLink {
    RV_COMPONENT(RodoSceneController)
  public:
    enum class ControlType {
        windows = 0,
        mobileJoystick = 1,
        mobileButton = 2,
        mobileVolant = 3,
        mobileAcelerometer = 4
    };
    enum class StartMode { StartInThePlayer = 0, StartInTheVehicle = 1, AIInControl = 2 };

    std::string _verticalInput = "Vertical";
    std::string _horizontalInput = "Horizontal";
    std::string _mouseXInput = "Mouse X";
    std::string _mouseYInput = "Mouse Y";
    std::string _mouseScrollWheelInput = "Mouse ScrollWheel";
    ControlType selectControls = ControlType::windows;
    Controls controls;
    SensibilityControlsMobile sensitivityOfMobileControls;
    StartMode _StartingMode = StartMode::StartInTheVehicle;
    std::string startingVehicleName = "VehicleName";
    engine::GameObject* player = nullptr;  // the on-foot player; may be absent
    float minDistance = 3.0f;              // m: a door closer than this can be entered
    bool pressKeyUI = true;
    bool disableVehicleByDistance = true;
    float distanceDisable = 500.0f;      // m: vehicles this far away or further are switched off
    float timerOptimizationLoop = 0.0f;  // s, frame time gathered for the distance check

    // Touch widgets and the enter prompt, found below this object at start.
    engine::GameObject* myCanvas = nullptr;
    engine::GameObject* joystickMove = nullptr;
    engine::GameObject* joystickRotate = nullptr;
    engine::GameObject* joystickCamera = nullptr;
    engine::GameObject* buttonLeft = nullptr;
    engine::GameObject* buttonRight = nullptr;
    engine::GameObject* buttonUp = nullptr;
    engine::GameObject* buttonDown = nullptr;
    engine::GameObject* buttonScrollUp = nullptr;
    engine::GameObject* buttonScrollDown = nullptr;
    engine::GameObject* androidInputVolant = nullptr;
    engine::Text* enterOrExitVehicleText = nullptr;

    // This frame's input, copied to the current vehicle.
    float verticalInput = 0.0f;
    float horizontalInput = 0.0f;
    float mouseXInput = 0.0f;
    float mouseYInput = 0.0f;
    float mouseScrollWheelInput = 0.0f;
    bool verticalInputIsAnalog = false;  // the keyboard scheme's throttle axis is read from a stick

    bool blockedInteraction = false;      // enter/exit locked for 0.7 s after each enter or exit
    bool enterAndExitBoolMobile = false;  // a touch enter/exit request waiting for the next frame step
    bool enterAndExitTextBool = false;    // a prompt check is running
    std::string sceneName;
    RodoVehicleController* controllerTemp = nullptr;
    float RodobuttonHorizontal = 0.0f;
    float RodobuttonVertical = 0.0f;
    int currentVehicle = 0;
    RodoVehicleController* vehicleCode = nullptr;
    bool pause = false;
    bool error = false;
    bool interactBool = false;

    // On-screen joystick and steering wheel state.
    engine::Vector2 vectorDirJoystick;
    engine::Rect rectT;
    engine::Vector2 centerPoint;
    float maxAngle = 200.0f;     // degrees
    float rotateSpeed = 200.0f;  // degrees per second
    float wheelAngle = 0.0f;
    float wheelPrevAngle = 0.0f;
    bool wheelBeingHeld = false;

    std::vector<engine::GameObject*> vehicles;  // every registered vehicle, in registration order
    int lastCountOfList = 0;

    // Registration by the vehicles (see VehicleSceneLink).
    void registerVehicle(RodoVehicleController& vehicle) override;
    void unregisterVehicle(RodoVehicleController& vehicle) override;
    RodoVehicleController* currentVehicleController() const override { return vehicleAt(currentVehicle); }
    bool keyboardSchemeActive() const override { return selectControls == ControlType::windows; }

    // Hooks.
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Operations of the Parts.
    void CheckEqualKeyCodes();
    void InitializeUI();
    void SetUpFirstVehicleOnRunTime();
    bool CheckObstacles(engine::GameObject* door) const;
    void SetCurrentVehicleInputs();
    void EnableOrDisableButtons(bool insideInCar);
    // Touch set-up: the command buttons' click handlers, and the steering wheel's handlers and centre.
    void SetVoidsOnMobileButtons();
    void InitEventsSystem();
    void UpdateRect();

    // The touch command buttons (each checks `error` and its `enable_..._Button_Mobile` first).
    void Mobile_ManualOrAutoGearsButton();
    void Mobile_IncreasedGearButton();
    void Mobile_DecreasedGearButton();
    void Mobile_FlashesRightAlertButton();
    void Mobile_FlashesLeftAlertButton();
    void Mobile_MainLightsButton();
    void Mobile_ExtraLightsButton();
    void Mobile_HeadLightsButton();
    void Mobile_WarningLightsButton();
    void Mobile_ReloadSceneButton();
    void Mobile_PauseButton();
    void Mobile_StartTheVehicleButton();
    void Mobile_EnterAndExitButton();
    void Mobile_HornButton();
    void Mobile_HandBrakeButton();
    void Mobile_SwitchingCamerasInputButton();
    void Mobile_ChangeSuspensionHeightInputButton();
    engine::Coroutine WaitToInteract();
    engine::Coroutine WaitToCheckDistance(bool isInsideTheCar);

    // The vehicle component of list entry `index`, or null.
    RodoVehicleController* vehicleAt(int index) const;
    // Whether the player drives the current vehicle.
    bool inside() const;
    // The prompt text shown near a door.
    std::string enterPromptText() const;

  private:
    // The current vehicle when the player drives it, else null.
    RodoVehicleController* drivenVehicle() const;
    void readInput(float dt);
    void readTouchCommon(float dt, float steeringRate);
    void readScrollButtons(float dt);
    void enterOrExit(bool isInside);
    void enterVehicle(int index);
    void exitVehicle(RodoVehicleController& vehicle);
    void switchVehiclesByDistance(bool isInside);
    void showPrompt(bool show);
    static float widgetValue(engine::GameObject* widget, const char* typeName, const char* field);
    static float smallestDoorDistance(const RodoVehicleController& v, const engine::Vector3& from);
};

RV_DESCRIBE_ENUM(RodoSceneController::ControlType) {
    RV_VALUE(windows);
    RV_VALUE(mobileJoystick);
    RV_VALUE(mobileButton);
    RV_VALUE(mobileVolant);
    RV_VALUE(mobileAcelerometer);
}
RV_DESCRIBE_ENUM(RodoSceneController::StartMode) {
    RV_VALUE(StartInThePlayer);
    RV_VALUE(StartInTheVehicle);
    RV_VALUE(AIInControl);
}
// Defined with the component, where the vehicle type is complete (the vehicle refers back to this type).
void rvDescribe(engine::RecordBuilder<RodoSceneController>& b, RodoSceneController*);

}  // namespace game

RV_EXTERN_TYPE(game::RodoSceneController)
