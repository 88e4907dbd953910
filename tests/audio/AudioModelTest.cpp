// The headless model of sources and listeners: play positions, one-shots, pausing, switching off,
// missing clips and which listener hears.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioLowPassFilter.h"

using namespace engine;

namespace {

struct AudioModel : ::testing::Test, audio_test::AudioRuntime {};

TEST_F(AudioModel, PlayPositionFollowsTheClockTimesPitch) {
    struct Case {
        const char* what;
        bool loop;
        float pitch;
        bool oneShot;
        float after;  // seconds of frames
        bool playing;
        float time;  // expected clip time (main voice), < 0: not checked
    };
    // The expected time is seconds times pitch: 0.4 * 2 = 0.8, 1.5 * 0.5 = 0.75, and looping takes
    // 2.5 down to 0.5. One-shot rows skip the check with -1, since time() reports the main voice
    // and Play is not called for them.
    const Case cases[] = {
        {"plain play, half way", false, 1, false, 0.5f, true, 0.5f},
        {"plain play ends with the clip", false, 1, false, 1.1f, false, 0},
        {"pitch 2 plays twice as fast", false, 2, false, 0.4f, true, 0.8f},
        {"pitch 2 ends after half the clip length", false, 2, false, 0.6f, false, 0},
        {"pitch 0.5 still plays after the clip length", false, 0.5f, false, 1.5f, true, 0.75f},
        {"pitch 0 holds the position", false, 0, false, 3, true, 0},
        {"negative pitch counts as 0", false, -1, false, 3, true, 0},
        {"loop wraps", true, 1, false, 2.5f, true, 0.5f},
        {"one-shot plays although the source loops", true, 1, true, 0.5f, true, -1},
        {"one-shot ignores loop and ends", true, 1, true, 1.1f, false, -1},
        {"one-shot with pitch 2 ends early", false, 2, true, 0.52f, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* s = source(c.what, "tone1s", c.loop);
        s->pitch = c.pitch;
        if (c.oneShot)
            s->PlayOneShot("tone1s");
        else
            s->Play();
        // Checked before a frame runs, so a source that never started is told apart from one that
        // has ended.
        EXPECT_TRUE(s->isPlaying());
        run(c.after);
        EXPECT_EQ(s->isPlaying(), c.playing);
        if (c.time >= 0) {
            EXPECT_NEAR(s->time(), c.time, 1e-3f);
        }
        rt.Destroy(s->gameObject());
    }
}

TEST_F(AudioModel, OneShotsOverlapTheClipAndEachOther) {
    AudioSource* s = source("S", "tone2s", true);
    s->Play();
    s->PlayOneShot("tone1s", 0.5f);
    run(0.3f);
    s->PlayOneShot("tone1s");
    // Voice 0 is the clip itself; the one-shots follow in the order they were started.
    ASSERT_EQ(s->voices().size(), 3u);
    EXPECT_FLOAT_EQ(s->voices()[1].volumeScale, 0.5f);
    EXPECT_FALSE(s->voices()[1].loop);
    run(0.8f);  // the first one-shot is over, the second not
    // The first one-shot has had 0.3 + 0.8 = 1.1 s for its 1 s of sound, the second 0.8 s, and the
    // looping clip plays on.
    EXPECT_EQ(s->voices().size(), 2u);
    EXPECT_NEAR(s->time(), 1.1f, 1e-3f);  // the clip itself was not restarted
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->voices().empty());
}

TEST_F(AudioModel, PauseHoldsEverythingAndUnPauseResumes) {
    AudioSource* s = source("S", "tone2s");
    s->Play();
    s->PlayOneShot("tone1s");
    run(0.2f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Longer than both clips: if anything advanced during the pause, nothing would be left to
    // resume.
    run(5);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    run(0.9f);
    EXPECT_EQ(s->voices().size(), 1u);  // the one-shot ended 0.8 s after resuming
}

TEST_F(AudioModel, SoundsKeepPlayingWhileTheGameIsPaused) {
    AudioSource* s = source("S", "tone1s");
    s->Play();
    Time::setTimeScale(0);
    run(0.5f);
    // Put back by hand, since the time scale is not held by the fixture.
    Time::setTimeScale(1);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
}

TEST_F(AudioModel, PlayRestartsAndSetTimeSeeks) {
    AudioSource* s = source("S", "tone2s");
    s->setTime(1.5f);  // while stopped: where the next Play starts
    s->Play();
    EXPECT_NEAR(s->time(), 1.5f, 1e-4f);
    run(0.2f);
    // The seek served one start only: playing again begins at 0, not at 1.5.
    s->Play();
    EXPECT_NEAR(s->time(), 0, 1e-4f);
    s->setTime(99);  // past the end: clamped into the clip
    EXPECT_LT(s->time(), 2.0f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioModel, SwitchingOffStopsAndPlayOnAwakePlaysOnEnable) {
    AudioSource* s = source("S", "tone1s", true);
    EXPECT_FALSE(s->isPlaying()) << "the clip was set after the source woke up";
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(rt.log().contains("cannot play while it is switched off", Log::Level::Warning));
    // playOnAwake is still at its default here, and switching the object on starts the clip
    // without another call to Play.
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->playOnAwake = false;
    // With playOnAwake off, the same round trip stops the sound and leaves it stopped.
    s->setEnabled(false);
    s->setEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioModel, GivingAPlayingSourceAnotherClipStopsIt) {
    AudioSource* s = source("S", "tone1s", true);
    s->Play();
    s->PlayOneShot("tone2s");
    // Assigning the name takes effect at once, without a frame: the looping voice is dropped and
    // the one-shot moves up to index 0.
    s->clip = "tone2s";
    ASSERT_EQ(s->voices().size(), 1u);
    EXPECT_TRUE(s->voices()[0].oneShot);
    EXPECT_FLOAT_EQ(s->clipLength(), 2.0f);
}

TEST_F(AudioModel, MissingAndUnsafeClipNamesAreReportedOnceAndPlayNothing) {
    struct Case {
        const char* clip;
        const char* message;
    };
    // The first name is well formed but has no clip; the others are turned down as names: a path
    // through parent folders, an absolute path and one with a space.
    const Case cases[] = {
        {"no_such_clip", "sound clip \"no_such_clip\" not found"},
        {"../../etc/passwd", "is not a valid clip name"},
        {"/tmp/x", "is not a valid clip name"},
        {"a b", "is not a valid clip name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // Cleared per case, so the count covers the three attempts below, which together may log
        // one warning.
        rt.log().clear();
        AudioSource* s = source("S", c.clip);
        s->Play();
        s->Play();
        s->PlayOneShot(c.clip);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->clipLength(), 0.0f);
        ASSERT_EQ(rt.log().count(Log::Level::Warning), 1);
        EXPECT_NE(rt.log().entries()[0].message.find(c.message), std::string::npos)
            << rt.log().entries()[0].message;
        EXPECT_NE(rt.log().entries()[0].message.find("AudioSource on \"S\""), std::string::npos);
    }
}

TEST_F(AudioModel, TheListenerEnabledLastHearsAndHandsBackWhenSwitchedOff) {
    EXPECT_EQ(AudioListener::active(rt), nullptr);
    auto* a = rt.CreateGameObject("CamA")->AddComponent<AudioListener>();
    auto* b = rt.CreateGameObject("CamB")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::active(rt), b);
    a->gameObject()->SetActive(false);
    // Switching on again makes `a` the latest, although `b` was created after it and stayed on.
    a->gameObject()->SetActive(true);
    EXPECT_EQ(AudioListener::active(rt), a);
    // `b` was enabled all along and takes over; once it goes too, no listener is left.
    a->setEnabled(false);
    EXPECT_EQ(AudioListener::active(rt), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(AudioListener::active(rt), nullptr);
}

TEST_F(AudioModel, ScenesLoadSourcesFiltersAndTheGlobalVolume) {
    Json scene = Json::parse(R"({"objects":[
        {"name":"Cam","components":[{"type":"AudioListener"},
                                    {"type":"AudioLowPassFilter","cutoffFrequency":4000,"lowpassResonanceQ":1},
                                    {"type":"AudioDistortionFilter","distortionLevel":0.1}]},
        {"name":"Horn","components":[{"type":"AudioSource","clip":"tone1s","loop":true,"pitch":1.5,
                                      "volume":0.5,"spatialBlend":1,"minDistance":10,"maxDistance":100,
                                      "playOnAwake":true,"mute":false,"dopplerLevel":0}]}]})");
    ASSERT_TRUE(rt.loadSceneFromJson(scene, "S", "s.json").empty());
    rt.frame(0.02f);
    auto* s = rt.Find("Horn")->GetComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->minDistance, 10);
    EXPECT_FLOAT_EQ(rt.Find("Cam")->GetComponent<AudioLowPassFilter>()->cutoffFrequency, 4000);

    // A misspelt key has to come back as one error that names it, not be dropped in silence.
    Json bad = Json::parse(R"({"objects":[{"name":"X","components":[{"type":"AudioSource","clipp":"a"}]}]})");
    auto errors = rt.loadSceneFromJson(bad, "B", "b.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("clipp"), std::string::npos);

    // Static fields are reached through an instance the registry keeps for the type: setting
    // `volume` on it changes AudioListener::volume itself. The AudioRuntime constructor puts it
    // back to 1 for later tests.
    const TypeRegistry::Static* st = rt.types().findStatic("AudioListener");
    ASSERT_NE(st, nullptr);
    LoadContext ctx;
    st->type->findField("volume")->set(st->instance, Json(0.25), ctx);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.25f);
}

}  // namespace

namespace {

TEST(ClipLookup, TheContentFolderComesFirstAndADamagedFileIsReportedNotSkipped) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path content = fs::temp_directory_path() / ("rodovia-clips-" + std::to_string(::getpid()));
    fs::create_directories(content / "sounds" / "cab");
    ASSERT_EQ(audio_test::tone("horn", 0.25f)->saveWav((content / "sounds" / "horn.wav").string()), "");
    ASSERT_EQ(audio_test::tone("beep", 0.5f)->saveWav((content / "sounds" / "cab" / "beep.wav").string()),
              "");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the lookup reads the file.
    std::ofstream(content / "sounds" / "wind.wav") << "not a wave file";
    Runtime rt{Runtime::Options{content.string()}};
    EXPECT_EQ(ClipLibrary::searchDirs(rt).front(), (content / "sounds").string());

    auto horn = ClipLibrary::find(rt, "horn");
    ASSERT_TRUE(horn) << horn.error;
    EXPECT_FLOAT_EQ(horn.clip->length(), 0.25f) << "the content folder's own clip, not the generated one";
    // The extension is optional: both spellings have to give the same clip object, not two equal
    // ones.
    auto beep = ClipLibrary::find(rt, "cab/beep.wav");
    ASSERT_TRUE(beep) << beep.error;
    EXPECT_EQ(beep.clip, ClipLibrary::find(rt, "cab/beep").clip) << "read once and shared";
    // The broken file is found but cannot be read, so the result is false and its error names the
    // file and the reason.
    auto wind = ClipLibrary::find(rt, "wind");
    EXPECT_FALSE(wind);
    EXPECT_NE(wind.error.find("wind.wav: not a RIFF/WAVE file"), std::string::npos) << wind.error;
    // Clips may not have been generated where the test runs; without that folder the check is left
    // out.
    if (!ClipLibrary::generatedDir().empty()) {
        auto generated = ClipLibrary::find(rt, "air_brake");
        EXPECT_TRUE(generated) << generated.error;
    }
    fs::remove_all(content);
}

}  // namespace
