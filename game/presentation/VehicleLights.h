// The lights of one vehicle: main lights (low and high beam), the second headlight group, brake and
// tail lights, reverse lights, turn signals and hazards, and the extra lights (steady or a beacon).
// It sits on the vehicle's root object next to `RodoVehicleController`, whose `_lights` record and light
// flags it reads, and joins the vehicle's presentation when created: the vehicle switches everything off
// at start, prepares the light sources, and once per frame has the flags turned into intensities, ranges
// and the lit or unlit lamp models. An automatic driver's light commands are here too (the commands
// themselves are game/vehicle/VehicleCommands.h).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"
#include "game/presentation/RecordLookups.h"
#include "game/presentation/VehiclePresentationPart.h"
#include "game/vehicle/RodoVehicleController.h"

namespace engine {
class Light;
}

namespace game {

class VehicleLights : public VehiclePresentationPart {
    RV_COMPONENT(VehicleLights)
  public:
    VehicleLights();

    // ---- the vehicle commands for an automatic driver, only while it is allowed and in control
    void AIMainLights();
    void AIHeadLights();
    void AIFlashesRightAlert();
    void AIFlashesLeftAlert();
    void AIWarningLight();
    void AIExtraLights();
    void AIHornInput();
    void AISuspensionHeight();

    void DisableAllLightsOnStart();
    void SetLightValuesStart();
    static void SetLightsValues(engine::Light* light, engine::LightType type, bool startLightOn,
                                const engine::Color& lightColor, float intensity, bool shadows, int RendType);
    void LightsManager();

    // Rises from 0 to `peak` and back, at `speed` units per second (the blink and beacon pulse).
    static float TriangleWave(float t, float speed, float peak);

    // ---- the vehicle's seams
    void disableAllLights(RodoVehicleController& v) override;
    void setUpLights(RodoVehicleController& v) override;
    void lights(RodoVehicleController& v) override;

  private:
    bool aiInControl() const;

    RecordLookups<engine::Light> lookups_;  // the frame's light and lamp objects
};

RV_DESCRIBE(VehicleLights) {
    RV_BASE(engine::Component);
    RV_OP(AIMainLights);
    RV_OP(AIHeadLights);
    RV_OP(AIFlashesRightAlert);
    RV_OP(AIFlashesLeftAlert);
    RV_OP(AIWarningLight);
    RV_OP(AIExtraLights);
    RV_OP(AIHornInput);
    RV_OP(AISuspensionHeight);
}

}  // namespace game
