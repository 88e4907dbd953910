// The screen gauge panel: speed, engine speed and fuel needles, speed in km/h and mph, engine speed, gear,
// damage and the automatic-gearbox mark, and the hand-brake and engine warning icons. The vehicle writes
// plain values into it every frame; the panel clamps them, lays itself out at the bottom of the screen,
// refreshes its texts ten times a second and turns its needles every frame. Its children are found by
// fixed paths below it when it is created; a panel that lacks one says which and switches itself off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class RodoVSGauges : public engine::Component {
    RV_COMPONENT(RodoVSGauges)
  public:
    // ---- written by the vehicle
    int vehicleKmh = 0;
    float vehiclePercentkmh = 0;
    float vehiclePercentrpm = 0;
    int vehicleCurrentRpm = 0;
    int vehicleCurrentGear = 0;
    float vehiclePercentDamage = 0;  // 0 intact, 1 wrecked
    float vehiclePercentFuel = 0;    // emptiness: 0 full, 1 empty
    bool handBrakeTrue = false;
    bool enabledGauge = false;
    float uiScaler = 1.0f;
    float uiOffset = 0.0f;  // fraction of the screen width from the centre
    bool enableDamageText = false;
    bool autoGears = false;

    // ---- the panel's own
    float timer = 0;
    engine::GameObject* background = nullptr;
    engine::RectTransform* backgroundRect = nullptr;
    engine::Transform* speedPointer = nullptr;
    engine::Transform* rpmPointer = nullptr;
    engine::Transform* fuelPointer = nullptr;
    engine::Text* kmhText = nullptr;
    engine::Text* mphText = nullptr;
    engine::Text* rpmText = nullptr;
    engine::Text* gearText = nullptr;
    engine::Text* damageText = nullptr;
    engine::Text* autoGearsText = nullptr;
    engine::Image* handBrakeUI = nullptr;
    engine::Image* engineUI = nullptr;
    engine::Vector3 startEulerAnglesSpeedPointer;
    engine::Vector3 startEulerAnglesRpmPointer;
    engine::Vector3 startEulerAnglesFuelPointer;

    // The gear as the panel and the dashboard show it: "R" in reverse; "D" and the number with the automatic
    // gearbox, the number (or "N") with the manual one.
    static std::string gearLabel(int gear, bool automatic = true);
    // Refreshes the texts now (the frame does it every 0.1 s).
    void RefreshTexts();

    void onCreate() override;
    void onFrame() override;

  private:
    bool findChildren();
};

RV_DESCRIBE(RodoVSGauges) {
    RV_BASE(engine::Component);
    RV_FIELD(vehicleKmh);
    RV_FIELD(vehiclePercentkmh);
    RV_FIELD(vehiclePercentrpm);
    RV_FIELD(vehicleCurrentRpm);
    RV_FIELD(vehicleCurrentGear);
    RV_FIELD(vehiclePercentDamage);
    RV_FIELD(vehiclePercentFuel);
    RV_FIELD(handBrakeTrue);
    RV_FIELD(enabledGauge);
    RV_FIELD(uiScaler);
    RV_FIELD(uiOffset);
    RV_FIELD(enableDamageText);
    RV_FIELD(autoGears);
    RV_FIELD(timer);
    RV_FIELD(startEulerAnglesSpeedPointer);
    RV_FIELD(startEulerAnglesRpmPointer);
    RV_FIELD(startEulerAnglesFuelPointer);
    RV_OP(RefreshTexts);
}

}  // namespace game
