/*
 * Checks how a custom map's part names become game properties, how its collider mesh is built, and
 * what the map-info command prints. Small parts made by hand or OBJ text read from memory feed the
 * analysis directly, while the command tests write real files to a temporary directory and look at
 * the exit code, the output and the error text. The last test ties the chain together: it
 * generates the sample map afresh, compares it with the stored copy, then reads and analyses that
 * copy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/obj/ObjReader.h"
#include "game/maps/MapAnalysis.h"
#include "game/maps/MapColliderMesh.h"
#include "game/maps/MapInfoCommand.h"
#include "support/TempDir.h"
#include "tools/mapgen/MapGenerator.h"

namespace fs = std::filesystem;
using engine::ObjReader;
using engine::Vector3;
using game::MapPartInfo;
using ::testing::HasSubstr;

namespace {

// A unit triangle named `name`, lying at height y.
engine::ObjPart part(const std::string& name, float y = 0) {
    engine::ObjPart p;
    p.name = name;
    // This order winds the triangle upwards: (0, 0, 1) × (1, 0, 0) = (0, 1, 0), the same way as
    // the normals below.
    p.positions = {{0, y, 0}, {0, y, 1}, {1, y, 0}};
    p.normals.assign(3, Vector3::up());
    p.uvs.assign(3, {});
    p.submeshes.push_back({0, {0, 1, 2}});
    // The bounds are written by hand and must match the positions, because the lamp test takes its
    // expected middle from them.
    p.boundsMin = {0, y, 0};
    p.boundsMax = {1, y, 1};
    return p;
}

std::string readFile(const fs::path& p) {
    // Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
    // can't be opened gives an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One row of the marker table. Shadows and the minimap flag have no column, since the test derives
// them: a part casts shadows unless it is transparent, and it is on the minimap exactly when its
// layer is 8.
struct Expect {
    const char* name;
    bool collider;
    const char* tag;
    bool light;
    bool transparent;
    int layer;
};

}  // namespace

TEST(MapAnalysis, EachMarkerAppliesAndSeveralCombine) {
    // Markers are found inside the name and carry their own underscores, which is why two in a row
    // give a double one, as in "_gencol__dirt_". Without underscores, as in "gencol dirt light",
    // none applies.
    const Expect cases[] = {
        {"Estrada_gencol_", true, "", false, false, 0},
        {"Lama_dirt_", false, "dirt", false, false, 0},
        {"Cancela_posopen", false, "open", false, false, 0},
        {"Poste_light_", false, "", true, false, 0},
        {"Vidro_transparent_", false, "", false, true, 0},
        {"Rota_minimap_", false, "", false, false, 8},
        {"Terra_gencol__dirt_", true, "dirt", false, false, 0},
        {"_dirt_posopen", false, "open", false, false, 0},  // both tag markers: the later one stays
        {"Tudo_gencol__dirt__light__transparent__minimap_", true, "dirt", true, true, 8},
        {"Estrada_GENCOL_", false, "", false, false, 0},  // markers are case-sensitive
        {"gencol dirt light", false, "", false, false, 0},
        {"Casa", false, "", false, false, 0},
    };
    for (const Expect& e : cases) {
        // Height 5 instead of 0 makes the lamp check below cover y as well.
        MapPartInfo info = game::analyzePart(part(e.name, 5));
        // The markers stay in the name; the analysis doesn't strip them.
        EXPECT_EQ(info.name, e.name);
        EXPECT_EQ(info.collider, e.collider) << e.name;
        EXPECT_EQ(info.tag, e.tag) << e.name;
        EXPECT_EQ(info.light, e.light) << e.name;
        EXPECT_EQ(info.transparent, e.transparent) << e.name;
        EXPECT_EQ(info.castShadows, !e.transparent) << e.name;
        EXPECT_EQ(info.minimap, e.layer == 8) << e.name;
        EXPECT_EQ(info.layer, e.layer) << e.name;
        if (e.light) {
            // The middle is that of the bounds, (0 + 1) / 2 = 0.5 in x and z. The average of the
            // three corners would give 1/3.
            EXPECT_EQ(info.lightPosition, Vector3(0.5f, 5, 0.5f)) << "the lamp lights from its middle";
        }
    }
}

TEST(MapAnalysis, OnlyPartsWithAMeshAreMarked) {
    engine::ObjPart empty = part("Vazio_gencol__light_");
    // The vertices stay and only the triangles go, so it is the faces that decide whether a part
    // counts as having a mesh.
    empty.submeshes.clear();
    MapPartInfo info = game::analyzePart(empty);
    EXPECT_FALSE(info.collider);
    EXPECT_FALSE(info.light);
    EXPECT_EQ(info.triangles, 0u);
}

TEST(MapAnalysis, FollowsTheReadersOrderWithItsCounts) {
    // Zeta comes before Alfa, so sorting by name would show. Both parts draw on the same four "v"
    // lines, yet each counts its own: the quad has 4 vertices and is split into 2 triangles.
    engine::ObjReadResult r = ObjReader::readMemory(
        "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
        "o Zeta_light_\nf 1 2 3\no Alfa_gencol__dirt_\nf 1 2 3 4\n",
        {});
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<MapPartInfo> parts = game::analyzeMap(r.model);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "Zeta_light_");
    EXPECT_EQ(parts[0].triangles, 1u);
    EXPECT_TRUE(parts[0].light);
    EXPECT_EQ(parts[1].name, "Alfa_gencol__dirt_");
    EXPECT_EQ(parts[1].vertices, 4u);
    EXPECT_EQ(parts[1].triangles, 2u);
    EXPECT_TRUE(parts[1].collider);
    EXPECT_EQ(parts[1].tag, "dirt");
}

TEST(MapColliderMesh, WeldsTheSeamsTheReaderSplit) {
    // A cube with one normal per face: 24 render vertices on 8 corners.
    std::string obj =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
        "vn 0 0 -1\nvn 0 0 1\nvn -1 0 0\nvn 1 0 0\nvn 0 -1 0\nvn 0 1 0\no Caixa_gencol_\n"
        "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 5//3 8//3 4//3\n"
        "f 2//4 3//4 7//4 6//4\nf 1//5 2//5 6//5 5//5\nf 4//6 8//6 7//6 3//6\n";
    engine::ObjReadResult r = ObjReader::readMemory(obj, {});
    ASSERT_TRUE(r.ok()) << r.error;
    const engine::ObjPart& cube = r.model.parts[0];
    EXPECT_EQ(cube.vertexCount(), 24u);
    // Corners are joined by position alone, ignoring normals: 6 faces × 4 corners = 24 vertices
    // become 8. The triangles all remain, 6 × 2 × 3 = 36 indices.
    game::MapColliderMesh mesh = game::buildColliderMesh(cube);
    EXPECT_EQ(mesh.positions.size(), 8u);
    EXPECT_EQ(mesh.indices.size(), 36u);
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    // minmax puts the smaller index first, so an edge shared by two triangles is stored once.
    // Without welding, no face would share an edge with another and the set would hold 6 × 5 = 30.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            edges.insert(std::minmax(mesh.indices[i + k], mesh.indices[i + (k + 1) % 3]));
    EXPECT_EQ(edges.size(), 18u) << "a closed cube: 12 edges plus one diagonal per face";
}

class MapInfoCommand : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const std::string& text) { return dir_.write(name, text); }
    // Calls the command as main would, with "map-info" in the place of the program name, and
    // returns its exit code. Both streams are emptied first, so after several runs in one test
    // they hold the text of the last one.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "map-info");
        std::vector<char*> argv;
        // The pointers refer to the strings in args, so args must not change from here on. The
        // insert above has to come first, as it moves the strings.
        for (std::string& a : args) argv.push_back(a.data());
        out_.str("");
        err_.str("");
        return game::runMapInfoCommand(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }
    test_support::TempDir dir_{"rodovia-mapinfo"};
    std::ostringstream out_, err_;
};

TEST_F(MapInfoCommand, PrintsThePartsAsJson) {
    std::string path = write("m.obj",
                             "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
                             "o Pista_gencol__dirt_\nf 1 2 3 4\no Poste \"7\"_light_\nf 1 2 3\n"
                             "o Rota_minimap__transparent_\nf 1 2 3\n");
    // The material library is missing, but that is only a warning: the exit code stays 0, and the
    // warning goes to the error stream so that the output remains pure JSON.
    EXPECT_EQ(run({path}), 0) << err_.str();
    // The comparison is exact, so key order, spacing and the final newline are all fixed. Quotes
    // inside a name must come out escaped.
    EXPECT_EQ(
        out_.str(),
        "{\"parts\":["
        "{\"name\":\"Pista_gencol__dirt_\",\"vertices\":4,\"triangles\":2,\"collider\":true,\"tag\":\"dirt\","
        "\"light\":false,\"transparent\":false,\"layer\":0},"
        "{\"name\":\"Poste \\\"7\\\"_light_\",\"vertices\":3,\"triangles\":1,\"collider\":false,\"tag\":\"\","
        "\"light\":true,\"transparent\":false,\"layer\":0},"
        "{\"name\":\"Rota_minimap__transparent_\",\"vertices\":3,\"triangles\":1,\"collider\":false,"
        "\"tag\":\"\",\"light\":false,\"transparent\":true,\"layer\":8}]}\n");
    EXPECT_THAT(err_.str(),
                HasSubstr("aviso: m.obj, linha 1: biblioteca de materiais “m.mtl” não encontrada"));
}

TEST_F(MapInfoCommand, NeverDecodesTextures) {
    // Only a PNG header claiming 8192×8192 pixels: decoding it would fail (and a real one would cost
    // 256 MB), reading its header does not.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0,
                                    13,   'I', 'H', 'D', 'R',  0,    0,    0x20, 0, 0, 0,
                                    0x20, 0,   8,   6,   0,    0,    0,    0,    0, 0, 0};
    // The length is passed explicitly because the header contains zero bytes; a string built from
    // the pointer alone would end at the first one.
    write("grande.png", std::string(reinterpret_cast<const char*>(header), sizeof header));
    write("m.mtl", "newmtl a\nmap_Kd grande.png\nnewmtl b\nmap_Kd sumida.png\n");
    std::string path =
        write("m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nusemtl a\nf 1 2 3\nusemtl b\nf 1 2 3\n");
    EXPECT_EQ(run({path}), 0) << err_.str();
    // The whole error text is compared, so the missing texture is reported and nothing is said
    // about the damaged one. Files are still looked for, just not decoded.
    EXPECT_EQ(err_.str(), "aviso: Textura “sumida.png” do material “b” não encontrada.\n");
    // Reading the same map with the default options does report the damage, which shows that the
    // file really is broken and that the command's way of reading makes the difference.
    EXPECT_THAT(engine::ObjReader::read(path).model.warnings,
                ::testing::Contains(HasSubstr("“grande.png” do material “a” está danificada")));
}

// Three codes are in play: 0 for success and for help, 1 when the file can't be loaded, 2 when the
// arguments are wrong.
TEST_F(MapInfoCommand, ExitCodesTellLoadFailuresFromBadArguments) {
    std::string good = write("ok.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");
    // Vertex numbers in OBJ files start at 1, so the 0 makes this face invalid.
    std::string bad = write("ruim.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 0\n");
    EXPECT_EQ(run({}), 2);
    EXPECT_THAT(err_.str(), HasSubstr("uso: rodovia map-info ARQUIVO.obj"));
    // Exactly one file is accepted; a second one is an argument error, before it matters that bad
    // can't be read.
    EXPECT_EQ(run({good, bad}), 2);
    EXPECT_EQ(run({"--formato", good}), 2);
    EXPECT_THAT(err_.str(), HasSubstr("opção desconhecida “--formato”"));
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_THAT(out_.str(), HasSubstr("uso:"));

    EXPECT_EQ(run({dir_.file("nada.obj")}), 1);
    EXPECT_EQ(err_.str(), "rodovia map-info: Este arquivo não existe.\n");
    EXPECT_TRUE(out_.str().empty());
    EXPECT_EQ(run({bad}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("ruim.obj, linha 4: índice de vértice 0 inválido"));
    // A directory gets the same answer as a missing file.
    EXPECT_EQ(run({dir_.path()}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("Este arquivo não existe."));
    // After "--" the rest is taken as file names, not options.
    EXPECT_EQ(run({"--", good}), 0);
}

TEST(SampleMap, IsUpToDateAndUsesEveryMarker) {
    const fs::path dir = fs::path(RODOVIA_SOURCE_DIR) / "content/maps";
    mapgen::GeneratedMap fresh = mapgen::generateSampleMap();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole maps; the message
    // names the command that renews the files. This needs a generator that gives the same bytes on
    // each run.
    EXPECT_TRUE(readFile(dir / "sample.obj") == fresh.obj) << "run: rodovia-mapgen sample content/maps";
    EXPECT_TRUE(readFile(dir / "sample.mtl") == fresh.mtl) << "run: rodovia-mapgen sample content/maps";
    EXPECT_LT(fresh.obj.size(), 300u * 1024);

    engine::ObjReadResult r = ObjReader::read((dir / "sample.obj").string());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_THAT(r.model.warnings, ::testing::IsEmpty());
    std::vector<MapPartInfo> parts = game::analyzeMap(r.model);
    // Each flag is set once some part shows that marker, so together they prove that the sample
    // covers them all. "several" is stricter: one and the same part must have both a collider and
    // a tag.
    bool collider = false, dirt = false, open = false, light = false, transparent = false, minimap = false;
    bool several = false;
    for (const MapPartInfo& p : parts) {
        collider |= p.collider;
        dirt |= p.tag == "dirt";
        open |= p.tag == "open";
        light |= p.light;
        transparent |= p.transparent;
        minimap |= p.layer == 8;
        several |= p.collider && !p.tag.empty();
    }
    EXPECT_TRUE(collider && dirt && open && light && transparent && minimap && several);
    for (const engine::ObjMaterial& m : r.model.materials)
        EXPECT_NE(m.name, "default") << "every face has a material";

    // The generator and the reader agree on the front of every face: the normals written with each face
    // point the same way as its winding.
    for (const engine::ObjPart& p : r.model.parts) {
        for (const engine::ObjSubmesh& s : p.submeshes) {
            for (std::size_t i = 0; i < s.indices.size(); i += 3) {
                std::uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
                // The cross product points to the side from which a, b, c run in the reader's
                // front order. Only the sign of the dot product matters, so the three normals are
                // summed without being scaled. The strict comparison also rejects a triangle
                // without area, whose product is 0.
                Vector3 face =
                    Vector3::Cross(p.positions[b] - p.positions[a], p.positions[c] - p.positions[a]);
                Vector3 normals = p.normals[a] + p.normals[b] + p.normals[c];
                ASSERT_GT(Vector3::Dot(face, normals), 0.0f) << p.name << " triangle " << i / 3;
            }
        }
    }
    // The ground under the ring road is flat and the road lies on it, facing up.
    const engine::ObjPart* road = nullptr;
    for (const engine::ObjPart& p : r.model.parts)
        if (p.name == "Estrada_gencol_") road = &p;
    // Stops the test here if the part was renamed, before the pointer is used.
    ASSERT_NE(road, nullptr);
    // Equal lowest and highest points, within the tolerance, mean that the road is flat.
    EXPECT_NEAR(road->boundsMin.y, 0.03f, 1e-4f);
    EXPECT_NEAR(road->boundsMax.y, 0.03f, 1e-4f);
}
