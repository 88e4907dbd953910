// The career map as the generator makes it from content/world/mapa.json: every place the freight, toll,
// fuel, ferry, spawn and weather components look for, with its volume; routes between them on the
// generated road graph; the extent the career needs; the same bytes on every run.
#include <gtest/gtest.h>
#include <chrono>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "Geometry.h"
#include "WorldBuilder.h"
#include "WorldDesc.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFile.h"
#include "game/registry/Registry.h"
#include "game/world/GraphFile.h"
#include "game/world/RoadGraph.h"
#include "support/GameRuntime.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One object of the generated map with its pose in world space. The pointer aims into the parsed
// JSON tree, so that tree has to outlive each Placed. The yaw is in degrees and is a plain sum, so
// it can lie outside 0 to 360.
struct Placed {
    const json* object = nullptr;
    engine::Vector3 position;
    float yaw = 0;
};

// World pose of every object of the map template, by name (the first of a name, in tree order).
void collect(const json& o, const engine::Vector3& parentPos, float parentYaw,
             std::map<std::string, Placed>& out) {
    // The position in the file is relative to the parent, so it is turned by the parent's yaw and
    // added to the parent's world position below.
    engine::Vector3 local;
    if (o.contains("position")) local = {o["position"][0], o["position"][1], o["position"][2]};
    // std::cos and std::sin take radians, while the map stores degrees.
    const float r = parentYaw * 3.14159265f / 180.0f;
    // A turn about the vertical axis, with height simply added. With a parent yaw of 90, a child
    // at local (0, 0, 10) lands at x = 10, z = 0 from the parent. Pitch, roll and scale of the
    // parents are not applied.
    const engine::Vector3 pos =
        parentPos + engine::Vector3{local.x * std::cos(r) + local.z * std::sin(r), local.y,
                                    -local.x * std::sin(r) + local.z * std::cos(r)};
    // The object's own yaw does not move the object itself; it is passed down and turns the
    // children. A parent at 300 with a child rotated 90 gives 390, which is left unfolded.
    const float yaw = parentYaw + (o.contains("rotation") ? o["rotation"][1].get<float>() : 0.0f);
    // try_emplace keeps the entry that is already there, and it runs before the recursion, so a
    // parent wins over a descendant of the same name. Objects without a name share the empty key.
    out.try_emplace(o.value("name", ""), Placed{&o, pos, yaw});
    if (o.contains("children"))
        for (const json& c : o["children"]) collect(c, pos, yaw, out);
}

// True when at least one BoxCollider of the object has isTrigger set. A missing components list or
// a missing isTrigger counts as no trigger, and colliders of other types are not considered.
bool isTrigger(const Placed& p) {
    for (const json& c : p.object->value("components", json::array()))
        if (c.value("type", "") == "BoxCollider" && c.value("isTrigger", false)) return true;
    return false;
}

// Smallest angle between two headings, from 0 to 180 degrees, whatever number of full turns either
// one carries. For 350 and 10 the raw gap is 340 and the result 20; for 324 and -396 the gap is
// 720, which folds to 0.
float headingDifference(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Generates the whole map once for the suite and lets the tests share the result. Tests read
// folder "a" and the static members without changing them; the test that runs the generator again
// does so in a copy, which keeps the order of the tests irrelevant.
class CareerMap : public ::testing::Test {
  protected:
    static inline test_support::TempDir* dir = nullptr;
    static inline worldgen::BuildReport report;
    // Filled once by collect() and not changed afterwards, so pointers handed out by find() stay
    // valid through the suite.
    static inline std::map<std::string, Placed> placed;
    static inline worldgen::WorldDesc desc;

    // Each step feeds the next: the description is loaded, the world is built from it, and the
    // written template is read back and flattened into placed. The ASSERTs stop at the first
    // failure so that a later step does not run on missing input.
    static void SetUpTestSuite() {
        dir = new test_support::TempDir;
        // The loader reports through its returned string, where empty means success; desc is
        // filled in place and later serves as the reference for the island, the roads and the
        // ground level.
        ASSERT_EQ(worldgen::loadWorldDesc(RODOVIA_SOURCE_DIR "/content/world/mapa.json", desc), "");
        report = worldgen::buildWorld(
            desc, {dir->file("a"), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
        ASSERT_EQ(report.error, "");
        std::ifstream in(dir->file("a/templates/mapa.json"));
        // Static because the entries in placed point into this tree; a local would be destroyed on
        // return and leave them dangling.
        static json map = json::parse(in);
        collect(map, {0, 0, 0}, 0, placed);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // Null when the map has no object of that name. Where several objects share a name, this is
    // the first in tree order, as collect() stored it.
    const Placed* find(const std::string& name) const {
        auto it = placed.find(name);
        return it == placed.end() ? nullptr : &it->second;
    }
};

TEST_F(CareerMap, EveryPlaceThePartsNameIsThereWithItsVolume) {
    // Zones the player drives into are triggers; markers and loading points are plain objects.
    const std::vector<std::string> triggers = {
        // company zones and finish zones of the thirteen destinations and the two declared ones
        "FazCorvelo", "EmpCargTrans", "EmpBrLogis", "EmpAlphaTrans", "EmpNuvarMax", "FazVarno",
        "EmpMadeSãoJoão", "EmpRefinaria", "EmpDeltTrans", "TriMercadoTia", "TriEmpAlphaTrans",
        "TriRestaurante", "TriEmpNuvarMax", "TriHospital", "TriFazVarno", "TriObras", "TriFazCorvelo",
        "TriBorracharia", "TriEmpCargTrans", "TriEmpBrLogis", "TriPostoNuvar", "TriDeltaTrans",
        "TriEmpMadeSãoJoão", "TriRefinaria",
        // fuel stations, speed cameras, workshop, trailer yard, ferry landings
        "GasStationPostoBR", "GasStationPostoNEB", "GasStationPostoNuvar", "GasStationPostTorv",
        "Radar60Vila", "Radar80Oeste", "Radar80Norte", "CuboDesativa", "CT", "CB", "CG", "BalsaC",
        "TriggerIlha", "AbrigoChuva", "LuzVila", "Entrada", "Saida", "TrafficEnter", "TrafficExit"};
    for (const auto& name : triggers) {
        const Placed* p = find(name);
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(isTrigger(*p)) << name << " has no trigger volume";
    }
    const std::vector<std::string> objects = {"DestFzdCorvelo",   "DestCargTrans",
                                              "DestBrLogis",      "DestAlphaTrans",
                                              "DestNuvarMax",     "DestFzdVarno",
                                              "DestMadeSãoJoão",  "DestRefinaria",
                                              "DestDeltaTrans",   "FimMercadoTia",
                                              "FimAlphaTrans",    "FimRestaurante",
                                              "FimNuvarMax",      "FimHospital",
                                              "FimtFzdVarno",     "FimObras",
                                              "FimFzdCorvelo",    "FimBorracharia",
                                              "FimCargTrans",     "FimBrLogis",
                                              "FimPostoNuvar",    "FimDeltaTrans",
                                              "FimMadeSãoJoão",   "FimRefinaria",
                                              "PostoBR",          "PostoNEB",
                                              "PostoNuvar",       "PostTorv",
                                              "Posto1",           "Posto2",
                                              "Posto3",           "PedagioSul",
                                              "PedagioLeste",     "FaixaTrozoba",
                                              "FaixaSlaporra",    "Cancela",
                                              "Bloqueio",         "Oficina",
                                              "Garagem",          "IconeOficina",
                                              "PatioCarretas",    "BalsaCidade",
                                              "BalsaIlha",        "PosicaoBalsaCidade",
                                              "PosicaoBalsaIlha", "Ponte SP-310 Leste"};
    // These names need to exist but need no volume. EXPECT lets the loop go on, so one run lists
    // all the missing names.
    for (const auto& name : objects) EXPECT_NE(find(name), nullptr) << name;
    for (int i = 1; i <= 15; ++i) EXPECT_NE(find("PistasMolhada" + std::to_string(i)), nullptr) << i;

    // Loading points and spawn points face the headings the Parts give.
    const std::vector<std::pair<std::string, float>> headings = {
        {"SpawnFazendaCorvelo", 87},   {"SpawnCargoTrans", 118},    {"SpawnBRLogistica", -396},
        {"SpawnAlphaTransportes", 87}, {"SpawnNuvarMax", 87},       {"SpawnFazendaRaiodeSol", 43},
        {"SpawnMadeireira", -61},      {"SpawnRefinaria", -37.5f},  {"SpawnDeltaTransportes", -181},
        {"PontoSpawnCargo", 294},      {"PontoSpawnBrLog", 49.5f},  {"PontoSpawnAlpTrans", -90},
        {"PontoSpawnFazCorvelo", 266}, {"PontoSpawnFazRDS", 49.5f}, {"PontoSpawnMadeireira", 387.7f},
        {"PontoSpawnNuvarMax", 180},   {"PontoSpawnGarage", 90},    {"PontoSpawnIlha", 190},
        {"PontoSpawnDeltaa", 90}};
    // The table holds headings such as -396 and 387.7, and the collected yaws are sums over
    // parents, so the two are compared modulo a full turn: an object that faces 324 matches -396.
    for (const auto& [name, yaw] : headings) {
        const Placed* p = find(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_LT(headingDifference(p->yaw, yaw), 0.01f) << name << " faces " << p->yaw;
    }
    // The island spawn is on the island, the others on the mainland.
    const auto& island = desc.islands.front();
    // Distance on the ground plane from the centre of the first island in the description; height
    // is left out. The headings loop above has already asserted that PontoSpawnIlha exists, so
    // find() can be dereferenced here.
    EXPECT_LT((engine::Vector2{find("PontoSpawnIlha")->position.x, find("PontoSpawnIlha")->position.z} -
               island.center)
                  .magnitude(),
              island.radius);
    // Zones hold a truck with its trailer.
    const json& zone = find("EmpAlphaTrans")->object->at("components")[0]["size"];
    // The size is taken from the zone's first component, so the collider has to stay first in the
    // list. Index 0 is x and index 2 is z; the height is not checked.
    EXPECT_GE(zone[0].get<float>(), 20);
    EXPECT_GE(zone[2].get<float>(), 25);
}

// Tries all 9 × 17 = 153 pairs of company and target on the generated graph, in the direction from
// the company to the target.
TEST_F(CareerMap, EveryCompanyReachesEveryDestinationAndFuelStationByRoad) {
    game::GraphFileResult g = game::GraphFile::load(dir->file("a/gps/mapa.json"));
    ASSERT_TRUE(g.ok()) << g.error;
    game::RoadGraph graph(g.points);
    const std::vector<std::string> companies = {
        "SpawnFazendaCorvelo",   "SpawnCargoTrans", "SpawnBRLogistica",
        "SpawnAlphaTransportes", "SpawnNuvarMax",   "SpawnFazendaRaiodeSol",
        "SpawnMadeireira",       "SpawnRefinaria",  "SpawnDeltaTransportes"};
    const std::vector<std::string> targets = {
        "FimMercadoTia",     "FimAlphaTrans",     "FimRestaurante",     "FimNuvarMax",
        "FimHospital",       "FimtFzdVarno",      "FimObras",           "FimFzdCorvelo",
        "FimBorracharia",    "FimCargTrans",      "FimBrLogis",         "FimPostoNuvar",
        "FimDeltaTrans",     "GasStationPostoBR", "GasStationPostoNEB", "GasStationPostoNuvar",
        "GasStationPostTorv"};
    // Turns a place name into the index of its nearest graph point and checks that the point is
    // really at the place. It uses EXPECT because the ASSERT macros return void and cannot be used
    // in a lambda that returns a value; a missing name gives -1.
    auto node = [&](const std::string& name) {
        const Placed* p = find(name);
        EXPECT_NE(p, nullptr) << name;
        if (!p) return -1;
        const int32_t n = graph.FindNearestPoint(p->position);
        // The way in from the road reaches the spot itself (the pumps: the lane beside the middle one),
        // not the street that passes nearest.
        engine::Vector3 gap = graph.pontos()[static_cast<size_t>(n)].posicao - p->position;
        // The height is dropped so that the 5 unit limit measures the gap on the ground, not a
        // marker placed above or below the road.
        gap.y = 0;
        EXPECT_LT(gap.magnitude(), 5.0f) << name;
        return static_cast<int>(n);
    };
    double longest = 0;
    for (const auto& from : companies)
        for (const auto& to : targets) {
            const int a = node(from), b = node(to);
            std::vector<int32_t> route;
            // Stops at the first pair without a route, since the length below would mean nothing
            // for it.
            ASSERT_TRUE(graph.FindRoute(a, b, route)) << from << " → " << to;
            double length = 0;
            const auto pts = graph.positionsOf(route);
            // The length is the sum of the straight pieces between neighbouring points: (0,0,0),
            // (30,0,0), (30,0,40) gives 30 + 40 = 70. Starting at 1 makes an empty or single-point
            // route count as 0.
            for (size_t i = 1; i < pts.size(); ++i) length += (pts[i] - pts[i - 1]).magnitude();
            longest = std::max(longest, length);
        }
    // A delivery across the map takes several minutes at highway speed.
    EXPECT_GT(longest, 6000.0);
}

TEST_F(CareerMap, TollsCamerasAndPumpsCarryTheirRules) {
    // Returns a copy of the first component of that type, or a JSON null when the object or the
    // component is absent. Callers that read fields should check is_null() first where they want a
    // clear message, because value() throws on a null.
    auto component = [&](const std::string& name, const std::string& type) -> json {
        const Placed* p = find(name);
        if (!p) return nullptr;
        for (const json& c : p->object->value("components", json::array()))
            if (c.value("type", "") == type) return c;
        return nullptr;
    };
    for (const char* plaza : {"PedagioSul", "PedagioLeste"})
        EXPECT_FALSE(component(plaza, "MepPedagio").is_null()) << plaza;
    const std::vector<std::pair<std::string, std::string>> lanes = {{"Entrada", "MepPedagioEntrada"},
                                                                    {"Saida", "MepPedagioSaida"},
                                                                    {"TrafficEnter", "PedagioTrafficEnter"},
                                                                    {"TrafficExit", "PedagioTrafficExit"}};
    // The player's lane is the plaza's booth; each traffic lane is a booth of its own, with an arm the
    // traffic waits for.
    for (const auto& [name, type] : lanes)
        EXPECT_EQ(component(name, type).value("scriptPedagio", ""),
                  name.starts_with("Traffic") ? "Lugares/PedagioSul/FaixaTrozoba" : "Lugares/PedagioSul")
            << name;
    // The booth's arm and the traffic barrier below have to name the same Cancela object; with
    // different paths the traffic would wait on an arm that this booth does not turn.
    EXPECT_EQ(component("FaixaTrozoba", "MepPedagio").value("objetoPraRotacionar", ""),
              "Lugares/PedagioSul/FaixaTrozoba/Cancela");
    EXPECT_EQ(component("Linha", "TrafficBarrier").value("barrier", ""),
              "Lugares/PedagioSul/FaixaTrozoba/Cancela");

    // Cameras stand on the road they watch, not at sea level below it.
    for (const auto& [zone, limit] : std::vector<std::pair<std::string, float>>{
             {"Radar60Vila", 60}, {"Radar80Oeste", 80}, {"Radar80Norte", 80}, {"Radar80Leste", 80}}) {
        // A non-null result also proves that the object exists, which the find() a few lines below
        // relies on. Radar80Leste is not in the list of trigger zones, so this is where its
        // presence is checked.
        const json radar = component(zone, "Radar2");
        ASSERT_FALSE(radar.is_null()) << zone;
        EXPECT_EQ(radar.value("Tag", ""), "Player");
        // The default of 0 differs from each expected limit, so a camera without the field fails
        // too.
        EXPECT_FLOAT_EQ(radar.value("Limite", 0.0f), limit) << zone;
        // The world height is used, with parents included; a camera up to 10 units below the
        // general ground level still passes.
        EXPECT_GT(find(zone)->position.y, desc.groundLevel - 10) << zone;
    }
    for (const char* area :
         {"GasStationPostoBR", "GasStationPostoNEB", "GasStationPostoNuvar", "GasStationPostTorv"})
        EXPECT_FALSE(component(area, "GasStation").is_null()) << area;
    // The places' zones: a humming building, the washing spot, the workshop's automatic door, dirt on the
    // wheels where a dirt road begins.
    for (const auto& [zone, type] :
         std::vector<std::pair<std::string, std::string>>{{"ZonaArCondicionado", "House_Sounds"},
                                                          {"Lavagem", "Limpa_Roda"},
                                                          {"ZonaPortao", "PortaAuto"},
                                                          {"Terra1", "Sujeira_Roda"}})
        EXPECT_FALSE(component(zone, type).is_null()) << zone;
}

TEST_F(CareerMap, TheMapHasTheExtentAndRoadTheCareerNeeds) {
    // The size is the side of a square map, so 16e6 m² means at least 4000 m by 4000 m.
    EXPECT_GE(desc.size * desc.size, 16e6f);  // m²
    EXPECT_GE(report.roadKilometres, 40.0);
    EXPECT_GE(report.trees, 5000);
}

// Run again over its own earlier output (as every build does), the generator writes the same bytes, so it
// rewrites nothing: a game or test reading the folder meanwhile never finds a file missing or half written.
// What the earlier run left that this one does not make goes.
TEST_F(CareerMap, TheGeneratorWritesTheSameBytesTwiceAndRewritesNothing) {
    // The second run works on a copy, so "a" stays as the reference for the byte comparison and
    // for the other tests.
    fs::copy(dir->file("a"), dir->file("b"), fs::copy_options::recursive);
    const fs::path world = fs::path(dir->file("b")) / "generated/world";
    // Leftovers dated an hour back, which the next run has to delete: a texture, a mesh and an
    // abandoned temporary file.
    for (const char* stale : {"tex/antiga.png", "sobra.rvm", "sobra.rvm.tmp"}) {
        // The temporary stream closes at the end of this statement, so its write is finished
        // before the next line sets the older time; a later flush would make the file look new
        // again.
        std::ofstream(world / stale) << "left by an earlier run";
        fs::last_write_time(world / stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    // This one keeps its current time. Together with the aged sobra.rvm.tmp it pins the rule that
    // a recent .tmp file is spared and an old one is removed.
    std::ofstream(world / "fresca.rvm.tmp") << "another generator is writing this one";
    // Write times by relative path, taken after the leftovers are planted and before the second
    // run, so a file written again shows up as a changed time.
    std::map<std::string, fs::file_time_type> before;
    for (const auto& e : fs::recursive_directory_iterator(dir->file("b")))
        if (e.is_regular_file())
            before[fs::relative(e.path(), dir->file("b")).string()] = e.last_write_time();

    worldgen::BuildReport again =
        worldgen::buildWorld(desc, {dir->file("b"), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    ASSERT_EQ(again.error, "");
    for (const char* stale : {"tex/antiga.png", "sobra.rvm", "sobra.rvm.tmp"})
        EXPECT_FALSE(fs::exists(world / stale)) << stale;
    // remove() returns true when there was a file to delete, so this checks that the fresh file
    // survived and also clears it away. Left in place, it would make the file counts below differ.
    EXPECT_TRUE(fs::remove(world / "fresca.rvm.tmp"));

    std::map<std::string, std::string> a, b;
    // Loads each file under a root into memory, keyed by its path relative to that root so that
    // the two folders can be compared. Binary mode keeps the bytes unchanged.
    auto read = [](const fs::path& root, std::map<std::string, std::string>& out) {
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) {
                std::ifstream in(e.path(), std::ios::binary);
                out[fs::relative(e.path(), root).string()] =
                    std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            }
    };
    read(dir->file("a"), a);
    read(dir->file("b"), b);
    // Checked before the loop because the loop walks the names in "a" alone; the equal count is
    // what exposes an extra file in "b".
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(a.size(), 100u);
    for (const auto& [name, bytes] : a) {
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files into
        // the log.
        EXPECT_TRUE(b[name] == bytes) << name << " differs";
        // rfind with position 0 is a prefix test. Files under generated/ must keep their write
        // time; those elsewhere, such as the templates and the graph, are held to equal bytes
        // only.
        if (name.rfind("generated/", 0) == 0) {
            EXPECT_TRUE(fs::last_write_time(fs::path(dir->file("b")) / name) == before[name])
                << name << " rewritten";
        }
    }
}

TEST_F(CareerMap, TheTownIsDrawnInBlocksSoTheCameraCanLeaveOutThoseBehindIt) {
    const Placed* town = find("VilaEsperanca");
    ASSERT_NE(town, nullptr);
    int blocks = 0;
    for (const json& c : town->object->value("children", json::array())) {
        // Children whose name begins with Modelo carry the drawn meshes; the town's other children
        // are skipped.
        if (!c.value("name", "").starts_with("Modelo")) continue;
        ++blocks;
        std::string file;
        for (const json& comp : c["components"])
            if (comp.value("type", "") == "MeshFilter") file = comp.value("meshFile", "");
        // The mesh path in the template is relative to the output folder, hence the "a/" in front.
        // Reading the file back proves that it exists and parses, not just that it is named.
        std::string error;
        auto mesh = engine::MeshFile::read(dir->file("a/" + file), error);
        ASSERT_NE(mesh, nullptr) << file << ": " << error;
        // A block and the houses standing over its edges.
        EXPECT_LT(mesh->bounds().extents.x, 100.0f) << file;
        EXPECT_LT(mesh->bounds().extents.z, 100.0f) << file;
    }
    EXPECT_GE(blocks, 12);
    // A yard is small enough to stay whole.
    const Placed* yard = find("PatioCargoTransportes");
    ASSERT_NE(yard, nullptr);
    int yardModels = 0;
    // The bool adds 0 or 1, so this counts the model children.
    for (const json& c : yard->object->value("children", json::array()))
        yardModels += c.value("name", "").starts_with("Modelo");
    EXPECT_EQ(yardModels, 1);
}

// A damaged description is refused with the entry it names, and nothing is written.
TEST(CareerMapDescription, FaultsNameTheEntry) {
    test_support::TempDir dir;
    // Each text pairs with a fragment that the loader's message must contain. In the bridge case
    // the road has two points and the bridge runs from index 1 to index 1, so it spans nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "not a JSON object"},
        {R"({"roads":[{"name":"R","kind":"asfalto","points":[[0,0],[1,1]]}]})", "road R: kind \"asfalto\""},
        {R"({"roads":[{"name":"R","points":[[0,0]]}]})", "road R: points"},
        {R"({"roads":[{"name":"R","points":[[0,0],[5,5]],"bridges":[[1,1]]}]})",
         "road R: bridge point indices"},
        {R"({"places":[{"name":"P"}]})", "a place without name or kind"},
        {R"({"resolution":2})", "resolution"},
    };
    for (const auto& [text, message] : cases) {
        // A new description for each case, so that values read from one text cannot carry over
        // into the next.
        worldgen::WorldDesc d;
        const std::string err = worldgen::loadWorldDesc(dir.write("d.json", text), d);
        EXPECT_NE(err.find(message), std::string::npos) << text << " gave: " << err;
    }
    worldgen::WorldDesc d;
    // This text loads without error although its radar names a road that does not exist; the
    // reference is looked up when the world is built, so the error is expected from buildWorld
    // instead.
    ASSERT_EQ(worldgen::loadWorldDesc(dir.write("d.json", R"({"size":400,"resolution":101,
        "roads":[{"name":"R","points":[[0,0],[100,0]]}],
        "places":[{"name":"Radar","kind":"radar","road":"Nenhuma","center":[0,0]}]})"),
                                      d),
              "");
    EXPECT_NE(worldgen::buildWorld(d, {dir.file("c"), ""}).error.find("no road named \"Nenhuma\""),
              std::string::npos);
}

}  // namespace

TEST_F(CareerMap, EachFerryCrossesToTheOtherLandingsBerthAndTheLandingsPutTheOtherFerryBack) {
    // The same lookup as in the toll test: the first component of the type, or a JSON null when
    // the object or component is missing.
    auto component = [&](const std::string& name, const std::string& type) -> json {
        const Placed* p = find(name);
        if (!p) return nullptr;
        for (const json& c : p->object->value("components", json::array()))
            if (c.value("type", "") == type) return c;
        return nullptr;
    };
    // Names for one direction of the crossing: the landing, the ferry moored there and the zone
    // with its Balsa component, then the opposite landing and its ferry.
    struct Side {
        const char *landing, *ferry, *zone, *other, *otherFerry;
    };
    // The second row is the first with the ends swapped, so both directions go through the same
    // checks.
    for (Side s : {Side{"AtracadouroCidade", "BalsaCidade", "BalsaC", "AtracadouroIlha", "BalsaIlha"},
                   Side{"AtracadouroIlha", "BalsaIlha", "TriggerIlha", "AtracadouroCidade", "BalsaCidade"}}) {
        SCOPED_TRACE(s.ferry);
        // Paths as the components store them. For the city side own is
        // Lugares/AtracadouroCidade/BalsaCidade and across is Lugares/AtracadouroIlha/BalsaIlha.
        const std::string own = std::string("Lugares/") + s.landing + "/" + s.ferry;
        const std::string across = std::string("Lugares/") + s.other + "/" + s.otherFerry;
        const json body = component(s.ferry, "Rigidbody");
        ASSERT_FALSE(body.is_null());
        EXPECT_TRUE(body.value("isKinematic", false));
        const json crossing = component(s.ferry, "FerryCrossing");
        ASSERT_FALSE(crossing.is_null());
        // Both fields name the ferry at the far side: its place is the destination, and it is also
        // the counterpart of this one.
        EXPECT_EQ(crossing.value("destino", ""), across);
        EXPECT_EQ(crossing.value("OutraBalsa", ""), across);
        EXPECT_FALSE(component("Embarque", "OffCanvas").is_null());
        const json landing = component(s.zone, "Balsa");
        ASSERT_FALSE(landing.is_null());
        // The landing refers to the two ferries in opposite roles: the one to put back is across
        // the water, the active one is its own. Swapping the two paths would fail here.
        EXPECT_EQ(landing.value("BalsaRespawn", ""), across);
        EXPECT_EQ(landing.value("BalsaAtiva", ""), own);
        const engine::Vector3 berth{landing["PosicaoRespawnBalsa"][0], landing["PosicaoRespawnBalsa"][1],
                                    landing["PosicaoRespawnBalsa"][2]};
        // The stored berth is in world coordinates, so it is compared with the pose summed over
        // the parents. Moving the other landing without updating these numbers breaks the match.
        EXPECT_LT((berth - find(s.otherFerry)->position).magnitude(), 0.01f);
        EXPECT_NEAR(headingDifference(landing.value("PosicaoRespawnRotacao", 0.0f), find(s.otherFerry)->yaw),
                    0, 0.01f);
    }
    // Buttons call their targets by a path from the scene's root, where the map is one object among others:
    // a path relative to the map would miss (the ferry would never leave).
    std::function<void(const json&)> buttonsReachTheirTargets = [&](const json& o) {
        // Walks the tree from the given object down. A call passes when its target starts with
        // "/"; a call without a target reads as an empty string and fails.
        for (const json& c : o.value("components", json::array()))
            for (const json& call : c.value("onClick", json::array()))
                EXPECT_EQ(call.value("target", "").rfind("/", 0), 0u)
                    << o.value("name", "") << " calls " << call.value("target", "");
        for (const json& k : o.value("children", json::array())) buttonsReachTheirTargets(k);
    };
    buttonsReachTheirTargets(*find("Mapa")->object);
    // The two berths face each other across the water, a crossing of a few hundred metres.
    const float crossing = (find("BalsaCidade")->position - find("BalsaIlha")->position).magnitude();
    // Straight-line distance between the two ferries in their berths, height included.
    EXPECT_GT(crossing, 200.0f);
    EXPECT_LT(crossing, 600.0f);
}

TEST_F(CareerMap, AccidentScenesStandOnTheShouldersAndOnlyAFewAreThereOnAnyDrive) {
    const Placed* group = find("Acidentes");
    ASSERT_NE(group, nullptr);
    const json& scenes = group->object->at("children");
    ASSERT_GE(scenes.size(), 8u);
    for (const json& s : scenes) {
        SCOPED_TRACE(s.value("name", ""));
        // Acidente has to be the first component of each scene, since this line and the next read
        // index 0.
        ASSERT_EQ(s["components"][0].value("type", ""), "Acidente");
        // The default of -1 makes a scene without the field fail instead of passing unnoticed.
        EXPECT_EQ(s["components"][0].value("chanceDeAparecerEm100", -1), 10);
        // Beside a road, clear of its lanes: the nearest centre line is a few metres away.
        const engine::Vector2 at{s["position"][0].get<float>(), s["position"][2].get<float>()};
        // The loop keeps the distance to the closest centre line together with the half width of
        // that same road, so the limits below fit narrow and wide roads alike.
        float nearest = 1e30f, edge = 0;
        for (const worldgen::RoadDesc& r : desc.roads) {
            const float d = worldgen::polylineDistance(at, r.points);
            if (d < nearest) nearest = d, edge = r.halfWidth();
        }
        // With a half width of 4 the scene must stand more than 6 and less than 12 from the centre
        // line.
        EXPECT_GT(nearest, edge + 2.0f);
        EXPECT_LT(nearest, edge + 8.0f);
    }
    // Each drive keeps each scene with a chance of 11 in 100: over 40 drives some show, most do not.
    const json scene = {{"objects", json::array({*group->object})}};
    int kept = 0, drivesWithOne = 0;
    // Fixed seeds and a new runtime for each make the 40 drives independent of one another, while
    // the same numbers are tried on every run.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        auto runtime = test_support::makeContentRuntime(seed, 640, 360);
        engine::Runtime& rt = *runtime;
        auto errors = rt.loadSceneFromJson(scene, "Acidentes", "acidentes.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        // The scenes are counted after one frame has run, not straight after loading, so the
        // components have had their first frame to decide.
        rt.frame(1.0f / 60.0f);
        int here = 0;
        for (const json& s : scenes)
            if (rt.findByPath("Acidentes/" + s.value("name", ""))) ++here;
        // What stays is whole: the police car's light flashes.
        for (const json& s : scenes) {
            engine::GameObject* light =
                rt.findByPath("Acidentes/" + s.value("name", "") + "/Viatura/Giroflex");
            // Null is normal here: the scene was dropped, or it has no police car.
            if (light) {
                EXPECT_NE(light->GetComponent<engine::Light>(), nullptr);
            }
        }
        kept += here;
        drivesWithOne += here > 0;
    }
    // Kept scenes out of all the chances. With 8 scenes that is 320 chances, about 35 kept at 11
    // in 100, and the limits below allow between 16 and 64.
    const float share = static_cast<float>(kept) / static_cast<float>(40 * scenes.size());
    EXPECT_GT(share, 0.05f);
    EXPECT_LT(share, 0.2f);
    // With 8 scenes a drive shows at least one with probability 1 - 0.89^8, about 0.61, so roughly
    // 24 of the 40 drives are expected; more scenes raise that number.
    EXPECT_GE(drivesWithOne, 20);
}
