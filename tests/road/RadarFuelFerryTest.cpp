/*
 * Checks what the road charges the player: speeding fines, fuel at a pump and the ferry fare.
 * Tests add objects to a JSON list, and only loadObjects() turns it into a scene, so components
 * can be reached only afterwards. Cameras and pump have their trigger hooks called with the
 * truck's own colliders, while the ferry landing is entered by moving the truck and running
 * frames. Charges show as a fall in DataGame::Result; fines and the fuel level are also kept in
 * the preference store.
 */
#include <cmath>

#include "RoadFixture.h"
#include "game/economy/DataGame.h"
#include "game/economy/Dinheiro.h"
#include "game/economy/OffCanvas.h"
#include "game/road/Balsa.h"
#include "game/road/GasStation.h"
#include "game/road/Radar2.h"
#include "game/scene/RodoSceneController.h"

using namespace road_test;
using game::DataGame;

namespace {

// Both cameras stand at one spot with different limits and share one notice and one stored count.
// The trucks start 300 m away, so entries come from the test's own calls.
class RadarTest : public RoadFixture {
  protected:
    void SetUp() override {
        RoadFixture::SetUp();
        addTruck("PlayerVehicle", {0, 0, 0});
        addTruck("Segundo", {20, 0, 0});
        for (const char* n : {"Radar60", "Radar80"})
            objects.push_back(volume(n, {0, 1, 300},
                                     {{"type", "Radar2"},
                                      {"Tag", "Player"},
                                      {"Limite", n[5] == '6' ? 60 : 80},
                                      {"Multaa", std::string("Canvas/Multa")}},
                                     {16, 6, 8}));
        objects.push_back({{"name", "Canvas"},
                           {"components", Json::array({{{"type", "Canvas"}}})},
                           {"children", Json::array({widget("Multa", false)})}});
    }
    game::Radar2& radar(const char* n = "Radar60") { return *component<game::Radar2>(n); }
    game::RodoVehicleController& vehicle(const std::string& n) {
        return *component<game::RodoVehicleController>(n);
    }
    // One pass of `who` at `kmh`: all its colliders in, then out, then long enough to count as gone.
    void pass(const std::string& who, float kmh, const char* n = "Radar60") {
        // The speed is written straight into the controller, and the colliders enter before
        // another frame can change it. The wait then outlasts the re-arm time, without which the
        // next call could count as the same pass.
        vehicle(who).KMh = kmh;
        enterAll(radar(n), who);
        exitAll(radar(n), who);
        seconds(game::VehiclePasses::kRearmSeconds + 0.1f);
    }
};

TEST_F(RadarTest, OnlyStrictlyAboveTheLimitIsFinedOncePerPassWithTheNoticeForEightSeconds) {
    loadObjects();
    // With a single collider, one fine per pass would prove little; several entering together must
    // still cost one.
    ASSERT_GE(colliders("PlayerVehicle").size(), 2u);
    struct Case {
        float kmh;
        int fines;
    };
    int expected = 0;
    // The count goes 0, 1, 2, 2 and the balance 0, -2000, -4000, -4000: exactly 60 is free and
    // 60.01 is not. Reading with a default of -1 makes a missing count fail, so 0 has to be stored
    // even before the first fine.
    for (Case c : {Case{60.0f, 0}, Case{60.01f, 1}, Case{120.0f, 1}, Case{0.0f, 0}}) {
        pass("PlayerVehicle", c.kmh);
        expected += c.fines;
        EXPECT_FLOAT_EQ(DataGame::Result, -2000.0f * static_cast<float>(expected)) << c.kmh;
        EXPECT_EQ(store().getInt("Multas", -1), expected) << c.kmh;
    }
    // Another tag at any speed changes nothing.
    find("Segundo")->tag = "Untagged";
    pass("Segundo", 200);
    EXPECT_EQ(store().getInt("Multas", -1), expected);

    vehicle("PlayerVehicle").KMh = 90;
    enterAll(radar(), "PlayerVehicle");
    frames(1);
    EXPECT_TRUE(shown("Multa"));
    seconds(7.9f);
    EXPECT_TRUE(shown("Multa"));
    seconds(0.2f);
    EXPECT_FALSE(shown("Multa"));
}

TEST_F(RadarTest, TheVehicleThatPassesIsMeasuredAfterSwitchingVehicles) {
    loadObjects();
    // The camera found the first truck at start; the player then drives the second one.
    ASSERT_EQ(radar().Bus, &vehicle("PlayerVehicle"));
    find("MainControl")->GetComponent<game::RodoSceneController>()->currentVehicle = 1;
    // The camera still holds the first truck in Bus. If it read that speed it would see 0 and miss
    // this fine; further down it would see 150 and fine a truck doing 40.
    vehicle("PlayerVehicle").KMh = 0;
    pass("Segundo", 100);
    EXPECT_EQ(store().getInt("Multas", -1), 1);
    vehicle("PlayerVehicle").KMh = 150;
    pass("Segundo", 40);
    EXPECT_EQ(store().getInt("Multas", -1), 1);
    EXPECT_FLOAT_EQ(DataGame::Result, -2000.0f);
}

TEST_F(RadarTest, TwoCamerasAddToOneStoredCount) {
    // Stored before the scene loads, so both cameras start from 5 and must end at 7. Each adding
    // to a copy of its own would leave 6.
    store().setInt("Multas", 5);
    loadObjects();
    pass("PlayerVehicle", 100, "Radar60");
    pass("PlayerVehicle", 100, "Radar80");
    EXPECT_EQ(store().getInt("Multas", -1), 7);
    EXPECT_EQ(radar("Radar80").MultasQtd, 7);
}

class FuelTest : public RoadFixture {
  protected:
    void SetUp() override {
        RoadFixture::SetUp();
        addTruck("PlayerVehicle", {0, 0, 0});
        objects.push_back(
            volume("Posto", {0, 1, 60},
                   {{"type", "GasStation"}, {"CanvasCombustivel", "Canvas/Combustivel"}, {"Som", "Posto"}},
                   {26, 6, 16}));
        // back() is still the station here; after the next push_back it would be the canvas.
        objects.back()["components"].push_back({{"type", "AudioSource"}, {"clip", "bomba"}, {"loop", true}});
        objects.push_back({{"name", "Canvas"},
                           {"components", Json::array({{{"type", "Canvas"}}})},
                           {"children", Json::array({widget("Combustivel", false)})}});
    }
    game::GasStation& posto() { return *component<game::GasStation>("Posto"); }
    game::RodoVehicleController& truck() { return *component<game::RodoVehicleController>("PlayerVehicle"); }
    // The engine stands still, so the tank changes only by the pump.
    void loadStation() {
        loadObjects();
        truck().theEngineIsRunning = false;
    }
    bool sounding() { return find("Posto")->GetComponent<engine::AudioSource>()->isPlaying(); }
    // Pumps for `s` seconds at `fps` frames a second from `start` litres; returns litres and reais.
    std::pair<float, float> fill(float start, float s, float fps) {
        // The vehicle must already have entered the station, as this does not do it. The money is
        // the fall in the balance, so a purchase comes out positive.
        truck().currentFuelLiters = start;
        const float before = DataGame::Result;
        posto().Abastecer(1);
        const int n = static_cast<int>(std::lround(s * fps));
        for (int i = 0; i < n; ++i) rt->frame(1.0f / fps);
        posto().Abastecer(0);
        return {truck().currentFuelLiters - start, before - DataGame::Result};
    }
};

TEST_F(FuelTest, FlowAndPriceArePerSecondAtAnyFrameRate) {
    loadStation();
    // The pump stays switched on until the truck arrives, which is why entering alone starts the
    // flow. It is switched off again before the timed fills.
    posto().Abastecer(1);
    frames(10);
    EXPECT_FLOAT_EQ(DataGame::Result, 0.0f);  // no vehicle yet: nothing
    truck().currentFuelLiters = 100;
    enterAll(posto(), "PlayerVehicle");
    EXPECT_TRUE(shown("Combustivel"));
    frames(1);
    EXPECT_GT(truck().currentFuelLiters, 100.0f);  // a vehicle that enters fills at once
    posto().Abastecer(0);

    for (float fps : {30.0f, 60.0f, 144.0f}) {
        // 12 litres at 25 each make 300. One frame brings 0.4 litres at 30 fps but 0.2 at 60, so a
        // fixed amount per frame could not pass at every rate.
        auto [litres, reais] = fill(100, 1.0f, fps);
        EXPECT_NEAR(litres, 12.0f, 0.01f) << fps;
        EXPECT_NEAR(reais, 300.0f, 0.2f) << fps;
        EXPECT_NEAR(reais, litres * 25.0f, 0.05f) << fps;
    }
}

TEST_F(FuelTest, AFullTankStopsThePumpAndThePumpPaysOnlyForWhatWentIn) {
    loadStation();
    enterAll(posto(), "PlayerVehicle");
    const float capacity = static_cast<float>(truck()._fuel.capacityInLiters);
    // Two seconds would deliver 24 litres but only 1.5 fit. At 0.2 litres a frame, seven frames
    // give 1.4 and the eighth only the last 0.1, so the price is 1.5 * 25 = 37.5.
    auto [litres, reais] = fill(capacity - 1.5f, 2.0f, 60);
    EXPECT_FLOAT_EQ(truck().currentFuelLiters, capacity);
    EXPECT_NEAR(litres, 1.5f, 1e-3f);
    EXPECT_NEAR(reais, 37.5f, 0.05f);
    EXPECT_FALSE(posto().Abastecendo);
    EXPECT_FALSE(sounding());

    auto [more, paid] = fill(capacity, 1.0f, 60);  // full already: nothing sold
    EXPECT_FLOAT_EQ(more, 0.0f);
    EXPECT_FLOAT_EQ(paid, 0.0f);
}

TEST_F(FuelTest, TheLevelIsSavedOnceWhenPumpingStopsAndLeavingStopsPumpAndSound) {
    loadStation();
    const std::string key = truck().NomeParaSalvar;
    ASSERT_FALSE(key.empty());
    enterAll(posto(), "PlayerVehicle");
    truck().currentFuelLiters = 50;
    // A marker: the tank climbs to about 62 in the next second, while this value must stay at 50
    // until pumping stops.
    store().setFloat(key, 50);
    posto().Abastecer(1);
    seconds(1);
    EXPECT_TRUE(sounding());
    EXPECT_FLOAT_EQ(store().getFloat(key, -1), 50.0f);  // not written while the fuel flows

    // The truck drives off mid-fill; one collider out is not yet leaving.
    auto cs = colliders("PlayerVehicle");
    // The other colliders are still inside, so filling goes on. exitAll() then reports this one
    // leaving a second time, which must do no harm.
    posto().onTriggerExit(cs.front());
    EXPECT_TRUE(posto().Abastecendo);
    exitAll(posto(), "PlayerVehicle");
    EXPECT_FALSE(posto().Abastecendo);
    EXPECT_FALSE(sounding());
    EXPECT_FALSE(shown("Combustivel"));
    EXPECT_EQ(posto().atual, nullptr);
    const float level = truck().currentFuelLiters;
    EXPECT_NEAR(store().getFloat(key, -1), level, 1e-4f);

    // Coming back does not start filling by itself.
    enterAll(posto(), "PlayerVehicle");
    seconds(1);
    EXPECT_FLOAT_EQ(truck().currentFuelLiters, level);
}

class FerryTest : public RoadFixture {};

// Entering moves Travessia to the respawn pose and hides it, shows Atracada, swaps the two barrier
// objects and enables both canvas zones.
TEST_F(FerryTest, EnteringTheLandingPutsTheFerryBackEveryTimeAndTheFareIsFifteen) {
    addTruck("PlayerVehicle", {0, 0, 0});
    objects.push_back({{"name", "Travessia"}, {"position", {300, 0, 900}}, {"active", true}});
    objects.push_back({{"name", "Atracada"}, {"active", false}});
    objects.push_back({{"name", "Bloqueio"}, {"active", true}});
    objects.push_back({{"name", "AntiQueda"}, {"active", false}});
    objects.push_back(freight_test::FreightFixture::zone("BalsaC", {50, 0, 50}, "Canvas/Embarque", false));
    objects.push_back(freight_test::FreightFixture::zone("Cidade", {80, 0, 50}, "Canvas/Cidade", false));
    // The volume spans z 85 to 115, so a truck at z = 100 is inside and one at 0 is outside.
    objects.push_back(volume("Atracadouro", {0, 1, 100},
                             {{"type", "Balsa"},
                              {"PosicaoRespawnBalsa", {10, -1, 120}},
                              {"PosicaoRespawnRotacao", 45},
                              {"BalsaRespawn", "Travessia"},
                              {"BalsaAtiva", "Atracada"},
                              {"ColisorBloqueio", "Bloqueio"},
                              {"ColisorAntiQueda", "AntiQueda"},
                              {"BalsaC", "BalsaC"},
                              {"TriggerCidade", "Cidade"}},
                             {26, 8, 30}));
    objects.push_back({{"name", "Canvas"},
                       {"components", Json::array({{{"type", "Canvas"}}})},
                       {"children", Json::array({widget("Embarque", false), widget("Cidade", false)})}});
    objects.push_back({{"name", "Pagamentos"}, {"components", Json::array({{{"type", "Dinheiro"}}})}});
    loadObjects();
    auto& balsa = *component<game::Balsa>("Atracadouro");
    // The second round puts Travessia and the barriers back by hand, to show that the landing acts
    // on a later entry too and not just the first.
    for (int round = 0; round < 2; ++round) {
        find("Travessia")->SetActive(true);
        find("Travessia")->transform().setPosition({300, 0, 900});
        find("Bloqueio")->SetActive(true);
        find("AntiQueda")->SetActive(false);
        find("PlayerVehicle")->transform().setPosition({0, 0.8f, 100});
        frames(3);
        EXPECT_TRUE(balsa.ToDentro);
        const auto& t = find("Travessia")->transform();
        EXPECT_NEAR((t.position() - engine::Vector3(10, -1, 120)).magnitude(), 0.0f, 1e-3f) << round;
        EXPECT_NEAR(t.eulerAngles().y, 45.0f, 1e-3f);
        EXPECT_FALSE(find("Travessia")->activeSelf());
        EXPECT_TRUE(find("Atracada")->activeSelf());
        EXPECT_FALSE(find("Bloqueio")->activeSelf());
        EXPECT_TRUE(find("AntiQueda")->activeSelf());
        EXPECT_TRUE(component<game::OffCanvas>("BalsaC")->enabled());
        EXPECT_TRUE(component<game::OffCanvas>("Cidade")->enabled());
        // Moving out clears ToDentro, so the next round counts as a new entry.
        find("PlayerVehicle")->transform().setPosition({0, 0.8f, 0});
        frames(3);
        EXPECT_FALSE(balsa.ToDentro);
    }
    const float before = DataGame::Result;
    component<game::Dinheiro>("Pagamentos")->Balsa();
    EXPECT_FLOAT_EQ(DataGame::Result, before - 15.0f);
}

}  // namespace
