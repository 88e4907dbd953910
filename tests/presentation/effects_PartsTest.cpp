// What every presentation part does the same way: joining and leaving its vehicle's presentation, and
// switching itself off with one line in the log when there is no vehicle to serve.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects_Fixture.h"
#include "game/presentation/PresentationChain.h"

namespace {

using engine::GameObject;
using engine::Log;
using game::PresentationChain;
using game::VehiclePresentation;

class PartsTest : public ::testing::Test, public effects_test::EffectsFixture {};

// All the parts go on one object that has no vehicle controller, so every part fails its own
// lookup, and the expected texts differ part by part, each opening with the object's name.
TEST_F(PartsTest, WithoutAVehicleEachPartSaysSoOnceAndSwitchesOff) {
    GameObject* stray = rt.CreateGameObject("Stray");
    const std::vector<std::pair<engine::Component*, std::string>> cases = {
        {stray->AddComponent<game::VehicleCameras>(),
         "Stray: VehicleCameras must sit on a vehicle (an object with RodoVehicleController or below one); "
         "its "
         "cameras are not driven."},
        {stray->AddComponent<game::VehicleGauges>(),
         "Stray: VehicleGauges must sit on a vehicle (an object with RodoVehicleController or below one); "
         "its "
         "gauges stay still."},
        {stray->AddComponent<game::VehicleLights>(),
         "Stray: VehicleLights must sit next to a RodoVehicleController; its lights are not driven."},
        {stray->AddComponent<game::VehicleSounds>(),
         "Stray: VehicleSounds must sit next to a RodoVehicleController; the vehicle stays silent."},
        {stray->AddComponent<game::VehicleDamage>(),
         "Stray: VehicleDamage must sit next to a RodoVehicleController; impacts do no harm."},
        {stray->AddComponent<game::VehicleParticles>(),
         "Stray: VehicleParticles must sit next to a RodoVehicleController; no smoke or dust."},
        {stray->AddComponent<game::VehicleSkidMarks>(),
         "Stray: VehicleSkidMarks must sit next to a RodoVehicleController; no tyre marks."},
    };
    // Ten frames give a part that kept complaining from its update the chance to log again, which
    // the total below would catch.
    for (int i = 0; i < 10; ++i) rt.frame(kDt);
    for (const auto& [part, message] : cases) {
        EXPECT_TRUE(rt.log().contains(message, Log::Level::Error)) << message;
        EXPECT_FALSE(part->enabled()) << message;
    }
    // Finding a message proves only that it was logged at least once. With seven different
    // messages found and exactly seven errors in the log, each was logged once and nothing else
    // went wrong.
    EXPECT_EQ(rt.log().count(Log::Level::Error), static_cast<int>(cases.size()));
}

TEST_F(PartsTest, APartBelowTheVehicleJoinsItsChainAndLeavesItWhenDestroyed) {
    ground();
    game::RodoVehicleController* v = effectsVehicle();
    // The cab has no controller of its own and is only a child of the vehicle, so the gauges have
    // to find the vehicle above them.
    GameObject* cab = rt.CreateGameObject("Cab", &v->gameObject()->transform());
    auto* gauges = cab->AddComponent<game::VehicleGauges>();
    auto* chain = dynamic_cast<PresentationChain*>(&v->presentation());
    ASSERT_NE(chain, nullptr);
    // Counts entries instead of just looking for one, so a part that joined twice would show as 2.
    // The list is read afresh on each call, before and after the destruction.
    auto joined = [&] {
        const auto& parts = chain->parts();
        return std::count(parts.begin(), parts.end(), static_cast<VehiclePresentation*>(gauges));
    };
    EXPECT_EQ(gauges->vehicle(), v);
    EXPECT_EQ(joined(), 1);
    rt.Destroy(gauges);
    // The chain is checked only after a frame has run, once the requested destruction has had its
    // turn.
    rt.frame(kDt);
    EXPECT_EQ(joined(), 0);
    EXPECT_EQ(rt.log().count(Log::Level::Error), 0);
}

}  // namespace
