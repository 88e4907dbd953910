// What the audio system makes of the scene for the active listener (loudness, direction, Doppler,
// filters), and the OpenAL backend driven on the null device.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDistortionFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;

namespace {

struct AudioMixing : ::testing::Test, audio_test::AudioRuntime {
    AudioSystem& audio = AudioSystem::install(rt, false);
    GameObject* ears = rt.CreateGameObject("Camera");
    AudioListener* listener = ears->AddComponent<AudioListener>();
};

TEST_F(AudioMixing, LoudnessFollowsDistanceBlendAndTheGlobalVolume) {
    struct Case {
        float distance, blend, minDistance, maxDistance, volume, listenerVolume;
        bool mute;
        float gain;
    };
    const Case cases[] = {
        {20, 1, 10, 500, 1, 1, false, 0.5f},      // min / distance
        {5, 1, 10, 500, 1, 1, false, 1.0f},       // inside the minimum distance: full
        {1000, 1, 10, 100, 1, 1, false, 0.1f},    // clamped at the maximum distance
        {20, 0, 10, 500, 1, 1, false, 1.0f},      // 2D: no attenuation
        {20, 0.5f, 10, 500, 1, 1, false, 0.75f},  // half way
        {20, 1, 10, 500, 0.5f, 1, false, 0.25f}, {20, 1, 10, 500, 1, 0.5f, false, 0.25f},
        {20, 1, 10, 500, 7, 9, false, 0.5f},  // volumes are kept within 0…1
        {20, 1, 10, 500, 1, 1, true, 0.0f},      {20, 1, 10, 500, NAN, 1, false, 0.0f},
    };
    for (const Case& c : cases) {
        AudioSource* s = source("S", "tone1s");
        s->transform().setPosition({0, 0, c.distance});
        s->spatialBlend = c.blend;
        s->minDistance = c.minDistance;
        s->maxDistance = c.maxDistance;
        s->volume = c.volume;
        s->mute = c.mute;
        AudioListener::volume = c.listenerVolume;
        const SourceMix m = audio.mixFor(*s);
        EXPECT_TRUE(m.heard);
        EXPECT_NEAR(m.gain, c.gain, 1e-5f) << "distance " << c.distance << " blend " << c.blend;
        s->gameObject()->SetActive(false);
    }
}

TEST_F(AudioMixing, DirectionIsInTheListenersFrame) {
    AudioSource* s = source("S", "tone1s");
    s->spatialBlend = 1;
    s->transform().setPosition({0, 0, 10});  // ahead of a listener facing +z
    EXPECT_NEAR(audio.mixFor(*s).direction.z, 1, 1e-5f);
    ears->transform().setEulerAngles({0, 90, 0});  // now facing +x: the source is on its left
    const SourceMix m = audio.mixFor(*s);
    EXPECT_NEAR(m.direction.x, -1, 1e-5f);
    EXPECT_NEAR(m.distance, 10, 1e-4f);
    s->spatialBlend = 0;
    EXPECT_EQ(audio.mixFor(*s).direction.magnitude(), 0.0f);
}

TEST_F(AudioMixing, NoListenerMeansNothingIsHeard) {
    AudioSource* s = source("S", "tone1s");
    listener->setEnabled(false);
    const SourceMix m = audio.mixFor(*s);
    EXPECT_FALSE(m.heard);
    EXPECT_EQ(m.gain, 0.0f);
}

TEST_F(AudioMixing, DopplerVelocityComesFromMotionBetweenFrames) {
    AudioSource* s = source("S", "tone2s", true);
    s->spatialBlend = 1;
    s->Play();
    s->transform().setPosition({0, 0, 50});
    rt.frame(0.02f);
    s->transform().setPosition({0, 0, 49.6f});  // 20 m/s towards the listener
    rt.frame(0.02f);
    EXPECT_NEAR(audio.mixFor(*s).velocity.z, -20, 0.01f);
    s->dopplerLevel = 0;
    EXPECT_EQ(audio.mixFor(*s).velocity.magnitude(), 0.0f);
    s->dopplerLevel = 1;
    s->transform().setPosition({0, 0, 5000});  // a teleport is not heard as motion
    rt.frame(0.02f);
    EXPECT_EQ(audio.mixFor(*s).velocity.magnitude(), 0.0f);
}

// A source that stood still is not looked at again until its transform or a parent changes: every such
// change must still be heard as motion, and a gap in the mix still starts it from rest.
TEST_F(AudioMixing, DopplerSeesEveryMoveAfterTheSourceStoodStill) {
    GameObject* truck = rt.CreateGameObject("Truck");
    AudioSource* s = source("S", "tone2s", true);
    s->transform().SetParent(&truck->transform(), false);
    s->transform().setLocalPosition({0, 0, 50});
    s->spatialBlend = 1;
    s->Play();
    const auto frameVelocity = [&] {
        rt.frame(0.02f);
        return audio.mixFor(*s).velocity.z;
    };
    frameVelocity();
    EXPECT_EQ(frameVelocity(), 0.0f);  // standing
    truck->transform().setPosition({0, 0, -0.4f});
    EXPECT_NEAR(frameVelocity(), -20, 0.01f);  // the parent moved it
    EXPECT_EQ(frameVelocity(), 0.0f);
    EXPECT_EQ(frameVelocity(), 0.0f);
    s->transform().setLocalPosition({0, 0, 50.2f});
    EXPECT_NEAR(frameVelocity(), 10, 0.01f);  // and now itself

    s->gameObject()->SetActive(false);
    EXPECT_NEAR(audio.mixFor(*s).velocity.z, 10, 0.01f);  // as of the last frame
    frameVelocity();
    EXPECT_EQ(audio.mixFor(*s).velocity.magnitude(), 0.0f);  // out of the mix
    s->gameObject()->SetActive(true);
    s->Play();
    truck->transform().setPosition({0, 0, -0.8f});
    EXPECT_EQ(frameVelocity(), 0.0f);  // back in the mix: from rest, whatever it did meanwhile
    truck->transform().setPosition({0, 0, -1.2f});
    EXPECT_NEAR(frameVelocity(), -20, 0.01f);
}

TEST_F(AudioMixing, FiltersOnTheSourceAndOnTheListenerCombine) {
    AudioSource* s = source("S", "tone1s");
    EXPECT_EQ(audio.mixFor(*s).lowpassGain, 1.0f);
    auto* cabin = ears->AddComponent<AudioLowPassFilter>();
    cabin->cutoffFrequency = 2500;
    const float cabinGain = audio.mixFor(*s).lowpassGain;
    EXPECT_NEAR(cabinGain, 1 / std::sqrt(13.0f), 1e-4f);  // two-pole, Q 1, at twice the cut-off
    auto* own = s->gameObject()->AddComponent<AudioLowPassFilter>();
    own->cutoffFrequency = 20000;
    EXPECT_FLOAT_EQ(audio.mixFor(*s).lowpassGain, cabinGain);  // the stronger filter wins
    cabin->setEnabled(false);
    EXPECT_GT(audio.mixFor(*s).lowpassGain, 0.99f);
    own->cutoffFrequency = -5;  // bad data is clamped, not trusted
    EXPECT_GE(audio.mixFor(*s).lowpassGain, 0.0f);

    ears->AddComponent<AudioDistortionFilter>()->distortionLevel = 0.1f;
    s->gameObject()->AddComponent<AudioDistortionFilter>()->distortionLevel = 3;
    EXPECT_FLOAT_EQ(audio.mixFor(*s).distortion, 1.0f);
}

TEST(AudioDevice, TheNullDevicePlaysOneVoicePerSoundAndReleasesThem) {
    audio_test::AudioRuntime a;
    AudioSystem& audio = AudioSystem::install(a.rt, true);
    ASSERT_TRUE(audio.hasDevice()) << "ALSOFT_DRIVERS=null should give a device";
    EXPECT_TRUE(audio.hasEffects());
    EXPECT_EQ(&AudioSystem::install(a.rt, true), &audio);
    a.rt.CreateGameObject("Cam")->AddComponent<AudioListener>();
    AudioSource* s = a.source("S", "tone1s", true);
    s->spatialBlend = 1;
    s->gameObject()->AddComponent<AudioLowPassFilter>();
    s->gameObject()->AddComponent<AudioDistortionFilter>();
    s->Play();
    s->PlayOneShot("tone2s");
    a.rt.frame(0.02f);
    EXPECT_EQ(audio.playingVoices(), 2);
    s->Pause();
    a.rt.frame(0.02f);
    EXPECT_EQ(audio.playingVoices(), 2);
    s->Stop();
    a.rt.frame(0.02f);
    EXPECT_EQ(audio.playingVoices(), 0);
    s->Play();
    a.rt.frame(0.02f);
    a.rt.Destroy(s->gameObject());
    a.rt.frame(0.02f);
    EXPECT_EQ(audio.playingVoices(), 0);
    EXPECT_EQ(a.rt.log().count(Log::Level::Warning), 0) << a.rt.log().entries()[0].message;
}

TEST(AudioDevice, PlayingWithNoListenerIsSaidOnce) {
    audio_test::AudioRuntime a;
    AudioSystem::install(a.rt, true);
    a.source("S", "tone1s", true)->Play();
    a.run(0.1f);
    EXPECT_EQ(a.rt.log().count(Log::Level::Warning), 1);
    EXPECT_TRUE(a.rt.log().contains("no AudioListener is active", Log::Level::Warning));
}

}  // namespace
