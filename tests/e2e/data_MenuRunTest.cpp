/*
 * Runs the Menu scene headless against a preference store in a temporary directory and checks both
 * what the screens show and what is left on disk. Telemetry from the child process gives the state
 * of the screens at chosen times; once the process has exited, the test opens the same store file
 * itself to read the saved values. The store directory is what links one run to the next, so the
 * order of steps matters: run, inspect the store, then start again on the same directory.
 */
#include <gtest/gtest.h>

#include "RunnerTelemetry.h"
#include "engine/store/PrefStore.h"

namespace {

using e2e::at;
using e2e::json;
using e2e::telemetry;

const std::string kMenu = "Canvas/Menu/";
// One comma-separated list without spaces, since the shell would split it there. It uses kMenu,
// which therefore has to be defined above it: constants in one file are initialised in order.
const std::string kWatch =
    "--watch " + kMenu + "TelaPerfil/Perfil/NomiJogador:GameObject.activeSelf," + kMenu +
    "TelaPerfil/Perfil/NomiJogador/Erro:GameObject.activeSelf," + kMenu +
    "TelaPerfil/Perfil/NomiEmpresa:GameObject.activeSelf," + kMenu + "NomeMotorista:Text.text," + kMenu +
    "NomeEmpresa:Text.text," + kMenu + "TelaPerfil/Sexo/Info:Text.text," + kMenu +
    "TelaPerfil/Sexo/Fem:Button.interactable," + kMenu + "Fundo/Rosa:GameObject.activeSelf," + kMenu +
    "TelaPerfil/Motorista/Ela:GameObject.activeSelf," + kMenu + "TelaTitulo:GameObject.activeSelf," + kMenu +
    "TelaPerfil:GameObject.activeSelf," + kMenu +
    "TelaPerfil/Pronto:Button.interactable,static:DataGame.Result";

// Input comes from a script with fixed times, and each check reads the state at a moment between
// its steps. Changing the times in the script means changing the times here.
TEST(DataMenu, ProfileScreensThroughScriptedInputAndBackOnTheNextStart) {
    auto dir = e2e::tempDir("data_menu");
    std::string script = std::string(RODOVIA_SOURCE_DIR) + "/tests/e2e/data_profile_script.json";
    auto r = e2e::run("--headless --scene Menu --seconds 1.2 --prefs " + dir.string() + " --input " + script +
                      " --set static:Reachability.force=Offline " + kWatch + " --telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    auto lines = telemetry(r.out);
    ASSERT_FALSE(lines.empty()) << r.out;
    // Captures lines by reference, so after the second run replaces them the same helper reads the
    // new telemetry. It takes the last line at or before t, and yields null when there is none,
    // which fails the comparisons.
    auto v = [&](double t, const std::string& what) { return at(lines, t, kMenu + what); };

    // A first start opens the profile, and it cannot be left before both names are in.
    EXPECT_EQ(v(0.05, "TelaPerfil:GameObject.activeSelf"), true);
    EXPECT_EQ(v(0.05, "TelaTitulo:GameObject.activeSelf"), false);
    EXPECT_EQ(v(0.05, "TelaPerfil/Pronto:Button.interactable"), false);
    EXPECT_EQ(v(0.05, "TelaPerfil/Perfil/NomiJogador:GameObject.activeSelf"), true);
    EXPECT_EQ(v(0.15, "TelaPerfil/Perfil/NomiJogador/Erro:GameObject.activeSelf"), true);  // confirmed empty
    EXPECT_EQ(v(0.15, "TelaPerfil/Perfil/NomiJogador:GameObject.activeSelf"), true);
    // A valid name closes the first box, appears on the menu and brings up the box for the
    // company.
    EXPECT_EQ(v(0.45, "TelaPerfil/Perfil/NomiJogador:GameObject.activeSelf"), false);
    EXPECT_EQ(v(0.45, "NomeMotorista:Text.text"), "João");
    EXPECT_EQ(v(0.45, "TelaPerfil/Perfil/NomiEmpresa:GameObject.activeSelf"), true);
    EXPECT_EQ(v(0.75, "TelaPerfil/Perfil/NomiEmpresa:GameObject.activeSelf"), false);
    EXPECT_EQ(v(0.75, "NomeEmpresa:Text.text"), "Transportes Serra");
    // Read as false at 0.05; it must become true only with both names in.
    EXPECT_EQ(v(0.75, "TelaPerfil/Pronto:Button.interactable"), true);
    EXPECT_EQ(v(0.85, "TelaPerfil/Sexo/Info:Text.text"), "FEMININO");
    EXPECT_EQ(v(0.85, "TelaPerfil/Sexo/Fem:Button.interactable"), false);
    EXPECT_EQ(v(0.95, "TelaPerfil/Sexo/Info:Text.text"), "MASCULINO");  // the choice can be changed back
    // The last choice made is the one that must reach the store and come back on the next start.
    EXPECT_EQ(v(1.1, "TelaPerfil/Sexo/Fem:Button.interactable"), false);
    EXPECT_EQ(v(1.1, "TelaPerfil/Sexo/Info:Text.text"), "FEMININO");

    {
        // The inner scope releases the store before the next run opens the same file.
        auto store = engine::PrefStore::open((dir / engine::kPrefStoreFileName).string());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getString("NomePlayer"), "João");
        EXPECT_EQ(store->getString("NomeEmpresa"), "Transportes Serra");
        EXPECT_EQ(store->getInt("id"), 3);
        EXPECT_EQ(store->getInt("SexoDoJogador"), 1);
        // Only the presence of these keys is checked, not their values.
        EXPECT_TRUE(store->hasKey("Dinheiro"));
        EXPECT_TRUE(store->hasKey("Carro15"));
        EXPECT_TRUE(store->hasKey("Colisoes"));
    }

    // The next start, offline again: the title opens, and the finished profile shows the stored choices.
    r = e2e::run("--headless --scene Menu --frames 2 --prefs " + dir.string() +
                 " --set static:Reachability.force=Offline " + kWatch + " --telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    lines = telemetry(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // Two frames end long before t = 1, so this time simply selects the last line.
    EXPECT_EQ(v(1, "TelaTitulo:GameObject.activeSelf"), true);
    EXPECT_EQ(v(1, "TelaPerfil:GameObject.activeSelf"), false);
    EXPECT_EQ(v(1, "TelaPerfil/Perfil/NomiJogador:GameObject.activeSelf"), false);
    EXPECT_EQ(v(1, "TelaPerfil/Perfil/NomiEmpresa:GameObject.activeSelf"), false);
    EXPECT_EQ(v(1, "NomeMotorista:Text.text"), "João");
    EXPECT_EQ(v(1, "TelaPerfil/Sexo/Info:Text.text"), "FEMININO");
    EXPECT_EQ(v(1, "Fundo/Rosa:GameObject.activeSelf"), true);
    EXPECT_EQ(v(1, "TelaPerfil/Motorista/Ela:GameObject.activeSelf"), true);
    std::filesystem::remove_all(dir);
}

TEST(DataMenu, DamagedStoreFileAtStartIsReportedAndTheMenuStartsFresh) {
    auto dir = e2e::tempDir("data_damaged");
    // Begins with the text of an SQLite header, but 0x5a stands where the real header has its
    // terminating zero byte, so the file looks like a database and cannot be read as one.
    std::ofstream(dir / engine::kPrefStoreFileName, std::ios::binary)
        << "SQLite format 3" << std::string(4096, '\x5a');
    auto r = e2e::run("--headless --scene Menu --frames 3 --prefs " + dir.string() +
                      " --watch static:DataGame.Result," + kMenu +
                      "TelaPerfil/Perfil/NomiJogador:GameObject.activeSelf --telemetry -");
    // A damaged store must not stop the game: the run still ends normally, with all three frames
    // written.
    ASSERT_EQ(r.code, 0) << r.out;
    auto lines = telemetry(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines.back()["values"]["static:DataGame.Result"], 0.0);
    EXPECT_EQ(lines.back()["values"][kMenu + "TelaPerfil/Perfil/NomiJogador:GameObject.activeSelf"], true);
    // The damaged file has to be kept under another name, not deleted or overwritten.
    bool movedAside = false;
    for (auto& e : std::filesystem::directory_iterator(dir))
        movedAside |= e.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_TRUE(movedAside);
    // A new store must now stand under the original name and open without any message.
    auto store = engine::PrefStore::open((dir / engine::kPrefStoreFileName).string());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->messages().empty());
    // The default of -1 tells a stored balance of zero from a missing key.
    EXPECT_EQ(store->getFloat("Dinheiro", -1), 0.0f);
    std::filesystem::remove_all(dir);
}

}  // namespace
