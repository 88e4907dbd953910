/*
 * Checks toasts from the MakeToast call to the label on screen. The first toast with text creates
 * a ToastView, later ones wait in its queue, and each frame moves the waiting and hiding along.
 * The tests find the view in the runtime and step 60 frames a second.
 */
#include <gtest/gtest.h>

#include "engine/input/InputTypes.h"
#include "engine/input/Text.h"
#include "game/services/ServiceTypes.h"
#include "game/services/SimpleToast.h"
#include "game/services/ToastView.h"

using game::SimpleToast;
using Length = game::SimpleToast::ToastLength;

namespace {

struct ToastFixture : ::testing::Test {
    engine::Runtime rt{engine::Runtime::Options{}};
    ToastFixture() {
        rt.log().echo = false;
        engine::installInput(rt);
        game::registerServiceTypes(rt.types());
        rt.loadSceneFromJson(engine::Json::parse(R"({"objects":[{"name":"Menu"}]})"), "Menu", "m.json");
    }
    game::ToastView* view() { return rt.FindObjectOfType<game::ToastView>(true); }
    void run(float seconds) {
        // Adding a half before the cut rounds to the nearest frame: 1.9 s gives 114 frames even if
        // the float product lands just below that.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) rt.frame(1.0f / 60);
    }
};

TEST_F(ToastFixture, NullTextShowsNothing) {
    SimpleToast::MakeToast(static_cast<const char*>(nullptr), Length::LENGTH_LONG);
    rt.frame(1.0f / 60);
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(rt.Find("Toast"), nullptr);
}

TEST_F(ToastFixture, ShortAndLongToastsQueueAndTimeOutInRealTimeEvenWhilePaused) {
    engine::Time::setTimeScale(0);  // a paused game
    SimpleToast::MakeToast("Salvo", Length::LENGTH_SHORT);
    SimpleToast::MakeToast(std::string("Você ganhou um prêmio"), Length::LENGTH_LONG);
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(view()->showing());
    EXPECT_EQ(view()->label->text, "Salvo");
    EXPECT_EQ(view()->queued(), 1u);
    run(1.9f);
    EXPECT_EQ(view()->label->text, "Salvo");
    // At 2.1 s in total the short toast is gone and the long one has taken its place; the long one
    // then ends between 3.4 and 3.6 s later.
    run(0.2f);
    EXPECT_EQ(view()->label->text, "Você ganhou um prêmio");
    run(3.4f);
    EXPECT_TRUE(view()->showing());
    run(0.2f);
    EXPECT_FALSE(view()->showing());
    // The time scale is static, so it is put back for the tests that follow.
    engine::Time::setTimeScale(1);
}

TEST_F(ToastFixture, ToastSurvivesASceneLoad) {
    SimpleToast::MakeToast("Carregando", Length::LENGTH_LONG);
    rt.loadSceneFromJson(engine::Json::parse(R"({"objects":[{"name":"Road"}]})"), "Road", "r.json");
    rt.frame(1.0f / 60);
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(view()->showing());
    SimpleToast::MakeToast("Outra");
    EXPECT_EQ(rt.FindObjectsOfType<game::ToastView>(true).size(), 1u);
}

}  // namespace
