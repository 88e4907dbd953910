// The custom-map scene through the headless runner: a scripted player taps the path field, types the path
// of an OBJ file and presses "Carregar Mapa"; then starts the game.
#include <gtest/gtest.h>

#include <stb_image.h>

#include "RunnerSupport.h"
#include "engine/core/Json.h"

namespace {

using nlohmann::json;

const char* kWatch =
    "Tela:ObjFromFile.objPath,Tela:ObjFromFile.error,Tela:ObjFromFile.loading,MapaExemplo:GameObject."
    "activeSelf,"
    "Canvas/Default/CarregaMapa:GameObject.activeSelf,Canvas/Default/IniciarJogo:GameObject.activeSelf,"
    "CameraMapa:Transform.position,Jogo:GameObject.activeSelf";

// Taps the field (gui (200, 40) is 680 px up the 720 px screen), types, then taps the button.
json typeAndLoad(const std::string& path) {
    return json::array({
        {{"t", 0.1}, {"pointer", 0}, {"phase", "down"}, {"x", 200}, {"y", 680}},
        {{"t", 0.15}, {"pointer", 0}, {"phase", "up"}, {"x", 200}, {"y", 680}},
        {{"t", 0.2}, {"text", path}},
        {{"t", 0.3}, {"pointer", 0}, {"phase", "down"}, {"x", 510}, {"y", 680}},
        {{"t", 0.35}, {"pointer", 0}, {"phase", "up"}, {"x", 510}, {"y", 680}},
    });
}

json lastValues(const e2e::Result& r) {
    std::istringstream lines(r.out);
    std::string line, last;
    while (std::getline(lines, line))
        if (line.starts_with("{")) last = line;
    return last.empty() ? json() : json::parse(last)["values"];
}

e2e::Result runScript(const std::filesystem::path& dir, const json& script, const std::string& seconds) {
    std::ofstream(dir / "script.json") << script.dump();
    return e2e::run("--headless --scene CustomMap --seconds " + seconds + " --input " +
                    (dir / "script.json").string() + " --watch " + kWatch + " --telemetry -");
}

TEST(MapsCustomMap, APlayerLoadsAMapFromAPathAndStartsTheGame) {
    auto dir = e2e::tempDir("maps_custom");
    std::ofstream(dir / "pista.obj")
        << "o Pista_gencol_\nv -50 0 -50\nv 50 0 -50\nv 50 0 50\nv -50 0 50\n"
           "f 1 2 3\nf 1 3 4\no Poste_light_\nv 0 5 0\nv 1 5 0\nv 1 6 0\nf 5 6 7\n";
    const std::string path = (dir / "pista.obj").string();
    json script = typeAndLoad(path);
    script.push_back({{"t", 2.0}, {"press", "Canvas/Default/IniciarJogo"}});
    auto r = runScript(dir, script, "2.5");
    ASSERT_EQ(r.code, 0) << r.out;
    json v = lastValues(r);
    ASSERT_FALSE(v.is_null()) << r.out;
    EXPECT_EQ(v["Tela:ObjFromFile.objPath"], path);
    EXPECT_EQ(v["Tela:ObjFromFile.error"], "");
    EXPECT_EQ(v["Tela:ObjFromFile.loading"], false);
    EXPECT_EQ(v["MapaExemplo:GameObject.activeSelf"], false);
    EXPECT_EQ(v["Canvas/Default/CarregaMapa:GameObject.activeSelf"], false);
    EXPECT_EQ(v["Canvas/Default/IniciarJogo:GameObject.activeSelf"], false);  // pressed: the game is on
    EXPECT_EQ(v["Jogo:GameObject.activeSelf"], true);
    EXPECT_EQ(v["CameraMapa:Transform.position"], json::array({0.0, 4.0, 0.0}));
    std::filesystem::remove_all(dir);
}

// Share of a screenshot's pixels within `tol` of a colour.
double share(const std::string& png, int r, int g, int b, int tol = 24) {
    int w = 0, h = 0, n = 0;
    uint8_t* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!px) return -1;
    size_t hits = 0;
    for (size_t i = 0; i < static_cast<size_t>(w) * h * 3; i += 3)
        hits +=
            std::abs(px[i] - r) <= tol && std::abs(px[i + 1] - g) <= tol && std::abs(px[i + 2] - b) <= tol;
    stbi_image_free(px);
    return static_cast<double>(hits) / (static_cast<double>(w) * h);
}

// What the player sees: the overview leaves out the minimap's route mesh (the example map's yellow route,
// layer 8), and after "Iniciar Jogo" the truck's camera shows the map with the gauges over it, not an empty
// sky-coloured screen.
TEST(MapsCustomMap, TheOverviewHidesTheMinimapRouteAndTheStartedGameIsDrawn) {
    auto dir = e2e::tempDir("maps_custom_view");
    auto r = e2e::run("--headless --scene CustomMap --seconds 1 --no-interface --screenshot " +
                      (dir / "overview.png").string() + " --at 0.8");
    if (r.out.find("this build has no renderer") != std::string::npos) GTEST_SKIP() << "no render system";
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_LT(share((dir / "overview.png").string(), 255, 217, 25), 0.002);  // the route's "Minimapa" yellow

    std::ofstream(dir / "pista.obj") << "o Pista_gencol_\nv -50 0 -50\nv 50 0 -50\nv 50 0 50\nv -50 0 50\n"
                                        "f 1 2 3\nf 1 3 4\n";
    json script = typeAndLoad((dir / "pista.obj").string());
    script.push_back({{"t", 2.0}, {"press", "Canvas/Default/IniciarJogo"}});
    std::ofstream(dir / "script.json") << script.dump();
    r = e2e::run("--headless --scene CustomMap --seconds 4 --input " + (dir / "script.json").string() +
                 " --screenshot " + (dir / "driving.png").string() + " --at 3.8");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string driving = (dir / "driving.png").string();
    EXPECT_LT(share(driving, 135, 184, 230, 8), 0.5);  // the window's clear colour: no camera drew
    EXPECT_GT(share(driving, 28, 28, 32, 10), 0.02);   // the gauge panel's body
    std::filesystem::remove_all(dir);
}

// A map large enough to take many frames to read finishes loading on the same frame in every run: the
// runner waits for the reading thread at a fixed point instead of following the wall clock.
TEST(MapsCustomMap, ABigMapFinishesLoadingOnTheSameFrameInEveryRun) {
    auto dir = e2e::tempDir("maps_custom_repeat");
    {
        std::ofstream obj(dir / "grande.obj");
        obj << "o Terreno_gencol_\n";
        const int n = 300;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                obj << "v " << x << " " << ((x * 7 + z * 3) % 5) * 0.1 << " " << z << "\n";
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const int a = z * (n + 1) + x + 1;
                obj << "f " << a << " " << a + 1 << " " << a + n + 2 << "\nf " << a << " " << a + n + 2 << " "
                    << a + n + 1 << "\n";
            }
    }
    std::ofstream(dir / "script.json") << typeAndLoad((dir / "grande.obj").string()).dump();
    std::vector<int> loadedAt;
    for (int run = 0; run < 3; ++run) {
        auto r =
            e2e::run("--headless --scene CustomMap --seconds 1.5 --input " + (dir / "script.json").string() +
                     " --watch Tela:ObjFromFile.loading,MapaExemplo:GameObject.activeSelf --telemetry -");
        ASSERT_EQ(r.code, 0) << r.out;
        std::istringstream lines(r.out);
        std::string line;
        int frame = -1;
        while (std::getline(lines, line)) {
            if (!line.starts_with("{")) continue;
            json j = json::parse(line);
            if (frame < 0 && j["values"]["MapaExemplo:GameObject.activeSelf"] == false) frame = j["frame"];
        }
        ASSERT_GT(frame, 0) << "the map never replaced the example:\n" << r.out;
        loadedAt.push_back(frame);
    }
    EXPECT_EQ(loadedAt[0], loadedAt[1]);
    EXPECT_EQ(loadedAt[0], loadedAt[2]);
    std::filesystem::remove_all(dir);
}

TEST(MapsCustomMap, AMissingOrBrokenFileKeepsTheExampleMapAndSaysWhy) {
    auto dir = e2e::tempDir("maps_custom_bad");
    std::ofstream(dir / "quebrado.obj") << "v 0 0 0\nv 1 0 0\nv 1 0 1\nf 1 2 7\n";
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "nao_existe.obj").string(), "Este arquivo não existe."},
        {dir.string(), "Este arquivo não existe."},
        {(dir / "quebrado.obj").string(), "quebrado.obj, linha 4"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        // The file is read on a worker thread while the runner simulates as fast as it can: a longer run
        // leaves the reader time on a busy machine.
        auto r = runScript(dir, typeAndLoad(path), "3");
        ASSERT_EQ(r.code, 0) << r.out;
        json v = lastValues(r);
        ASSERT_FALSE(v.is_null()) << r.out;
        EXPECT_NE(v["Tela:ObjFromFile.error"].get<std::string>().find(message), std::string::npos)
            << v["Tela:ObjFromFile.error"];
        EXPECT_EQ(v["MapaExemplo:GameObject.activeSelf"], true);
        EXPECT_EQ(v["Canvas/Default/IniciarJogo:GameObject.activeSelf"], false);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
