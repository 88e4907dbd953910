// Vehicle sounds: the engine pitch law across the gears, neutral and below a gear's minimum; one-shot
// sounds that play once per event and repeat only once they have ended (air brake, horn, reverse
// beeper, hand brake); wind and wheel thumps; and the bridge that feeds a layered engine sound.
#include <gtest/gtest.h>

#include "effects_Fixture.h"
#include "engine/audio/EngineSoundSynth.h"
#include "game/presentation/RodoV_RES.h"

namespace {

using effects_test::EffectsFixture;
using game::RodoVehicleController;
using game::VehicleSounds;

class SoundsTest : public ::testing::Test, public EffectsFixture {
  protected:
    RodoVehicleController* car = nullptr;
    void SetUp() override {
        ground();
        car = effectsVehicle([&](RodoVehicleController& v) {
            game::VehicleSoundsClass& S = v._sounds;
            S.engineSound = clip("t_engine");
            S.hornSound = clip("t_horn");
            S.reverseSirenSound = clip("t_beep");
            S.airBrakeSound = clip("t_air");
            S.windSound = clip("t_wind");
            S.wheelImpactSound = clip("t_thump");
            S.blinkingSound = clip("t_click");
            S.handBrakeSound = clip("t_hand");
            S.collisionSounds = {clip("t_hit")};
            v._groundSounds.standardSkidSound = clip("t_skid");
            v._vehicleTorque.numberOfGears = 10;
        });
        rt.frame(kDt);
    }
    VehicleSounds& s() { return sounds(*car); }
};

TEST_F(SoundsTest, SetUpMakesOnePositionalChildSourcePerClip) {
    for (const char* name : {"Sound of engine", "Sound of horn", "Sound of siren", "Sound of air brake",
                             "Sound of wind", "Sound of wheel beats", "Blinking Sound", "Sound of skid",
                             "Sound of beats", "Sound of hand brake"}) {
        engine::Transform* t = car->transform().Find(name);
        ASSERT_NE(t, nullptr) << name;
        auto* src = t->gameObject()->GetComponent<engine::AudioSource>();
        EXPECT_FLOAT_EQ(src->spatialBlend, 1) << name;
        EXPECT_FLOAT_EQ(src->minDistance, 10) << name;
        EXPECT_FLOAT_EQ(src->dopplerLevel, 0) << name;
    }
    EXPECT_TRUE(s().engineSoundAUD->isPlaying());
    EXPECT_FALSE(s().flashingSoundAUD->isPlaying());
    EXPECT_EQ(car->engineSoundAUD, s().engineSoundAUD->gameObject());
    EXPECT_TRUE(car->presentation().hasEngineSound(*car));
}

TEST_F(SoundsTest, EnginePitchTargetFallsThroughTheGears) {
    const game::TorqueAdjustmentClass& T = car->_vehicleTorque;
    const auto top = [&](int g) {
        return T.speedOfGear * static_cast<float>(T.maxVelocityGears[static_cast<size_t>(g - 1)]);
    };
    struct Case {
        int gear;
        float kmh;
        float target;
    };
    const Case cases[] = {
        {1, top(1), 3.5f},          // 1.05 − 0.03 → 1 (clamped) × 3.5
        {5, top(5), 0.9f * 3.5f},   // 1.05 − 0.15
        {10, top(10), 2.625f},      // 0.75 × 3.5: top gear tops out lowest
        {10, top(10) * 2, 2.625f},  // clamped to the gear's top
        {0, top(1) / 2, 1.75f},     // neutral uses first gear's range
    };
    for (const Case& c : cases) {
        car->currentGear = c.gear;
        car->KMh = c.kmh;
        EXPECT_NEAR(s().EngineTargetPitch(kDt, 1), c.target, 1e-4f) << c.gear << " @ " << c.kmh;
    }
    // Below a gear's minimum speed the target drops to 0.85 and the pitch follows slowly.
    car->currentGear = 5;
    car->KMh = 10;
    EXPECT_FLOAT_EQ(s().EngineTargetPitch(kDt, 1), 0.85f);
    EXPECT_FLOAT_EQ(car->speedLerpSound, 1);
    car->KMh = top(5);
    s().EngineTargetPitch(0.1f, 1);
    EXPECT_GT(car->speedLerpSound, 1);
    EXPECT_LT(car->speedLerpSound, 5);
}

TEST_F(SoundsTest, NeutralOrHandBrakeFollowsTheEngineRpmPitch) {
    car->theEngineIsRunning = true;
    car->currentGear = 0;
    car->pitchAUDforRPM = 2.0f;
    car->KMh = 0;
    engine::AudioSource& engine = *s().engineSoundAUD;
    engine.pitch = 1;
    s().EngineSound(0.1f);
    EXPECT_NEAR(engine.pitch, 1 + (2 - 1) * 0.5f, 1e-5f);  // lerp with factor dt · 5
    car->pitchAUDforRPM = 0.2f;                            // never below the idle pitch
    for (int i = 0; i < 40; ++i) s().EngineSound(0.1f);
    EXPECT_NEAR(engine.pitch, 0.85f, 1e-3f);
    EXPECT_NEAR(engine.volume, 0.35f, 1e-3f);  // running, no pedal
}

TEST_F(SoundsTest, AirBrakeHissesOnceAfterAHardBrakeIsReleased) {
    car->EnterInVehicle(true);
    car->automaticGears = true;
    car->currentGear = 1;
    const auto feed = [&](std::initializer_list<float> inputs) {
        for (float in : inputs) {
            car->verticalInput = in;
            s().VehicleSoundsFunction();
        }
    };
    feed({-0.3f, -0.5f, -0.3f, 0});  // light braking: never above 0.8 of demand
    EXPECT_EQ(s().airBrakeHisses, 0);
    feed({-0.6f, -0.2f});  // 1.5 × 0.6 = 0.9 of demand, then released below 0.4
    EXPECT_EQ(s().airBrakeHisses, 1);
    EXPECT_TRUE(s().airBrakeSoundAUD->isPlaying());
    feed({-0.6f, -0.2f});  // again while the first hiss still plays: no second one
    EXPECT_EQ(s().airBrakeHisses, 1);
}

TEST_F(SoundsTest, HornHonksOncePerPressAndReverseBeeperRepeats) {
    car->EnterInVehicle(true);
    car->automaticGears = false;
    car->hornIsOn = true;
    rt.frame(kDt);
    EXPECT_TRUE(s().hornSoundAUD->isPlaying());
    EXPECT_EQ(s().hornSoundAUD->voices().size(), 1u);
    frames(0.3f);
    EXPECT_EQ(s().hornSoundAUD->voices().size(), 1u);  // still the one honk
    frames(0.4f);
    EXPECT_FALSE(car->hornIsOn);  // cleared after one clip length
    EXPECT_FALSE(s().hornSoundAUD->isPlaying());

    car->currentGear = -1;
    rt.frame(kDt);
    EXPECT_TRUE(s().sirenSoundAUD->isPlaying());
    frames(0.5f);  // longer than the 0.3 s beep: it has started again
    EXPECT_TRUE(s().sirenSoundAUD->isPlaying());
    car->currentGear = 1;
    rt.frame(kDt);
    EXPECT_FALSE(s().sirenSoundAUD->isPlaying());
}

TEST_F(SoundsTest, HandBrakeSoundsOncePerApplication) {
    car->EnterInVehicle(true);
    car->handBrakeTrue = false;
    s().VehicleSoundsFunction();
    car->handBrakeTrue = true;
    s().VehicleSoundsFunction();
    EXPECT_TRUE(s().handBrakeSoundAUD->isPlaying());
    EXPECT_TRUE(car->handBrakeSoundWasPlayed);
    frames(0.6f);
    EXPECT_FALSE(s().handBrakeSoundAUD->isPlaying());  // held on: no repeat
}

TEST_F(SoundsTest, WindStartsAboveFifteenMetresPerSecondAndIsSilentBelowFortyThree) {
    struct Case {
        float speed;
        bool plays;
        float volume;
    };
    for (const Case& c : {Case{15, false, 0}, Case{20, true, 0}, Case{50, true, 50 * 0.007f - 0.3f}}) {
        car->rodo_Rigidbody->setVelocity({0, 0, c.speed});
        s().VehicleSoundsFunction();
        EXPECT_EQ(s().windSoundAUD->isPlaying(), c.plays) << c.speed;
        EXPECT_EQ(car->windLoop, c.plays);
        EXPECT_NEAR(s().windSoundAUD->volume, c.volume, 1e-5f);
    }
}

TEST_F(SoundsTest, IndicatorClicksLoopWhileASignalBlinks) {
    car->rightBlinkersOn = true;
    rt.frame(kDt);
    EXPECT_TRUE(s().flashingSoundAUD->isPlaying());
    EXPECT_TRUE(car->loopBlinkersOn);
    car->rightBlinkersOn = false;
    rt.frame(kDt);
    EXPECT_FALSE(s().flashingSoundAUD->isPlaying());
    EXPECT_FALSE(car->loopBlinkersOn);
}

TEST_F(SoundsTest, WheelThumpThresholdScalesWithTheWheel) {
    EXPECT_NEAR(car->sensImpactFR, (0.25f - 0.175f) * 2.65f * 0.4f, 1e-6f);
    frames(1.0f);  // settle on the suspension
    EXPECT_FALSE(s().beatsOnWheelSoundAUD->isPlaying());
    car->transform().setPosition(car->transform().position());              // no jump, no thump
    car->_wheels.rightFrontWheel.wheelCollider->suspensionDistance = 0.0f;  // the wheel jumps up
    frames(0.1f);
    EXPECT_TRUE(s().beatsOnWheelSoundAUD->isPlaying());
}

TEST_F(SoundsTest, ImpactPlaysOneOfTheCollisionClips) {
    s().PlayImpactSound();
    EXPECT_TRUE(s().beatsSoundAUD->isPlaying());
    EXPECT_EQ(s().beatsSoundAUD->clip, "t_hit");
}

TEST_F(SoundsTest, BridgeSilencesTheStockEngineAndFeedsItsPitchAsRpm) {
    engine::GameObject* layered = rt.CreateGameObject("Layered", &car->transform());
    auto* synth = layered->AddComponent<engine::EngineSoundSynth>();
    auto* bridge = layered->AddComponent<game::RodoV_RES>();
    synth->gasPedalMode = engine::GasPedalMode::External;
    EXPECT_FLOAT_EQ(synth->maxSpeed, static_cast<float>(car->_vehicleTorque.maxVelocityKMh));
    car->EnterInVehicle(true);
    car->automaticGears = false;
    car->handBrakeTrue = true;
    car->theEngineIsRunning = true;
    car->currentGear = 0;
    car->verticalInput = 1;
    frames(1.0f);
    EXPECT_EQ(s().engineSoundAUD->clip, "silence");
    const float pitch = s().engineSoundAUD->pitch;
    EXPECT_GE(pitch, 0.84f);  // the engine law still drives the silent source
    EXPECT_NEAR(synth->engineRpm, pitch / 3.5f * synth->rpmLimit, 1.0f);
    EXPECT_TRUE(synth->gasPedalPressed);
    EXPECT_NEAR(synth->gasPedalValue, s().engineSoundAUD->volume * 1.18f, 0.05f);

    car->currentGear = 1;  // a shift opens a 0.2 s window
    rt.frame(kDt);
    EXPECT_TRUE(synth->isShifting);
    EXPECT_EQ(layered->GetComponent<game::RodoV_RES>()->runningCoroutines(), 1);
    frames(0.1f);
    EXPECT_EQ(bridge->runningCoroutines(), 1);  // one window, however many frames the gear differs
    frames(0.2f);
    EXPECT_FALSE(synth->isShifting);
    EXPECT_EQ(bridge->currentGear, 1);
    car->currentGear = -1;
    rt.frame(kDt);
    EXPECT_TRUE(synth->isReversing);
    EXPECT_FLOAT_EQ(synth->gasPedalValue, 0.8f);
}

}  // namespace
