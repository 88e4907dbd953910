// The ferry crossing with the real truck: a kinematic deck carries the braked truck across, and the
// truck drives off onto the far quay under its own power.
#include <cmath>

#include "RoadFixture.h"
#include "engine/input/Input.h"
#include "game/economy/DataGame.h"
#include "game/road/FerryCrossing.h"

using namespace road_test;
using engine::KeyCode;
using engine::Vector3;
using game::DataGame;

namespace {

class FerryCrossingTest : public RoadFixture {
  protected:
    static constexpr float kDeckTop = 1.2f;
    static constexpr float kCrossing = 40.0f;  // m ahead between the two docks
    static constexpr float kAside = 4.0f;      // m to the right: the ferry sails an S

    void SetUp() override {
        RoadFixture::SetUp();
        // The ferry: a 14 × 32 m deck with low side rails, its top 1.2 m above the ground it never
        // touches; the far quay starts where the deck ends once docked across.
        objects.push_back(
            {{"name", "Balsa"},
             {"position", {0, kDeckTop, 0}},
             {"components",
              Json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                           {{"type", "BoxCollider"}, {"center", {0, -0.6, 0}}, {"size", {14, 1.2, 32}}},
                           {{"type", "FerryCrossing"},
                            {"destino", "/Doca"},
                            {"aceleracao", 0.8},
                            {"saida", 8},
                            {"giro", 8},
                            {"BotaoPartir", "/Painel/Partir"},
                            {"AvisoTravessia", "/Painel/Travessia"},
                            {"OutraBalsa", "/OutraBalsa"}}})}});
        objects.push_back({{"name", "Doca"}, {"position", {kAside, kDeckTop, kCrossing}}});
        objects.push_back({{"name", "OutraBalsa"}, {"position", {kAside, kDeckTop, kCrossing}}});
        objects.push_back(
            {{"name", "Cais"},
             {"position", {kAside, kDeckTop / 2, kCrossing + 16 + 60}},
             {"components", Json::array({{{"type", "BoxCollider"}, {"size", {14, kDeckTop, 120}}}})}});
        objects.push_back({{"name", "Painel"},
                           {"components", Json::array({{{"type", "Canvas"}}})},
                           {"children", Json::array({widget("Partir", true), widget("Travessia", false)})}});
        addTruck("PlayerVehicle", {0, kDeckTop, 2});
    }
    game::FerryCrossing& ferry() { return *component<game::FerryCrossing>("Balsa"); }
    Vector3 truckPos() { return find("PlayerVehicle")->transform().position(); }
    Vector3 ferryPos() { return find("Balsa")->transform().position(); }
    void key(KeyCode k, bool down) { engine::Input::instance()->queueKey(k, down); }
};

TEST_F(FerryCrossingTest, TheFerryCarriesTheBrakedTruckAcrossAndTheTruckDrivesOffUnderItsOwnPower) {
    loadObjects();
    seconds(1.0f);
    if (!truck().theEngineIsRunning) {
        key(KeyCode::F, true);
        frames(1);
        key(KeyCode::F, false);
        seconds(2.0f);
    }
    ASSERT_TRUE(truck().theEngineIsRunning);
    DataGame::Result = 100;

    ferry().Partir();
    ASSERT_TRUE(ferry().moving());
    ASSERT_EQ(ferry().riders(), 1u);
    EXPECT_FLOAT_EQ(DataGame::Result, 85);  // the fare
    EXPECT_FALSE(shown("Partir"));
    EXPECT_TRUE(shown("Travessia"));
    EXPECT_FALSE(shown("OutraBalsa"));
    // Where the truck stands on the deck, in the deck's own frame.
    auto onDeckNow = [&] { return find("Balsa")->transform().InverseTransformPoint(truckPos()); };
    const Vector3 onDeck = onDeckNow();
    seconds(0.5f);
    key(KeyCode::W, true);  // full throttle all the way across: the brake holds the truck on the deck

    float drift = 0, lowest = 1e9f, fastest = 0;
    for (int i = 0; i < 60 * 30 && ferry().moving(); ++i) {
        frames(1);
        drift = std::max(drift, (onDeckNow() - onDeck).magnitude());
        lowest = std::min(lowest, truckPos().y);
        fastest = std::max(fastest, find("Balsa")->GetComponent<engine::Rigidbody>()->velocity().magnitude());
    }
    ASSERT_FALSE(ferry().moving()) << "the crossing did not end";
    EXPECT_TRUE(ferry().atDestination());
    EXPECT_NEAR((ferryPos() - Vector3{kAside, kDeckTop, kCrossing}).magnitude(), 0.0f, 1e-3f);
    EXPECT_GT(fastest, 3.0f);
    EXPECT_NEAR(find("Balsa")->transform().eulerAngles().y, 0.0f, 0.01f);  // docked with the berth's heading
    EXPECT_LT(drift, 0.5f) << "the truck slid on the deck";
    EXPECT_GT(lowest, kDeckTop);
    EXPECT_TRUE(shown("Partir"));
    EXPECT_FALSE(shown("Travessia"));

    // Docked: the brake lets go and the throttle still held drives the truck onto the quay.
    seconds(5.0f);
    key(KeyCode::W, false);
    EXPECT_GT(truckPos().z, kCrossing + 16 + 6) << "the truck did not leave the deck";
    EXPECT_GT(truckPos().y, kDeckTop + 0.5f);  // on the quay, not in the water
    EXPECT_NEAR((ferryPos() - Vector3{kAside, kDeckTop, kCrossing}).magnitude(), 0.0f, 1e-3f);
}

TEST_F(FerryCrossingTest, TheFerryGoesBackFromTheFarSideAndDocksAgainWhereItIsPutBack) {
    objects.back()["position"] = {200, 0.8, 0};  // no truck aboard
    loadObjects();
    ferry().Partir();
    ferry().Partir();  // already under way: nothing
    seconds(30.0f);
    ASSERT_TRUE(ferry().atDestination());
    EXPECT_EQ(ferry().riders(), 0u);
    ferry().Partir();
    seconds(30.0f);
    EXPECT_FALSE(ferry().atDestination());
    EXPECT_NEAR((ferryPos() - Vector3{0, kDeckTop, 0}).magnitude(), 0.0f, 1e-3f);

    // The landing hides the ferry and puts it back at the far dock; shown again, it leaves from there.
    find("Balsa")->SetActive(false);
    find("Balsa")->transform().setPosition({kAside, kDeckTop, kCrossing});
    find("Balsa")->SetActive(true);
    frames(2);
    EXPECT_TRUE(ferry().atDestination());
}

}  // namespace
