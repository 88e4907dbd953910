#include <gtest/gtest.h>

#include "RunnerTelemetry.h"
#include "engine/store/PrefStore.h"

namespace {

using e2e::at;
using e2e::firstTime;
using e2e::telemetryFile;

// Telemetry goes to a file: what the game logs on the way (a --set that only the menu scene can take) shares
// the runner's output with it.
const std::string kWatch =
    " --watch static:Scene.name,static:QualitySettings.level,static:QualitySettings.shadows,"
    "static:Time.timeScale,Canvas/Menu/NomeMotorista:Text.text,"
    "Canvas/Menu/TelaTitulo:GameObject.activeSelf --telemetry ";

// The whole way from a fresh store: the profile, the title, the dealership, a drive, the pause screen's
// settings, back to the menu and out; then the next start opens the title with the stored profile and
// settings in force.
TEST(GameFlow, FromAFreshStoreThroughADriveAndBackAndTheNextStartRemembers) {
    auto dir = e2e::tempDir("flow_run");
    std::string script = std::string(RODOVIA_SOURCE_DIR) + "/tests/e2e/flow_script.json";
    // The dealership's first vehicle (free) is the van; its quick freight ground stands in for the career
    // map.
    auto r = e2e::run("--headless --scene Menu --seconds 40 --prefs " + dir.string() + " --input " + script +
                      " --set static:Reachability.force=Offline"
                      " --set SelectionCar/Tela/Garagem/Comecar0:IniciarVeiculo.Cena=\"KombiTeste\"" +
                      kWatch + (dir / "run.jsonl").string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto lines = telemetryFile(dir / "run.jsonl");
    ASSERT_FALSE(lines.empty()) << r.out;
    EXPECT_EQ(at(lines, 0.05, "Canvas/Menu/TelaTitulo:GameObject.activeSelf"), false);  // the profile first
    EXPECT_EQ(at(lines, 0.95, "Canvas/Menu/TelaTitulo:GameObject.activeSelf"), true);
    // The dealership's start button took the van to the road.
    const double driving = firstTime(lines, "static:Scene.name", "KombiTeste");
    ASSERT_GT(driving, 1.0) << r.out;
    EXPECT_EQ(at(lines, 33.9, "static:Time.timeScale"), 0.0);  // paused
    EXPECT_EQ(at(lines, 35.1, "static:QualitySettings.level"), 5);
    EXPECT_EQ(at(lines, 35.1, "static:QualitySettings.shadows"), "Disable");
    EXPECT_EQ(at(lines, 35.9, "static:Scene.name"), "Menu");
    EXPECT_EQ(at(lines, 35.9, "static:Time.timeScale"), 1.0);
    EXPECT_LT(lines.back()["t"].get<double>(), 36.5);  // "Sair" ended the run
    {
        auto store = engine::PrefStore::open((dir / engine::kPrefStoreFileName).string());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getString("NomePlayer"), "João");
        EXPECT_EQ(store->getInt("quality"), 5);
        EXPECT_EQ(store->getInt("shadow"), 0);
        EXPECT_EQ(store->getFloat("Carro1"), 1.0f);  // the van was bought
        // 30 s of driving burnt fuel, and the van saved what its 80 l tank has left.
        ASSERT_TRUE(store->hasKey("CombustivelVan"));
        EXPECT_LT(store->getFloat("CombustivelVan"), 79.95f);
    }

    r = e2e::run("--headless --scene Menu --frames 2 --prefs " + dir.string() + kWatch +
                 (dir / "again.jsonl").string());
    ASSERT_EQ(r.code, 0) << r.out;
    lines = telemetryFile(dir / "again.jsonl");
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines.back()["values"]["static:QualitySettings.level"], 5);
    EXPECT_EQ(lines.back()["values"]["static:QualitySettings.shadows"], "Disable");
    EXPECT_EQ(lines.back()["values"]["Canvas/Menu/TelaTitulo:GameObject.activeSelf"], true);
    EXPECT_EQ(lines.back()["values"]["Canvas/Menu/NomeMotorista:Text.text"], "João");
    std::filesystem::remove_all(dir);
}

}  // namespace
