// The sounds of one vehicle: the engine (pitch from speed and gear, or from engine speed in neutral;
// volume from the pedal), horn, hand brake, air-brake release, reverse beeper, wind, wheel thumps,
// indicator clicks, impacts, rolling on each surface and tyre skids. It sits on the vehicle's root
// object next to `RodoVehicleController` and joins the vehicle's presentation when created: the
// vehicle's set-up creates the sources as its children, and the first step of every frame drives them.
//
// The vehicle's `_sounds` and `_groundSounds` records name each clip through a scene object carrying an
// AudioSource whose `clip` is the clip's name (a clip library), so one clip object serves every vehicle.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/presentation/VehiclePresentationPart.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class VehicleSounds : public VehiclePresentationPart {
    RV_COMPONENT(VehicleSounds)
  public:
    VehicleSounds();

    // ---- the sources, created by the set-up (null where the clip is missing)
    engine::AudioSource* engineSoundAUD = nullptr;
    engine::AudioSource* flashingSoundAUD = nullptr;
    engine::AudioSource* hornSoundAUD = nullptr;
    engine::AudioSource* beatsSoundAUD = nullptr;
    engine::AudioSource* beatsOnWheelSoundAUD = nullptr;
    engine::AudioSource* skiddingSoundAUD = nullptr;
    engine::AudioSource* windSoundAUD = nullptr;
    engine::AudioSource* airBrakeSoundAUD = nullptr;
    engine::AudioSource* sirenSoundAUD = nullptr;
    engine::AudioSource* handBrakeSoundAUD = nullptr;
    std::vector<engine::AudioSource*> groundSoundsAUD;      // one per surface kind
    std::vector<engine::AudioSource*> groundSoundsAUDSkid;  // one per surface kind
    // ---- per-frame counters, one per surface kind
    std::vector<int> wheelEmitterSoundX;
    std::vector<int> wheelBlockSoundX;
    std::vector<int> wheelEmitterSoundXSkid;
    std::vector<int> wheelBlockSoundXSkid;
    bool forwardTempSKid = false;
    bool forwardHandBrakeSKid = false;
    int airBrakeHisses = 0;  // releases heard since the scene loaded

    // The clip an object in the records names, or empty.
    static std::string clipOf(const engine::GameObject* clipObject);

    engine::AudioSource* GenerateAudioSource(const std::string& name, float minDistance, float volume,
                                             const std::string& audioClip, bool loop, bool playNow,
                                             bool playAwake);
    void SetUpSounds();
    void VehicleSoundsFunction();
    // The engine source's target pitch this frame (updates `speedLerpSound` on the way).
    float EngineTargetPitch(float dt, float dip);
    void EngineSound(float dt);
    void GroundSoundsEmitter();
    void SkiddingSounds(float dt);
    void CheckSKidForward(float wheelRPM, float sens1, float forwardSKid, float sens3);
    bool GroundSoundsEmitterSkid(float slipForVolume, bool skidIsTrue, float dt);
    // The impact of an accepted collision: a random clip of `collisionSounds`, once.
    void PlayImpactSound();

    // ---- the vehicle's seams
    void setUpSounds(RodoVehicleController& v) override;
    void sounds(RodoVehicleController& v) override;
    bool hasEngineSound(const RodoVehicleController& v) const override;
    void setEngineSoundPitch(RodoVehicleController& v, float pitch) override;
    bool turboWhistlePlaying(const RodoVehicleController& v) const override;
    void playTurboWhistle(RodoVehicleController& v) override;

    void onEnable() override;

  private:
    engine::Coroutine TimeHornSound(float seconds);
    std::vector<WheelClass*> wheels() const;
    float wheelHeight(const WheelClass& w) const;
    engine::AudioSource* turbo() const;
    bool hornTimer_ = false;  // a honk's clip length has not passed yet
    std::vector<WheelClass*> thumpWheels_;
    std::vector<float> thumpThreshold_;
    std::vector<float> thumpHeight_;
};

RV_DESCRIBE(VehicleSounds) {
    RV_BASE(engine::Component);
    RV_FIELD(engineSoundAUD);
    RV_FIELD(flashingSoundAUD);
    RV_FIELD(hornSoundAUD);
    RV_FIELD(beatsSoundAUD);
    RV_FIELD(beatsOnWheelSoundAUD);
    RV_FIELD(skiddingSoundAUD);
    RV_FIELD(windSoundAUD);
    RV_FIELD(airBrakeSoundAUD);
    RV_FIELD(sirenSoundAUD);
    RV_FIELD(handBrakeSoundAUD);
    RV_FIELD(wheelEmitterSoundX);
    RV_FIELD(wheelBlockSoundX);
    RV_FIELD(wheelEmitterSoundXSkid);
    RV_FIELD(wheelBlockSoundXSkid);
    RV_FIELD(forwardTempSKid);
    RV_FIELD(forwardHandBrakeSKid);
    RV_FIELD(airBrakeHisses);
    RV_OP(PlayImpactSound);
}

}  // namespace game
