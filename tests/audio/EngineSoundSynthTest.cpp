// The engine-sound synthesiser's pitch and volume law, and how it drives its layer sources.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/EngineSoundSynth.h"

using namespace engine;

namespace {

struct EngineSound : ::testing::Test, audio_test::AudioRuntime {
    EngineSoundSynth* synth = nullptr;
    EngineSound() {
        for (const char* n : {"e_idle", "e_low", "e_high", "e_off"})
            ClipLibrary::add(audio_test::tone(n, 0.5f));
        auto* o = rt.CreateGameObject("Engine");
        // Configured before addComponent takes ownership, so the layers are in place when the
        // component joins the object. `synth` stays a plain pointer that is valid as long as the
        // component lives.
        synth = new EngineSoundSynth;
        synth->layers = {{"e_idle", 700}, {"e_low", 1200}, {"e_high", 2400}};
        synth->offLoadLayer = {"e_off", 1500};
        synth->rpmLimit = 2500;
        o->addComponent(std::unique_ptr<Component>(synth));
    }
};

TEST_F(EngineSound, EachLayerIsPitchedByRpmOverItsRecordedRpm) {
    // Pitch does not depend on which layers are audible: at 700 rpm the 2400 layer is silent and
    // still gets 700 / 2400. Index 3 is the off-load layer.
    for (float rpm : {700.0f, 1000.0f, 1800.0f, 2400.0f}) {
        const auto m = synth->mix(rpm, 1);
        ASSERT_EQ(m.size(), 4u);
        EXPECT_NEAR(m[0].pitch, rpm / 700, 1e-5f);
        EXPECT_NEAR(m[1].pitch, rpm / 1200, 1e-5f);
        EXPECT_NEAR(m[2].pitch, rpm / 2400, 1e-5f);
        EXPECT_NEAR(m[3].pitch, rpm / 1500, 1e-5f);
    }
    EXPECT_NEAR(synth->mix(9000, 1)[2].pitch, 2500.0f / 2400, 1e-5f) << "held at the rpm limit";
}

TEST_F(EngineSound, NeighbouringLayersCrossFadeAtEqualPower) {
    struct Case {
        float rpm;
        float idle, low, high;
    };
    const float half = std::sqrt(0.5f);
    // 950 lies midway between the layers at 700 and 1200, and 1800 midway between 1200 and 2400.
    // Both give sqrt(0.5), about 0.707, so that the squares add up to 1. Below the first layer and
    // above the last, the end layer plays alone.
    const Case cases[] = {
        {500, 1, 0, 0},  {700, 1, 0, 0},        {950, half, half, 0},
        {1200, 0, 1, 0}, {1800, 0, half, half}, {2500, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const auto m = synth->mix(c.rpm, 1);
        EXPECT_NEAR(m[0].volume, c.idle, 1e-4f) << c.rpm;
        EXPECT_NEAR(m[1].volume, c.low, 1e-4f) << c.rpm;
        EXPECT_NEAR(m[2].volume, c.high, 1e-4f) << c.rpm;
        const float power = m[0].volume * m[0].volume + m[1].volume * m[1].volume + m[2].volume * m[2].volume;
        EXPECT_NEAR(power, 1, 1e-4f) << c.rpm;
    }
}

TEST_F(EngineSound, LoadTradesTheOnLoadLayersForTheOffLoadOne) {
    const auto full = synth->mix(1200, 1), lifted = synth->mix(1200, 0), idling = synth->mix(700, 0);
    // With no load the 1200 layer drops to onLoadFloor times its full volume and the off-load
    // layer comes in; at 700 rpm that one stays out even then.
    EXPECT_NEAR(lifted[1].volume, synth->onLoadFloor * full[1].volume, 1e-5f);
    EXPECT_EQ(full[3].volume, 0.0f);
    EXPECT_NEAR(lifted[3].volume, synth->offLoadVolume, 1e-5f);
    EXPECT_EQ(idling[3].volume, 0.0f) << "an idling engine does not sound like engine braking";
    synth->volume = 0.5f;
    EXPECT_NEAR(synth->mix(1200, 1)[1].volume, 0.5f, 1e-5f);
}

TEST_F(EngineSound, FramesDriveTheLayerSourcesFromTheFeed) {
    const auto sources = synth->layerSources();
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[0]->gameObject()->name, "Engine layer 1");
    EXPECT_EQ(sources[3]->gameObject()->name, "Engine off-load");
    synth->engineRpm = 1200;
    synth->gasPedalPressed = true;
    run(0.5f);  // the simulated pedal is down after 1/4 s
    EXPECT_FLOAT_EQ(synth->load, 1);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(sources[1]->volume, 1, 1e-5f);
    EXPECT_NEAR(sources[1]->pitch, 1, 1e-5f);
    EXPECT_NEAR(sources[0]->pitch, 1200.0f / 700, 1e-5f);

    synth->isShifting = true;
    // One frame is enough: the load drops to 0 at once, without a ramp, though the pedal is still
    // down.
    rt.frame(0.02f);
    EXPECT_EQ(synth->load, 0.0f) << "a shift cuts the load";
    EXPECT_NEAR(sources[3]->volume, synth->offLoadVolume, 1e-5f);

    synth->isShifting = false;
    // In External mode the load is gasPedalValue itself; the released pedal has no say, and the
    // value arrives within one frame.
    synth->gasPedalMode = GasPedalMode::External;
    synth->gasPedalValue = 0.5f;
    synth->gasPedalPressed = false;
    rt.frame(0.02f);
    EXPECT_FLOAT_EQ(synth->load, 0.5f);

    synth->setEnabled(false);
    for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
}

TEST_F(EngineSound, BadFeedValuesGiveAQuietEngineNotAFault) {
    // The load is NaN in each round as well, so pitch and volume must come out finite even when
    // both inputs are bad.
    for (float rpm : {NAN, INFINITY, -100.0f}) {
        for (const auto& l : synth->mix(rpm, NAN)) {
            EXPECT_TRUE(std::isfinite(l.pitch));
            EXPECT_TRUE(std::isfinite(l.volume));
            EXPECT_GE(l.volume, 0.0f);
        }
    }
}

}  // namespace
