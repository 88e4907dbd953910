/*
 * Tests the vehicle showroom, the choice of vehicle for a driving scene, and the truck's paint.
 * Most tests build a scene as JSON, load it into a Runtime, drive it through component calls and
 * frames, and then check object flags, stored preferences or the material's colour. Showroom tests
 * share the static values of DataGame, and preferences that matter at start-up have to be written
 * before load(). The vehicle-choice test needs no Runtime: it filters scene JSON against an
 * in-memory PrefStore.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputTypes.h"
#include "engine/input/Text.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PrefStore.h"
#include "game/economy/DataGame.h"
#include "game/economy/EconomyTypes.h"
#include "game/garage/ColorPicker.h"
#include "game/garage/GarageTypes.h"
#include "game/garage/SelectionCar.h"
#include "game/garage/VeiculoEscolhido.h"
#include "game/services/CheckConnection.h"
#include "game/services/Reachability.h"
#include "game/services/ServiceTypes.h"

namespace {

using engine::Json;

// A dealership of `models` display models with every button, sheet, panel and watcher the screen drives.
Json dealership(int models, float highestIndex) {
    Json kids = Json::array(), sc = {{"type", "SelectionCar"}};
    // Adds one parent with n numbered children and stores the children's paths, in the same order,
    // under field: group("V", 3, "Veiculos") gives Sel/V/V0 to Sel/V/V2. The children start
    // inactive, so one that a test finds shown was switched on by the screen.
    auto group = [&](const std::string& name, int n, const std::string& field) {
        Json g = {{"name", name}, {"children", Json::array()}};
        Json refs = Json::array();
        for (int i = 0; i < n; ++i) {
            g["children"].push_back({{"name", name + std::to_string(i)}, {"active", false}});
            refs.push_back("Sel/" + name + "/" + name + std::to_string(i));
        }
        kids.push_back(g);
        sc[field] = refs;
    };
    group("V", models, "Veiculos");
    group("Ficha", 11, "FichaTecnica");
    group("Comprar", 11, "BotoesComprar");
    group("Pobre", 15, "DinheiroInsuficiente");
    group("Gratis", 7, "BotaoGratis");
    group("Comecar", 11, "BotaoComeçar");
    Json watchers = {{"name", "Con"}, {"children", Json::array()}};
    for (int j = 0; j < 7; ++j) {
        // Each watcher starts disabled, so an enabled one is the screen's doing. All seven point
        // at the parent Sel/Gratis: a watcher switches the whole group, while the screen switches
        // the single offers inside it.
        watchers["children"].push_back(
            {{"name", "C" + std::to_string(j)},
             {"components", {{{"type", "CheckConnection"}, {"enabled", false}, {"Botoes", "Sel/Gratis"}}}}});
        sc["Conexao"].push_back("Sel/Con/C" + std::to_string(j));
    }
    kids.push_back(watchers);
    kids.push_back({{"name", "Prox"}});
    kids.push_back({{"name", "Ant"}});
    kids.push_back({{"name", "Preco"}, {"components", {{{"type", "Text"}}}}});
    sc["BotaoProximo"] = "Sel/Prox";
    sc["BotaoAnterior"] = "Sel/Ant";
    sc["ValorVeiculos"] = "Sel/Preco";
    sc["QuantidadeVeiculos"] = highestIndex;
    // Prices by zero-based index, so slot n costs entry n - 1: slot 4 costs 85000 and slot 13
    // costs 500.
    sc["ValorCarros"] = {0,      45000,  60000,  85000, 110000, 140000, 175000, 210000,
                         260000, 320000, 400000, 0,     500,    500,    500};
    return {{"name", "Sel"}, {"components", {sc}}, {"children", kids}};
}

// The component types are registered before any load(), because scenes name their components by
// type. Reachability is forced online so that no result depends on the machine's network.
struct DealershipFixture : ::testing::Test {
    engine::Runtime rt{engine::Runtime::Options{}};
    DealershipFixture() {
        rt.log().echo = false;
        engine::installInput(rt);
        game::registerEconomyTypes(rt.types());
        game::registerServiceTypes(rt.types());
        game::registerGarageTypes(rt.types());
        game::Reachability::install(rt).settings.force = game::ReachabilityMode::Online;
        game::DataGame::reset();
    }
    // DataGame keeps its values in static members that outlive the Runtime, so they are cleared
    // again for the next test.
    ~DealershipFixture() override { game::DataGame::reset(); }
    // Plays one frame after loading, so tests begin with the screen already set up. highest is
    // separate from models to allow a mismatch, and holder = false leaves out the DataGame object.
    // The return type must stay void for ASSERT_TRUE to compile.
    void load(int models = 11, float highest = 10, bool holder = true) {
        Json objects = Json::array();
        if (holder)
            objects.push_back({{"name", "Data"}, {"tag", "DATA"}, {"components", {{{"type", "DataGame"}}}}});
        objects.push_back(dealership(models, highest));
        auto errors = rt.loadSceneFromJson({{"objects", objects}}, "Menu", "menu.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        frame();
    }
    void frame() {
        rt.frame(1.0f / 60);
        rt.prefs().commit();
    }
    game::SelectionCar& sel() { return *rt.findByPath("Sel")->GetComponent<game::SelectionCar>(); }
    // Reads the object's own flag, not its parents': an offer can count as shown while the group
    // around it is off.
    bool shown(const std::string& path) { return rt.findByPath("Sel/" + path)->activeSelf(); }
    bool watching(int j) {
        return rt.findByPath("Sel/Con/C" + std::to_string(j))
            ->GetComponent<game::CheckConnection>()
            ->enabled();
    }
    float& balance() { return game::DataGame::Result; }
};

TEST_F(DealershipFixture, FirstRunShowsTheFirstVehicleToBuyAndNoStartButton) {
    load();
    EXPECT_TRUE(shown("V/V0"));
    EXPECT_FALSE(shown("V/V1"));
    EXPECT_TRUE(shown("Comprar/Comprar0"));
    EXPECT_TRUE(shown("Ficha/Ficha0"));
    EXPECT_FALSE(shown("Ant"));
    EXPECT_TRUE(shown("Prox"));
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(shown("Comecar/Comecar" + std::to_string(i))) << i;
    EXPECT_EQ(rt.findByPath("Sel/Preco")->GetComponent<engine::Text>()->text, "0");
    // Every slot's ownership is stored, all fifteen.
    for (int n = 1; n <= 15; ++n) EXPECT_TRUE(rt.prefs().hasKey("Carro" + std::to_string(n))) << n;
}

TEST_F(DealershipFixture, SteppingShowsEachIndexsSheetPriceOfferAndStopsAtTheEnds) {
    load();
    sel().Anterior();  // the first index is as far back as it goes
    frame();
    EXPECT_EQ(game::DataGame::SelectionIndexCar, 0);
    for (int i = 1; i <= 10; ++i) {
        sel().Proximo();
        frame();
        std::string k = std::to_string(i);
        EXPECT_TRUE(shown("V/V" + k) && shown("Ficha/Ficha" + k) && shown("Comprar/Comprar" + k)) << i;
        EXPECT_FALSE(shown("V/V" + std::to_string(i - 1))) << i;
        for (int j = 0; j < 7; ++j) {
            // Offer j belongs to the vehicle at index j + 2. Index 2 shows Gratis0 and index 8
            // shows Gratis6, while 1, 9 and 10 give -1, 7 and 8, which match no offer.
            EXPECT_EQ(shown("Gratis/Gratis" + std::to_string(j)), i - 2 == j) << i << " " << j;
            EXPECT_EQ(watching(j), i - 2 == j) << i << " " << j;
        }
    }
    EXPECT_EQ(rt.findByPath("Sel/Preco")->GetComponent<engine::Text>()->text, "400000");
    EXPECT_FALSE(shown("Prox"));
    EXPECT_TRUE(shown("Ant"));
    sel().Proximo();
    frame();
    EXPECT_EQ(game::DataGame::SelectionIndexCar, 10);
}

TEST_F(DealershipFixture, PurchaseRules) {
    struct Case {
        const char* what;
        float balance;
        int slot;
        bool bought;
        float after;
    };
    // The debt rows show that balance >= price alone does not decide: -500 is below 0, yet slot 1
    // is handed over and the debt stays. In the second row 100000 - 45000 leaves 55000. A refusal
    // leaves the balance as it was.
    const Case cases[] = {
        {"balance equal to the price", 85000, 4, true, 0},
        {"more than the price", 100000, 2, true, 55000},
        {"short by one real", 84999, 4, false, 84999},
        {"free first slot with a debt", -500, 1, true, -500},
        {"free second slot with a debt", -500, 2, false, -500},  // slot 2 costs 45 000 here
        {"slot twelve, never shown", 500, 13, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the static values and the stored ones must go before load(), or a vehicle bought in
        // an earlier row would still be owned.
        game::DataGame::reset();
        rt.prefs().deleteAll();
        load();
        balance() = c.balance;
        EXPECT_EQ(sel().comprar(c.slot), c.bought);
        EXPECT_EQ(balance(), c.after);
        EXPECT_EQ(*game::DataGame::carroFloat(c.slot), c.bought ? 1.0f : 0.0f);
        EXPECT_EQ(shown("Pobre/Pobre" + std::to_string(c.slot - 1)), !c.bought);
        if (c.bought) {
            // Stored at once, balance and ownership in the same frame's commit.
            EXPECT_EQ(rt.prefs().getFloat("Dinheiro"), c.after);
            EXPECT_EQ(rt.prefs().getFloat("Carro" + std::to_string(c.slot)), 1.0f);
        }
    }
}

TEST_F(DealershipFixture, ZeroPriceIsFreeOnlyForTheFirstTwoSlots) {
    load();
    // Entries 1 and 2 are the prices of slots 2 and 3. With a balance of -10, slot 2 is given
    // away, but slot 3 goes by the ordinary comparison, and -10 does not cover 0.
    sel().ValorCarros[1] = 0;
    sel().ValorCarros[2] = 0;
    balance() = -10;
    EXPECT_TRUE(sel().comprar(2));
    EXPECT_FALSE(sel().comprar(3));
    EXPECT_EQ(balance(), -10);
    EXPECT_TRUE(shown("Pobre/Pobre2"));
}

TEST_F(DealershipFixture, AnOwnedVehicleIsNotSoldAgain) {
    load();
    balance() = 300000;
    ASSERT_TRUE(sel().comprar(5));
    // The button's own method and the direct call are both tried on the owned slot. One sale takes
    // 110000 from 300000; a second would leave 80000.
    sel().ComprarVeiculo5();
    EXPECT_FALSE(sel().comprar(5));
    EXPECT_EQ(balance(), 190000);
}

TEST_F(DealershipFixture, OwnershipOverridesTheSelection) {
    rt.prefs().setFloat("Carro5", 1.0f);
    rt.prefs().setFloat("Carro3", 2.0f);  // only exactly 1 means owned
    load();
    EXPECT_TRUE(game::DataGame::Carro5);
    EXPECT_FALSE(game::DataGame::Carro3);
    EXPECT_TRUE(shown("Comprar/Comprar0"));
    EXPECT_TRUE(shown("Ficha/Ficha0"));
    EXPECT_TRUE(shown("Comecar/Comecar4"));
    EXPECT_FALSE(shown("Comecar/Comecar2"));
    // Each call moves the index at once, so four calls reach index 4 and a single frame then
    // updates the display. Offer and watcher 2 belong to that index.
    for (int i = 0; i < 4; ++i) sel().Proximo();
    frame();
    // The owned vehicle on show: its start button, no buy or free offer.
    EXPECT_FALSE(shown("Comprar/Comprar4"));
    EXPECT_FALSE(shown("Gratis/Gratis2"));
    EXPECT_FALSE(watching(2));
    sel().Anterior();
    frame();
    EXPECT_TRUE(shown("Comecar/Comecar4"));  // start buttons stay on
}

TEST_F(DealershipFixture, TooFewModelsForTheHighestIndexStopsTheArrowsAtTheLastModel) {
    // Three models but a highest index of 10: the lower limit, 3 - 1 = 2, wins. Six presses would
    // run past it if only QuantidadeVeiculos counted.
    load(3, 10);
    for (int i = 0; i < 6; ++i) {
        sel().Proximo();
        frame();
    }
    EXPECT_EQ(game::DataGame::SelectionIndexCar, 2);
    EXPECT_TRUE(shown("V/V2"));
    EXPECT_FALSE(shown("Prox"));
}

TEST_F(DealershipFixture, WithoutADataHolderOwnershipIsNotOverwritten) {
    rt.prefs().setFloat("Carro4", 1.0f);
    load(11, 10, false);
    // With a DataGame object, start-up stores ownership for all fifteen slots; without one, its
    // cleared values must not replace the stored 1. load() has already played one frame, and this
    // is a second.
    frame();
    EXPECT_EQ(rt.prefs().getFloat("Carro4"), 1.0f);
}

TEST(VehicleChoice, TheDrivingSceneTakesTheOwnedChosenVehicleOfItsClass) {
    // Gives each case a fresh copy, because filterScene() changes the JSON it receives. Object 0
    // is the chooser and object 1 the vehicle, and the checks below rely on that order. Modelos is
    // indexed by TruckID.
    auto scene = [] {
        return Json::parse(R"({"objects":[
          {"name":"EscolhaVeiculo","components":[{"type":"VeiculoEscolhido","Veiculo":"PlayerVehicle",
            "Modelos":["", "fleet_leve", "", "fleet_toco"]}]},
          {"name":"PlayerVehicle","template":"fleet_truck"}]})");
    };
    struct Case {
        const char* what;
        int truckId;  // -1: none stored
        bool owned;
        std::string placed;
        int chosen;
    };
    const Case cases[] = {
        {"no choice stored", -1, false, "fleet_truck", -1},
        {"owned vehicle of the scene's class", 3, true, "fleet_toco", 3},
        {"not owned", 3, false, "fleet_truck", -1},
        {"another class", 2, true, "fleet_truck", -1},
        {"index past the list", 9, true, "fleet_truck", -1},
        {"negative index", -7, true, "fleet_truck", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = engine::PrefStore::openInMemory();
        if (c.truckId != -1) store->setInt("TruckID", c.truckId);
        // TruckID counts from zero and the Carro keys from one, so choice 3 needs Carro4. A
        // negative choice has no key, so -7 stores no ownership.
        if (c.owned && c.truckId >= 0) store->setFloat("Carro" + std::to_string(c.truckId + 1), 1.0f);
        Json s = scene();
        // Replaces the vehicle's template in the JSON, writes the accepted TruckID into the
        // chooser and records both in ultima. A choice that is not accepted gives -1 and keeps the
        // template.
        game::VeiculoEscolhido::filterScene("Caminhao", s, *store);
        EXPECT_EQ(s["objects"][1]["template"], c.placed);
        EXPECT_EQ(s["objects"][0]["components"][0]["TruckID"], c.chosen);
        EXPECT_EQ(game::VeiculoEscolhido::ultima.modelo, c.placed);
        EXPECT_EQ(game::VeiculoEscolhido::ultima.TruckID, c.chosen);
    }
    // A scene without the chooser is left alone.
    Json plain = Json::parse(R"({"objects":[{"name":"PlayerVehicle","template":"fleet_truck"}]})");
    Json before = plain;
    auto store = engine::PrefStore::openInMemory();
    store->setInt("TruckID", 1);
    game::VeiculoEscolhido::filterScene("X", plain, *store);
    EXPECT_EQ(plain, before);
}

}  // namespace

namespace {

struct PaintFixture : ::testing::Test {
    engine::Runtime rt{engine::Runtime::Options{}};
    PaintFixture() {
        rt.log().echo = false;
        engine::registerRenderTypes(rt.types());
        game::registerGarageTypes(rt.types());
    }
    // The driver on foot is tagged "Player" too and comes first; the truck carries the colour holder.
    void load() {
        // CarID 3 ties the loader to the key TruckColor3. The loader lists eight colours and the
        // picker three, so an index can be valid for one and not for the other.
        auto errors = rt.loadSceneFromJson(Json::parse(R"({"objects":[
          {"name":"Motorista","tag":"Player"},
          {"name":"Caminhao","tag":"Player","children":[
            {"name":"Pintura","components":[{"type":"MaterialAsset"},
              {"type":"ColorLoader","mat":"Caminhao/Pintura","CarID":"3",
               "Colors":["#FF0000","#00FF00","#0000FF","#FFFF00","#FFFFFF","#00000000","#808080","#FF8000"]}]}]},
          {"name":"Oficina","components":[{"type":"ColorPicker","Colors":["#FF0000","#00FF00","#0000FF"]}]}]})"),
                                           "Caminhao", "caminhao.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        rt.frame(1.0f / 60);
    }
    engine::Color paint() {
        return rt.findByPath("Caminhao/Pintura")
            ->GetComponent<engine::MaterialAsset>()
            ->sharedMaterial()
            ->color;
    }
    game::ColorPicker& picker() { return *rt.findByPath("Oficina")->GetComponent<game::ColorPicker>(); }
};

TEST_F(PaintFixture, TheStoredColourOfThisVehicleIsAppliedWhenItStarts) {
    struct Case {
        int stored;
        engine::Color expected;
    };
    // Index 7 is #FF8000, whose green is 0x80 = 128, hence 128 / 255. Index 8 is one past the
    // eight colours and -1 lies below them; both give white, even after the first row's orange.
    const Case cases[] = {
        {7, engine::Color(1, 128 / 255.0f, 0, 1)}, {8, engine::Color::white()}, {-1, engine::Color::white()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before load(), since the loader applies the colour at start; reloading for each
        // row starts it again.
        rt.prefs().setInt("TruckColor3", c.stored);
        load();
        EXPECT_EQ(paint(), c.expected);
    }
}

TEST_F(PaintFixture, ChoosingAColourPaintsTheTruckAndStoresItForTheVehicleDriven) {
    load();
    picker().SetColor(2);  // no "TruckID": the choice goes to vehicle 0
    EXPECT_EQ(rt.prefs().getInt("TruckColor0", -1), 2);
    EXPECT_EQ(paint(), engine::Color(0, 0, 1, 1));
    rt.prefs().setInt("TruckID", 3);
    picker().SetColor(1);
    EXPECT_EQ(rt.prefs().getInt("TruckColor3", -1), 1);
    EXPECT_EQ(paint(), engine::Color(0, 1, 0, 1));
    // A colour the list does not have changes nothing.
    picker().SetColor(3);
    picker().SetColor(-1);
    // The picker's list ends at index 2, so 3 is refused although the loader has a colour there.
    // Neither the preference nor the paint moves.
    EXPECT_EQ(rt.prefs().getInt("TruckColor3", -1), 1);
    EXPECT_EQ(paint(), engine::Color(0, 1, 0, 1));
}

}  // namespace

namespace {

TEST_F(DealershipFixture, AConnectionWatcherShowsItsOffersOnlineAndStaysWithItsScene) {
    load();
    for (int i = 0; i < 2; ++i) sel().Proximo();  // index 2: the first free offer and its watcher
    frame();
    ASSERT_TRUE(watching(0));
    EXPECT_TRUE(shown("Gratis"));
    game::Reachability::instance()->settings.force = game::ReachabilityMode::Offline;
    frame();
    EXPECT_FALSE(shown("Gratis"));
    auto* w = rt.findByPath("Sel/Con/C0")->GetComponent<game::CheckConnection>();
    EXPECT_TRUE(w->NotConected);
    EXPECT_FALSE(w->Conected);
    game::Reachability::instance()->settings.force = game::ReachabilityMode::Online;
    frame();
    EXPECT_TRUE(shown("Gratis"));
    // The watchers go with the menu: the next scene has none of them.
    ASSERT_TRUE(rt.loadSceneFromJson({{"objects", Json::array()}}, "Outra", "outra.json").empty());
    // w must not be used from here on, because its object went with the menu.
    EXPECT_TRUE(rt.FindObjectsOfType<game::CheckConnection>(true).empty());
}

}  // namespace
