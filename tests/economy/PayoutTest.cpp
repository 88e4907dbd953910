/*
 * Builds small scenes as JSON, lets the payout holders bind to their buttons, and checks what
 * presses and calls by name do to the shared balance in DataGame::Result. Two tables drive the
 * broad checks, one for buttons and one for operations. The other tests follow the balance out to
 * the text and the store, or in from the store and the keyboard. Each test loads its scene and
 * runs a frame before it acts, and runs another frame before it reads the text or the stored
 * value.
 */
#include <optional>

#include "EconomyTestSupport.h"
#include "engine/input/Button.h"
#include "engine/input/Text.h"
#include "game/economy/Dinheiro.h"
#include "game/economy/DinheiroKombi.h"

using namespace economy_test;
using game::DataGame;

namespace {

struct ButtonCase {
    const char* field;
    float truck;
    float van;  // 0: the van holder has no such button
};
// Every pay button and what one press of it pays in the truck scenes and in the van scene.
const ButtonCase kButtons[] = {
    {"PagarMercadoTia3200", 3200, 2500},
    {"PagarAlphaTrans3600", 3600, 3000},
    {"PagarRestaurante1000", 1000, 600},
    {"PagarRestaurante1400", 1400, 1000},
    {"PagarHospital2800", 2800, 2100},
    {"PagarTvs4200", 4200, 3300},
    {"PagaFzdRaioSol", 2800, 2100},
    {"PagaProdutoQuimPorto2800", 2800, 2100},
    {"PagaPeçasFazendaCorvelo3600", 3600, 3000},
    {"PagaPneusBorracharia4200", 4200, 3300},
    {"PagaAgrotoxicoFzdCorvelo4600", 4600, 3500},
    {"PagaEletronicosCargoTrans", 2800, 2100},
    {"PagaEletronicos3600", 3600, 3000},
    {"PagaGraos4200", 4200, 3300},
    {"PagaCarne2800", 2800, 2100},
    {"PagaLeite3200", 3200, 2500},
    {"PagaMadeireira2800", 2800, 2100},
    {"PagaMadeireira3200", 3200, 2500},
    {"PagaMadeireira3600", 3600, 3000},
    {"PagaObras3200", 3200, 2500},
    {"PagaGasolina4200", 4200, 0},
    {"PagaAsfalto3200", 3200, 0},
    {"Paga4600BrLogs", 4600, 0},
    {"PagaQuerosene2800", 2800, 0},
    {"PagaConcreto3200", 3200, 0},
    {"PagaProdutosQuimicos4200", 4200, 0},
};

struct OperationCase {
    const char* name;
    float truck;
    std::optional<float> van;  // nullopt: absent from the van holder
};
// Amounts are signed, so Balsa takes 15 away. They are listed in full because a name does not give
// its amount: ANUNCIO25 adds 200 in one holder and 10 in the other.
const OperationCase kOperations[] = {
    {"MercadoTia3200", 3200, 2500},
    {"AlphaTransportes3600", 3600, 3000},
    {"Restaurante1400", 1400, 1000},
    {"Restaurante1000", 1000, 600},
    {"Hospital2800", 2800, 2100},
    {"Porto4200", 4200, 3300},
    {"FazendaCorvelo4600", 4600, 3500},
    {"VIAGEMSAOMARTINS", 2000, 2000},
    {"VIAGEM430", 430, 430},
    {"VIAGEM630", 630, 630},
    {"VIAGEM720", 720, 720},
    {"VIAGEM780", 780, 780},
    {"ANUNCIO25", 200, 10},
    {"A3M", 1500000, std::nullopt},
    {"BonusPlayer", 5000, std::nullopt},
    {"Balsa", -15, std::nullopt},
    {"NatalNuvar", 15000, std::nullopt},
};

// A scene with the data holder, a payout holder of `type` whose button fields point at one button each,
// and its balance text.
std::string payoutScene(const std::string& type, bool van, const std::string& extra = "") {
    engine::Json holder = {{"type", type}, {"MoneyUI", "HUD/Money"}};
    engine::Json buttons = engine::Json::array();
    for (const ButtonCase& b : kButtons) {
        // A row without a van amount gets neither the field nor the button object, which is why
        // the lookup in the van pass must return null.
        if (van && b.van == 0) continue;
        // The path and the button's own name both come from the field name, so the reference
        // resolves to the child of HUD added on the next line.
        holder[b.field] = std::string("HUD/") + b.field;
        buttons.push_back({{"name", b.field}, {"components", {{{"type", "Button"}}}}});
    }
    buttons.push_back({{"name", "Money"}, {"components", {{{"type", "Text"}}}}});
    engine::Json payout = {{"name", "Payout"}, {"components", {holder}}};
    // The extra keys are merged into the holder and replace keys of the same name. The guard is
    // needed because parsing empty text throws.
    if (!extra.empty()) payout["components"][0].update(engine::Json::parse(extra));
    // The data holder must stay first: one test removes it with erase(0).
    engine::Json scene = {
        {"objects", {engine::Json::parse(kHolder), payout, {{"name", "HUD"}, {"children", buttons}}}}};
    return scene.dump();
}

using PayoutTest = EconomyFixture;

TEST_F(PayoutTest, EveryPayButtonPaysItsJobInTheTruckAndTheVanScenes) {
    for (bool van : {false, true}) {
        SCOPED_TRACE(van ? "van" : "truck");
        load(payoutScene(van ? "DinheiroKombi" : "Dinheiro", van));
        frame();
        for (const ButtonCase& b : kButtons) {
            SCOPED_TRACE(b.field);
            auto* button = find<engine::Button>(std::string("HUD/") + b.field);
            if (van && b.van == 0) {
                EXPECT_EQ(button, nullptr);
                continue;
            }
            ASSERT_NE(button, nullptr);
            // The balance runs on from button to button, so only the difference is checked. In the
            // truck scene the first press leads from 0 to 3200 and the second to 6800, a
            // difference of 3600.
            float before = DataGame::Result;
            button->Press();
            EXPECT_EQ(DataGame::Result - before, van ? b.van : b.truck);
        }
    }
}

TEST_F(PayoutTest, OperationsAddTheirAmountsIncludingRenamedAndAbsentOnes) {
    // Both holders sit on one object and add to the same balance, so it is read again before the
    // van call.
    load(std::string(R"({"objects":[)") + kHolder +
         R"(, {"name":"P","components":[{"type":"Dinheiro"},{"type":"DinheiroKombi"}]}]})");
    frame();
    auto* truck = find<game::Dinheiro>("P");
    auto* van = find<game::DinheiroKombi>("P");
    for (const OperationCase& op : kOperations) {
        SCOPED_TRACE(op.name);
        // The running total stays well below 16777216, so float differences are exact and can be
        // compared for equality, even after the 1500000 entry.
        float before = DataGame::Result;
        ASSERT_TRUE(call(truck, op.name));
        EXPECT_EQ(DataGame::Result - before, op.truck);
        before = DataGame::Result;
        // The result of call tells whether the holder has an operation of that name. A missing one
        // must report false and leave the balance as it was.
        EXPECT_EQ(call(van, op.name), op.van.has_value());
        EXPECT_EQ(DataGame::Result - before, op.van.value_or(0));
    }
}

TEST_F(PayoutTest, EachFrameShowsAndSavesTheBalanceWithItsSign) {
    load(payoutScene("Dinheiro", false));
    frame();
    auto* money = find<engine::Text>("HUD/Money");
    EXPECT_EQ(money->text, "R$ 0");
    DataGame::Result -= 2000;  // a speeding fine with an empty balance
    frame();
    EXPECT_EQ(money->text, "-R$ 2.000");
    EXPECT_EQ(store().getFloat("Dinheiro"), -2000.0f);
    find<engine::Button>("HUD/Paga4600BrLogs")->Press();
    // The press changes only the balance; this frame brings it to the text and the store. -2000 +
    // 4600 gives 2600.
    frame();
    EXPECT_EQ(money->text, "R$ 2.600");
    EXPECT_EQ(store().getFloat("Dinheiro"), 2600.0f);
}

TEST_F(PayoutTest, DeveloperKeysOnlyWorkWhenSwitchedOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // The balance is static and outlives the scene, so the second pass has to start from zero
        // again.
        DataGame::reset();
        load(payoutScene("Dinheiro", false, on ? R"({"developerKeys":true})" : ""));
        frame();
        auto* input = engine::Input::instance();
        input->queueKey(engine::KeyCode::E, true);  // the right indicator
        frame();
        EXPECT_EQ(DataGame::Result, on ? 90000.0f : 0.0f);
        input->queueKey(engine::KeyCode::E, false);
        input->queueKey(engine::KeyCode::T, true);  // entering or leaving a vehicle
        frame();
        frame();  // held: counts once
        input->queueKey(engine::KeyCode::T, false);
        frame();
        // With the keys on, E added 90000 and T takes 1000000 once, which leaves -910000. Counting
        // the held frame as well would give -1910000.
        EXPECT_EQ(DataGame::Result, on ? -910000.0f : 0.0f);
    }
}

TEST_F(PayoutTest, PayoutHolderWithoutADataHolderShowsAndKeepsTheStoredBalance) {
    // Stored before the scene loads, so that the holder finds 8000 to start from; the press then
    // adds 1000.
    store().setFloat("Dinheiro", 8000.0f);
    engine::Json scene = engine::Json::parse(payoutScene("Dinheiro", false));
    scene["objects"].erase(0);  // no data holder in this scene
    load(scene.dump());
    frame();
    EXPECT_EQ(find<engine::Text>("HUD/Money")->text, "R$ 8.000");
    find<engine::Button>("HUD/PagarRestaurante1000")->Press();
    frame();
    EXPECT_EQ(store().getFloat("Dinheiro"), 9000.0f);
}

TEST_F(PayoutTest, ButtonsStopPayingOnceTheHolderIsGone) {
    load(payoutScene("DinheiroKombi", true));
    frame();
    rt.Destroy(rt.findByPath("Payout"));
    // The frame gives the removal time to complete. The button lives under HUD and survives its
    // holder, so a listener left behind would still add 2500.
    frame();
    find<engine::Button>("HUD/PagarMercadoTia3200")->Press();
    EXPECT_EQ(DataGame::Result, 0.0f);
}

}  // namespace
