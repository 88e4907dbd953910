// A double flash in the clouds: every `maxTime` seconds the light blinks twice, `minTime` on, `minTime`
// off, at `maxIntensity`. The loop starts over whenever the component is enabled (the rain object it
// sits on is switched off between showers).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/render/Light.h"

namespace game {

class RainLights : public engine::Component {
    RV_COMPONENT(RainLights)
  public:
    float minTime = 0.08f;  // s
    float maxTime = 12;     // s
    engine::Light* rLight = nullptr;
    float maxIntensity = 1;

    void onEnable() override;
    void onDisable() override;

  private:
    engine::Coroutine Loop();
};

RV_DESCRIBE(RainLights) {
    RV_BASE(engine::Component);
    RV_FIELD(minTime);
    RV_FIELD(maxTime);
    RV_FIELD(rLight);
    RV_FIELD(maxIntensity);
}

}  // namespace game
