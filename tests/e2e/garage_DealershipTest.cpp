/*
 * Drives the dealership menu and the career map through the headless runner and reads the results
 * back from telemetry by run time. The dealership tests write a starting balance into a store in a
 * temporary folder, let the runner play garage_script.json against it, then reopen the store to
 * see what reached the disk. One lets the run finish, the other kills it just after the purchase.
 * The spawn test needs no seeded store: it compares the truck's pose with target positions watched
 * in the same run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RunnerTelemetry.h"
#include "engine/store/PrefStore.h"

namespace {

using e2e::at;
using e2e::json;
using e2e::telemetry;

// Stays void because the ASSERT macros return without a value. It must run before the runner
// starts, since the balance is picked up from this file.
void seedStore(const std::filesystem::path& dir, float balance) {
    auto store = engine::PrefStore::open((dir / engine::kPrefStoreFileName).string());
    ASSERT_NE(store, nullptr);
    store->setFloat("Dinheiro", balance);
    ASSERT_TRUE(store->commit());
}

// Must stay above kWatch, which is built from it at start-up: constants in one file are
// initialised in the order they are written.
const std::string kTela = "SelectionCar/Tela/";
const std::string kWatch =
    "--watch static:DataGame.Result,static:DataGame.SelectionIndexCar," + kTela +
    "DesejaComprar1:GameObject.activeSelf," + kTela + "DinheiroInsuficiente3:GameObject.activeSelf," + kTela +
    "Garagem/Comecar1:GameObject.activeSelf," + kTela + "Comprar/Comprar1:GameObject.activeSelf," + kTela +
    "Comprar/Comprar2:GameObject.activeSelf," + kTela + "Fichas/Ficha2:GameObject.activeSelf," + kTela +
    "ValorVeiculos:Text.text,static:EscolhaDeVeiculo.cena,static:EscolhaDeVeiculo.modelo," +
    "static:EscolhaDeVeiculo.TruckID";

TEST(Dealership, StepBuyFailAndStartAnOwnedVehicleThroughScriptedInput) {
    auto dir = e2e::tempDir("dealership");
    seedStore(dir, 100000);
    std::string script = std::string(RODOVIA_SOURCE_DIR) + "/tests/e2e/garage_script.json";
    // One second of run is just enough for the last sample, taken at 0.99 s.
    auto r = e2e::run("--headless --scene Menu --seconds 1.0 --prefs " + dir.string() + " --input " + script +
                      " --set static:Reachability.force=Offline " + kWatch + " --telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    auto lines = telemetry(r.out);
    ASSERT_FALSE(lines.empty()) << r.out;
    auto v = [&](double t, const std::string& what) { return at(lines, t, what); };
    auto screen = [&](double t, const std::string& what) { return at(lines, t, kTela + what); };

    EXPECT_EQ(v(0.05, "static:DataGame.Result"), 100000.0);
    EXPECT_EQ(v(0.15, "static:DataGame.SelectionIndexCar"), 1);
    EXPECT_EQ(screen(0.15, "ValorVeiculos:Text.text"), "45000");
    EXPECT_EQ(screen(0.25, "DesejaComprar1:GameObject.activeSelf"), true);  // asks first
    // Opening the question panel must not charge yet; the 45 000 goes at the next sample, leaving
    // 55 000.
    EXPECT_EQ(v(0.25, "static:DataGame.Result"), 100000.0);
    // Bought: the price is taken, the buy button gives way to the start button.
    EXPECT_EQ(v(0.35, "static:DataGame.Result"), 55000.0);
    EXPECT_EQ(screen(0.35, "DesejaComprar1:GameObject.activeSelf"), false);
    EXPECT_EQ(screen(0.35, "Comprar/Comprar1:GameObject.activeSelf"), false);
    EXPECT_EQ(screen(0.35, "Garagem/Comecar1:GameObject.activeSelf"), true);
    // 60 000 with 55 000: the not-enough-money panel, nothing taken; its OK closes it.
    EXPECT_EQ(screen(0.45, "Fichas/Ficha2:GameObject.activeSelf"), true);
    EXPECT_EQ(screen(0.65, "DinheiroInsuficiente3:GameObject.activeSelf"), true);
    EXPECT_EQ(v(0.65, "static:DataGame.Result"), 55000.0);
    // The buy button is still there, so the refused vehicle did not become owned.
    EXPECT_EQ(screen(0.65, "Comprar/Comprar2:GameObject.activeSelf"), true);
    EXPECT_EQ(screen(0.75, "DinheiroInsuficiente3:GameObject.activeSelf"), false);
    // The start button opens the rigid trucks' scene with the vehicle just bought.
    EXPECT_EQ(v(0.99, "static:EscolhaDeVeiculo.cena"), "Caminhao");
    EXPECT_EQ(v(0.99, "static:EscolhaDeVeiculo.modelo"), "fleet_leve");
    EXPECT_EQ(v(0.99, "static:EscolhaDeVeiculo.TruckID"), 1);

    // Reopened after the runner has exited, so these checks see what was saved and not the values
    // it held in memory.
    auto store = engine::PrefStore::open((dir / engine::kPrefStoreFileName).string());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getFloat("Dinheiro"), 55000.0f);
    EXPECT_EQ(store->getFloat("Carro2"), 1.0f);
    EXPECT_EQ(store->getFloat("Carro3"), 0.0f);
    // The default of -1 tells a missing key apart from the stored id 1.
    EXPECT_EQ(store->getInt("TruckID", -1), 1);
    std::filesystem::remove_all(dir);
}

// Runs the menu with the purchase at t = 0.3 s and kills the runner with SIGKILL as soon as a completed
// frame shows the lowered balance (or after `afterLines` more lines). A telemetry line is written only
// after its frame was committed.
json runUntilBoughtAndKill(const std::filesystem::path& dir, int afterLines) {
    std::string script = std::string(RODOVIA_SOURCE_DIR) + "/tests/e2e/garage_script.json";
    // The frame limit is far beyond the purchase, so the callback below ends the run, not the
    // limit.
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "Menu",
                                     "--frames",
                                     "100000",
                                     "--prefs",
                                     dir.string(),
                                     "--input",
                                     script,
                                     "--watch",
                                     "static:DataGame.Result",
                                     "--telemetry",
                                     "-"};
    json last;
    // Below zero means the purchase has not been seen, above zero is the number of lines still to
    // let through, and zero means kill now. With afterLines 0 the line that first shows 55 000
    // stops the run; with 1 it sets the count to 1 and the following line brings it to 0.
    int countdown = -1;
    e2e::runUntilKilled(args, [&](const json& line) {
        last = line;
        // Counting down comes before the count is set, so the line that shows the purchase is not
        // itself counted.
        if (countdown > 0) --countdown;
        if (countdown < 0 && line["values"]["static:DataGame.Result"] == 55000.0) countdown = afterLines;
        return countdown != 0;
    });
    // If the balance never dropped, this is the last line seen, or null when there was none, and
    // the caller's check on it fails.
    return last;
}

TEST(Dealership, APurchaseSurvivesKillNineRightAfter) {
    for (int afterLines : {0, 1}) {
        auto dir = e2e::tempDir("dealership_kill" + std::to_string(afterLines));
        seedStore(dir, 100000);
        json last = runUntilBoughtAndKill(dir, afterLines);
        // Checked before the store, so that a purchase that never happened is not mistaken for one
        // that was lost on disk.
        ASSERT_EQ(last["values"]["static:DataGame.Result"], 55000.0) << last.dump();
        auto store = engine::PrefStore::open((dir / engine::kPrefStoreFileName).string());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getFloat("Dinheiro"), 55000.0f);
        // Balance and ownership must survive together: money taken without the vehicle would be as
        // wrong as losing both.
        EXPECT_EQ(store->getFloat("Carro2"), 1.0f);
        std::filesystem::remove_all(dir);
    }
}

}  // namespace

namespace {

// The ten spawn buttons' operations, one every 1.5 s on the career map, each given 1.45 s to settle.
TEST(SpawnOnTheMap, EachOfTheTenPlacesPutsTheTruckUprightAndAtRestOnTheRoad) {
    // The order matters: entry i pairs with yaws[i] and with the button the script presses at 0.3
    // + 1.5 * i seconds.
    const char* fields[] = {"PosCargo",      "PosBrLog",    "PosAlpTrans", "PosFazCorvelo", "PosFazRDS",
                            "PosMadeireira", "PosNuvarMax", "PosGarage",   "PosIlha",       "PosDeltaa"};
    const float yaws[] = {294, 49.5f, 270, 266, 49.5f, 27.7f, 180, 90, 190, 90};
    std::string watch =
        "PlayerVehicle:Transform.position,PlayerVehicle:Transform.eulerAngles,"
        "PlayerVehicle:Rigidbody.speed,InicioUI/TelaSpawn:GameObject.activeSelf";
    // Watching the target fields takes the expected positions from the scene itself, so moving a
    // spawn place needs no change here, though turning one does.
    for (const char* f : fields) watch += std::string(",InicioUI:SpawnInicial.") + f;
    std::string script = std::string(RODOVIA_SOURCE_DIR) + "/tests/e2e/garage_spawn_script.json";
    auto r = e2e::run("--headless --scene Caminhao --seconds 15.3 --input " + script + " --watch " + watch +
                      " --telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    auto lines = telemetry(r.out);
    ASSERT_FALSE(lines.empty()) << r.out;
    EXPECT_EQ(at(lines, 0.2, "InicioUI/TelaSpawn:GameObject.activeSelf"), true);  // up when the scene opens
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(fields[i]);
        // Samples just before the next press: 1.75 s for the first place, with the second press at
        // 1.8 s, and 15.25 s for the last, inside the 15.3 s run.
        double t = 0.3 + 1.5 * i + 1.45;
        json p = at(lines, t, "PlayerVehicle:Transform.position");
        json e = at(lines, t, "PlayerVehicle:Transform.eulerAngles");
        json target = at(lines, t, std::string("InicioUI:SpawnInicial.") + fields[i]);
        EXPECT_NEAR(p[0].get<double>(), target[0].get<double>(), 0.3);
        EXPECT_NEAR(p[2].get<double>(), target[2].get<double>(), 0.3);
        // Resting on the road: not fallen through it, not left hanging above it.
        EXPECT_GT(p[1].get<double>(), target[1].get<double>() - 1.0);
        EXPECT_LT(p[1].get<double>(), target[1].get<double>() + 0.1);
        // A plain difference is enough because no expected yaw lies near the 0/360 seam.
        EXPECT_NEAR(e[1].get<double>(), yaws[i], 0.5);
        // Brings angles just under 360 back to small negative ones: 359 becomes 539, wraps to 179
        // and ends as -1. Without this a slight tilt the other way would fail the limit of 3
        // degrees.
        double pitch = std::fmod(e[0].get<double>() + 180.0, 360.0) - 180.0;
        double roll = std::fmod(e[2].get<double>() + 180.0, 360.0) - 180.0;
        EXPECT_LT(std::abs(pitch), 3.0);
        EXPECT_LT(std::abs(roll), 3.0);
        EXPECT_LT(at(lines, t, "PlayerVehicle:Rigidbody.speed").get<double>(), 0.2);
        EXPECT_EQ(at(lines, t, "InicioUI/TelaSpawn:GameObject.activeSelf"), false);
    }
}

}  // namespace
