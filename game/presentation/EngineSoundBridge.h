// What the two layered-engine-sound bridges share: on the object of an EngineSoundSynth inside a
// vehicle, they silence the vehicle's own engine source (whose pitch and volume keep following the
// engine law) and feed the synthesiser from it every frame: speed, a shift window after each gear
// change, rpm from the silent source's pitch, the pedal and reversing. The desktop and touch variants
// differ only in how the pedal value is fed.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSoundSynth.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class EngineSoundBridge : public engine::Component {
    RV_COMPONENT(EngineSoundBridge)
  public:
    RodoVehicleController* msv = nullptr;
    engine::EngineSoundSynth* res = nullptr;
    std::string noneClip = "silence";  // the silent clip the stock engine source plays instead
    engine::GameObject* car = nullptr;
    engine::GameObject* stockSound = nullptr;
    engine::AudioSource* stockAudio = nullptr;
    bool doOnce = true;
    bool doOnce2 = true;
    int currentGear = 0;          // the gear last acknowledged
    float waitAtShifting = 0.2f;  // s

    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

  protected:
    // The desktop bridge also drives the pedal value; the touch one leaves it to the synthesiser.
    virtual bool feedsPedalValue() const { return false; }

  private:
    void prepare();
    engine::Coroutine shiftWindow();
    bool shiftPending_ = false;
};

RV_DESCRIBE(EngineSoundBridge) {
    RV_BASE(engine::Component);
    RV_FIELD(msv);
    RV_FIELD(res);
    RV_FIELD(noneClip);
    RV_FIELD(car);
    RV_FIELD(stockSound);
    RV_FIELD(stockAudio);
    RV_FIELD(doOnce);
    RV_FIELD(doOnce2);
    RV_FIELD(currentGear);
    RV_FIELD(waitAtShifting);
}

}  // namespace game
