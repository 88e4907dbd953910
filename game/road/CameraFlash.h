// The speed camera's flash and alarm: the camera shows its fine group for the notice's time, and this
// component, on the lamp inside it, fires the lamp in a few short bright bursts and sounds the alarm once
// each time the group is switched on, so a fined driver sees the flash in the mirror and hears it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/render/Light.h"

namespace game {

class CameraFlash : public engine::Component {
    RV_COMPONENT(CameraFlash)
  public:
    engine::Light* lamp = nullptr;
    engine::AudioSource* siren = nullptr;  // optional
    float intensity = 8.0f;                // the lamp at a burst
    int flashes = 2;
    float burstSeconds = 0.08f;
    float gapSeconds = 0.15f;

    void onStart() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Coroutine flash();
    void lampOn(bool on);
};
RV_DESCRIBE(CameraFlash) {
    RV_BASE(engine::Component);
    RV_FIELD(lamp);
    RV_FIELD(siren);
    RV_FIELD(intensity);
    RV_FIELD(flashes);
    RV_FIELD(burstSeconds);
    RV_FIELD(gapSeconds);
}

}  // namespace game
