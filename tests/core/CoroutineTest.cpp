/*
 * Checks when coroutines and delayed calls run, by driving a runtime frame by frame with a fixed
 * time step. A small component writes a tag, a step number and the frame count at each resume, so
 * a test can compare exact frames instead of measuring time. The fixture has already run one frame
 * before a test body starts, and the expected frame numbers and due times count from there.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"

using namespace engine;

namespace {

class Sequencer : public Component {
    RV_COMPONENT(Sequencer)
  public:
    std::vector<std::string> events;
    // Logs before each wait and once after the last, so two repeats of "a" give a0, a1 and aend.
    Coroutine waits(std::string tag, float seconds, int repeats) {
        for (int i = 0; i < repeats; ++i) {
            events.push_back(tag + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
            co_await WaitForSeconds(seconds);
        }
        events.push_back(tag + "end@" + std::to_string(Time::frameCount()));
    }
};
RV_DESCRIBE(Sequencer) {
    RV_BASE(Component);
}

struct CoroutineFixture : ::testing::Test {
    Runtime rt{Runtime::Options{}};
    Sequencer* seq;
    CoroutineFixture() {
        rt.log().echo = false;
        seq = rt.CreateGameObject("S")->AddComponent<Sequencer>();
        rt.frame(0.1f);  // frame 1
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
};

using Events = std::vector<std::string>;

TEST_F(CoroutineFixture, WaitZeroResumesNextFrame) {
    seq->StartCoroutine(seq->waits("a", 0, 2));
    // The body runs up to its first wait inside StartCoroutine, before another frame passes.
    EXPECT_EQ(seq->events, (Events{"a0@1"}));
    frames(2);
    EXPECT_EQ(seq->events, (Events{"a0@1", "a1@2", "aend@3"}));
}

TEST_F(CoroutineFixture, WaitSecondsInScaledTimeAndTimeScaleZeroFreezes) {
    seq->StartCoroutine(seq->waits("a", 0.25f, 1));
    frames(2);  // 0.2 s: not yet
    EXPECT_EQ(seq->events.size(), 1u);
    Time::setTimeScale(0);
    frames(10);
    EXPECT_EQ(seq->events.size(), 1u);
    Time::setTimeScale(1);
    frames(1);
    // Frames are counted even while time stands still: 1 + 2 + 10 + 1 = 14. Scaled time since the
    // start is only 0.3 s, just past the 0.25 s wait.
    EXPECT_EQ(seq->events.back(), "aend@14");
}

TEST_F(CoroutineFixture, SeveralAtOnceAndStopOnSwitchOff) {
    seq->StartCoroutine(seq->waits("a", 0.1f, 5));
    seq->StartCoroutine(seq->waits("b", 0.1f, 5), "b");
    EXPECT_EQ(seq->runningCoroutines(), 2);
    frames(1);
    seq->StopCoroutine("b");
    frames(1);
    EXPECT_EQ(seq->runningCoroutines(), 1);
    seq->gameObject()->SetActive(false);
    EXPECT_EQ(seq->runningCoroutines(), 0);
    seq->gameObject()->SetActive(true);
    frames(3);
    // "b" logged on frames 1 and 2 before it was stopped.
    EXPECT_EQ(std::count_if(seq->events.begin(), seq->events.end(), [](auto& e) { return e[0] == 'b'; }), 2);
    // Switching the object back on does not revive "a", which stays at its step from frame 3.
    EXPECT_EQ(seq->events.back(), "a2@3");
}

TEST_F(CoroutineFixture, CannotStartOnSwitchedOffObjectAndDestroyStopsIt) {
    seq->gameObject()->SetActive(false);
    seq->StartCoroutine(seq->waits("a", 0, 3));
    EXPECT_TRUE(seq->events.empty());
    EXPECT_TRUE(rt.log().contains("could not start", Log::Level::Warning));
    seq->gameObject()->SetActive(true);
    seq->StartCoroutine(seq->waits("a", 0, 3));
    rt.Destroy(seq->gameObject());
    frames(3);
    EXPECT_EQ(rt.coroutineCount(), 0);
}

TEST_F(CoroutineFixture, InvokeKeepsRunningWhileSwitchedOffAndEndsOnCancelOrDestroy) {
    int once = 0, repeat = 0;
    seq->Invoke([&] { ++once; }, 0.05f, "once");
    // The clock already stands at 0.1, so this is due at 0.2, 0.4 and so on, and the single call
    // above at 0.15.
    seq->InvokeRepeating([&] { ++repeat; }, 0.1f, 0.2f, "rep");
    seq->gameObject()->SetActive(false);
    frames(1);  // t=0.2
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 1);
    frames(2);  // t=0.4
    EXPECT_EQ(repeat, 2);
    EXPECT_TRUE(seq->IsInvoking("rep"));
    Time::setTimeScale(0);
    frames(5);
    EXPECT_EQ(repeat, 2);
    Time::setTimeScale(1);
    seq->CancelInvoke("rep");
    frames(5);
    EXPECT_EQ(repeat, 2);
    seq->InvokeRepeating([&] { ++repeat; }, 0.0f, 0.1f);
    rt.Destroy(seq);  // deferred: the call due this frame still runs, none after
    frames(3);
    EXPECT_EQ(repeat, 3);
}

}  // namespace
