// The custom-map screen in a real runtime: loads run on the worker thread and finish as frames run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/input/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/maps/MapTypes.h"
#include "game/maps/ObjFromFile.h"
#include "game/maps/ObjMapModel.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::GuiCommand;
using engine::Vector3;
using game::ObjFromFile;
using ::testing::HasSubstr;

namespace {

// The button starts inactive and the camera starts far from its loaded position, so a test can see
// that a successful load changed them. The component finds the other objects by the paths given as
// its fields.
constexpr const char* kScene = R"({"objects":[
  {"name":"Minimapa","components":[{"type":"MaterialAsset","material":{"name":"Minimapa","shader":"Unlit/Color"}}]},
  {"name":"MapaExemplo"},
  {"name":"CameraMapa","position":[5,60,-100]},
  {"name":"UI","children":[
    {"name":"CarregaMapa"},
    {"name":"IniciarJogo","active":false,"components":[{"type":"Button"}]}]},
  {"name":"Tela","components":[{"type":"ObjFromFile","MapaExemplo":"/MapaExemplo","CarregaMapa":"/UI/CarregaMapa",
     "CameraMapa":"/CameraMapa","IniciarJogo":"/UI/IniciarJogo","Minimapa":"/Minimapa"}]}]})";

// Two triangles making a 1 x 1 square at (x0, y, z0), as OBJ text (relative vertex numbers, so pieces join
// in any order).
std::string square(const std::string& name, float x0, float y, float z0, const char* mtl = nullptr) {
    std::ostringstream s;
    s << "o " << name << "\n";
    if (mtl) s << "usemtl " << mtl << "\n";
    s << "v " << x0 << " " << y << " " << z0 << "\nv " << x0 + 1 << " " << y << " " << z0 << "\nv " << x0 + 1
      << " " << y << " " << z0 + 1 << "\nv " << x0 << " " << y << " " << z0 + 1 << "\n";
    // Counting back from the last four vertices, both triangles share the diagonal from the first
    // corner to the third. That is why the tests expect 4 vertices and 6 indices for a square, not
    // 6 and 6.
    s << "f -4 -3 -2\nf -4 -2 -1\n";
    return s.str();
}

// Gives each test a runtime with its own temporary content folder and the scene above. The process
// id in the folder name keeps test programs that run at the same time apart. Files go in through
// write(), a load is driven by load() or by CarregarMapa() and waitForLoad(), and the outcome is
// read from the screen and the scene.
struct ScreenFixture : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("rv_objscreen_" + std::to_string(::getpid()));
    std::unique_ptr<engine::Runtime> rt;
    engine::Input* in = nullptr;
    // Borrowed from the scene and set in SetUp(). It must not be used once a test has destroyed
    // the object named Tela.
    ObjFromFile* screen = nullptr;

    ScreenFixture() {
        fs::create_directories(dir / "scenes");
        rt = std::make_unique<engine::Runtime>(engine::Runtime::Options{dir.string()});
        rt->log().echo = false;
        in = &engine::installInput(*rt);
        // The types have to be registered before SetUp() loads the scene, because the JSON names
        // its components by type.
        engine::registerPhysicsTypes(rt->types());
        game::registerMapTypes(rt->types());
    }
    ~ScreenFixture() override {
        // The runtime goes before its folder, so nothing it owns is still at work there when the
        // files are removed.
        rt.reset();
        fs::remove_all(dir);
    }
    // This is not done in the constructor because the fatal ASSERT macros return from the
    // enclosing function, which a constructor does not allow. The message with errors.front() is
    // evaluated only when the list is not empty.
    void SetUp() override {
        auto errors = rt->loadSceneFromJson(engine::Json::parse(kScene), "S", "S.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        rt->flushStarts();
        screen = rt->findByPath("Tela")->GetComponent<ObjFromFile>();
        ASSERT_NE(screen, nullptr);
    }
    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of this statement, so the whole text is
        // in the file before its path is handed out. Binary mode keeps line breaks and junk bytes
        // as given.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    void frame() { rt->frame(1.0f / 60); }
    // Presses the button's action and runs frames until the worker's result has been used.
    void load(const std::string& path) {
        screen->objPath = path;
        screen->CarregarMapa();
        waitForLoad();
    }
    // The worker's result is taken up while frames run, so sleeping alone would wait for nothing.
    // The short sleep leaves the worker time, and the 60 second limit turns a hang into a failure.
    // A failed ASSERT here leaves just this helper, and the calling test goes on.
    void waitForLoad() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (screen->loading() && std::chrono::steady_clock::now() < until) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(screen->loading()) << "the load never finished";
        frame();  // deferred destroys
    }
    // Null before a map is loaded and when the map has no part of that name.
    GameObject* part(const std::string& name) {
        if (!screen->loadedObject) return nullptr;
        engine::Transform* t = screen->loadedObject->transform().Find(name);
        return t ? t->gameObject() : nullptr;
    }
    std::string shaderOf(GameObject* o, int i = 0) {
        // at() throws for a material slot that does not exist, which fails the test instead of
        // reading past the list.
        return o->GetComponent<engine::MeshRenderer>()
            ->getMaterials()
            .at(static_cast<size_t>(i))
            ->shader()
            ->name();
    }
    // Runs one GUI pass without running a frame, so a load in progress is not moved on by looking
    // at the screen. The list is a copy, and a test has to call this again to see a later state.
    std::vector<GuiCommand> drawn() {
        in->gui().run();
        return in->gui().drawList();
    }
};

TEST_F(ScreenFixture, EachMarkerAndSeveralOnOnePartTakeEffectOnTheBuiltObjects) {
    write("m.mtl", "newmtl rua\nKd 0.2 0.3 0.4\nnewmtl folha\nKd 0 1 0\nd 0.5\n");
    // The squares stand 2 apart in x and are 1 wide, so no two touch. There is a part without a
    // marker, one for each marker, and a last one that carries three markers in a single name.
    std::string obj = "mtllib m.mtl\n" + square("Chao", 0, 0, 0, "rua") +
                      square("Rua_gencol_", 2, 0, 0, "rua") + square("Lama_dirt_", 4, 0, 0) +
                      square("Porteira_posopen", 6, 0, 0) + square("Poste_light_", 8, 3, 8) +
                      square("Copa_transparent_", 10, 0, 0, "folha") + square("Rota_minimap_", 12, 0, 0) +
                      square("Trilha_gencol__dirt__light_", 14, 1, 0);
    load(write("mapa.obj", obj));

    ASSERT_NE(screen->loadedObject, nullptr);
    EXPECT_EQ(screen->error, "");
    GameObject* root = screen->loadedObject;
    EXPECT_EQ(root->name, "mapa");
    EXPECT_NE(root->GetComponent<engine::MeshCollider>(), nullptr);
    const char* order[] = {
        "Chao",         "Rua_gencol_",       "Lama_dirt_",    "Porteira_posopen",
        "Poste_light_", "Copa_transparent_", "Rota_minimap_", "Trilha_gencol__dirt__light_"};
    ASSERT_EQ(root->transform().childCount(), 8);
    // The children keep the order of the objects in the file, and the root takes the file's name
    // without its extension.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(root->transform().GetChild(i)->gameObject()->name, order[i]);

    GameObject* plain = part("Chao");
    EXPECT_EQ(plain->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(plain->tag, "Untagged");
    EXPECT_EQ(plain->layer(), 0);
    EXPECT_EQ(shaderOf(plain), "Diffuse");
    EXPECT_EQ(plain->GetComponent<engine::MeshRenderer>()->getMaterials()[0]->color,
              engine::Color(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(plain->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 4);

    auto* col = part("Rua_gencol_")->GetComponent<engine::MeshCollider>();
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->vertices.size(), 4u);
    // Two triangles of three indices each, over the four shared corners.
    EXPECT_EQ(col->triangles.size(), 6u);
    // The collider's vertices are in the part's own space, like its mesh.
    EXPECT_EQ(part("Rua_gencol_")->transform().TransformPoint(col->vertices[0]).y, 0.0f);
    EXPECT_EQ(part("Lama_dirt_")->tag, "dirt");
    EXPECT_EQ(part("Porteira_posopen")->tag, "open");

    auto* light = part("Poste_light_")->GetComponent<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->lightType, engine::LightType::Point);
    // A part's transform sits in the middle of its mesh, not at the origin of the file. The lamp's
    // square runs from z = 8 to z = 9 at height 3, which gives z = 8.5 and y = 3.
    Vector3 lamp = part("Poste_light_")->transform().position();
    EXPECT_FLOAT_EQ(lamp.y, 3.0f);
    EXPECT_FLOAT_EQ(lamp.z, 8.5f);  // the middle of the lamp

    GameObject* leaves = part("Copa_transparent_");
    // The transparent marker changes the shader and turns shadow casting off for this part alone.
    // The unmarked part is looked at again below to show that it kept its own settings.
    EXPECT_EQ(shaderOf(leaves), "Legacy Shaders/Transparent/Cutout/Diffuse");
    EXPECT_FALSE(leaves->GetComponent<engine::MeshRenderer>()->castShadows);
    EXPECT_TRUE(plain->GetComponent<engine::MeshRenderer>()->castShadows);
    EXPECT_EQ(shaderOf(plain), "Diffuse");  // the file's materials are not shared between parts

    GameObject* route = part("Rota_minimap_");
    EXPECT_EQ(route->layer(), 8);
    auto minimap = rt->findByPath("Minimapa")->GetComponent<engine::MaterialAsset>()->sharedMaterial();
    // This compares the material handles, not colours: the part has to use the scene's own
    // material, not a copy of it.
    EXPECT_EQ(route->GetComponent<engine::MeshRenderer>()->getMaterials()[0], minimap);

    GameObject* trail = part("Trilha_gencol__dirt__light_");
    EXPECT_NE(trail->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(trail->tag, "dirt");
    EXPECT_NE(trail->GetComponent<engine::Light>(), nullptr);

    // The screen around the map.
    EXPECT_FALSE(rt->findByPath("MapaExemplo")->activeSelf());
    // A successful load hides the example map and the loading controls and shows the start button,
    // which the scene had left inactive.
    EXPECT_FALSE(rt->findByPath("UI/CarregaMapa")->activeSelf());
    EXPECT_TRUE(rt->findByPath("UI/IniciarJogo")->activeSelf());
    engine::Transform& cam = rt->findByPath("CameraMapa")->transform();
    EXPECT_EQ(cam.position(), Vector3(0, 4, 0));
    engine::Quaternion want = engine::Quaternion::Euler(15, -211, -1.7f), got = cam.rotation();
    // A quaternion and its negation stand for the same rotation, so the size of the dot product is
    // compared. A value above 0.99999 means the two rotations differ by about half a degree at
    // most.
    EXPECT_GT(std::abs(want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w), 0.99999f);
}

TEST_F(ScreenFixture, DiffuseTexturesKeepTheirRowsTheRightWayUp) {
    // A 1 x 2 TGA, stored top row first: red on top, blue below.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 1;
    tga[14] = 2;
    tga[16] = 32;
    tga[17] = 0x28;
    // The length is passed because the first pixel begins with zero bytes, and a plain literal
    // would end there. Going by the colours expected below, a pixel is stored with blue first and
    // red third.
    tga += std::string("\x00\x00\xff\xff", 4) + std::string("\xff\x00\x00\xff", 4);
    write("t.tga", tga);
    write("t.mtl", "newmtl pintado\nmap_Kd t.tga\n");
    load(write("tex.obj", "mtllib t.mtl\n" + square("Placa", 0, 0, 0, "pintado")));
    ASSERT_NE(part("Placa"), nullptr) << screen->error;
    // The cast gives null if the material holds some other kind of texture, and the next check
    // catches that before any pixel is read.
    auto tex = std::dynamic_pointer_cast<engine::Texture2D>(
        part("Placa")->GetComponent<engine::MeshRenderer>()->getMaterials()[0]->mainTexture);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->getPixel32(0, 1), (engine::Color32{255, 0, 0, 255}));  // y counts up from the bottom
    EXPECT_EQ(tex->getPixel32(0, 0), (engine::Color32{0, 0, 255, 255}));
}

TEST_F(ScreenFixture, ASecondFileReplacesTheFirstModel) {
    load(write("a.obj", square("A", 0, 0, 0)));
    GameObject* first = screen->loadedObject;
    ASSERT_NE(first, nullptr);
    load(write("b.obj", square("B", 0, 0, 0)));
    // The old pointer serves just as a key for isAlive() and must not be followed any more. The
    // extra frame at the end of waitForLoad() has carried out the deferred destroy by now.
    EXPECT_FALSE(rt->isAlive(first));
    ASSERT_NE(screen->loadedObject, nullptr);
    EXPECT_EQ(screen->loadedObject->name, "b");
    EXPECT_EQ(rt->Find("a"), nullptr);
}

struct Broken {
    const char* name;
    std::string text;    // written as the file; "<dir>" makes a folder, "<sparse>" a 2 GB hole
    const char* expect;  // a piece of the message
};

TEST_F(ScreenFixture, ABrokenFileKeepsTheCurrentMapAndSaysWhy) {
    load(write("bom.obj", square("Bom_gencol_", 0, 0, 0)));
    GameObject* good = screen->loadedObject;
    ASSERT_NE(good, nullptr);
    rt->findByPath("MapaExemplo")->SetActive(true);  // to see it is not hidden again

    // Paths that are no file share one message; for the others the message must at least name the
    // file. The junk text has an explicit length because it holds zero bytes, and its literal is
    // split after \x7f because the E that follows would be read as another hex digit.
    const Broken cases[] = {
        {"", "", "Este arquivo não existe."},
        {"nao_existe.obj", "<none>", "Este arquivo não existe."},
        {"pasta.obj", "<dir>", "Este arquivo não existe."},
        {"truncado.obj", "v 0 0 0\nv 1 0 0\nv 1 0 1\nf 1 2", "truncado.obj"},
        {"indice.obj", "v 0 0 0\nv 1 0 0\nv 1 0 1\nf 1 2 9\n", "indice.obj"},
        {"zero.obj", "v 0 0 0\nv 1 0 0\nv 1 0 1\nf 0 1 2\n", "zero.obj"},
        {"nan.obj", "v nan 0 0\nv 1 0 0\nv 1 0 1\nf 1 2 3\n", "nan.obj"},
        {"enorme.obj", "v 1e30 0 0\nv 1 0 0\nv 1 0 1\nf 1 2 3\n", "enorme.obj"},
        {"lixo.obj",
         std::string("\x7f"
                     "ELF\x02\x01\x01\x00\x00\xff\xfe\x00\x13\x37",
                     14),
         "lixo.obj"},
        {"vazio.obj", "", "vazio.obj"},
        {"grande.obj", "<sparse>", "grande.obj"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.name[0] ? (dir / c.name).string() : "";
        if (c.text == "<dir>") {
            fs::create_directories(path);
        } else if (c.text == "<sparse>") {
            std::ofstream(path).close();
            // Growing the file this way writes no data, so the case is quick and takes hardly any
            // disk space where sparse files are supported. The suffix matters: 2 << 30 is
            // 2147483648, one more than a 32-bit int can hold.
            fs::resize_file(path, 2ull << 30);
        } else if (c.text != "<none>" && c.name[0]) {
            write(c.name, c.text);
        }
        load(path);
        EXPECT_FALSE(screen->error.empty());
        EXPECT_THAT(screen->error, HasSubstr(c.expect));
        // The three checks together show that a failed load touches neither the loaded map nor the
        // example, which was switched on again above because a successful load would hide it.
        EXPECT_EQ(screen->loadedObject, good);
        EXPECT_TRUE(rt->isAlive(good));
        EXPECT_TRUE(rt->findByPath("MapaExemplo")->activeSelf());
    }
    // Only the message of the last attempt is shown, and a good file clears it.
    load(write("outro.obj", square("Outro", 0, 0, 0)));
    EXPECT_EQ(screen->error, "");
    EXPECT_FALSE(rt->isAlive(good));
}

TEST_F(ScreenFixture, MissingMaterialsAndTexturesStillLoadInPlainColours) {
    write("quebrado.mtl", "newmtl a\nKd 0.5 0.5 0.5\nmap_Kd nao_existe.png\nnewmtl b\nmap_Kd ruim.png\n");
    // The file starts with the PNG signature and goes on with junk, so it passes for an image by
    // its first bytes and fails when it is decoded.
    write("ruim.png", "\x89PNG\r\n\x1a\n junk");
    load(write("m.obj", "mtllib quebrado.mtl\nmtllib sumiu.mtl\n" + square("A", 0, 0, 0, "a") +
                            square("B", 2, 0, 0, "b") + square("C", 4, 0, 0, "sem_material")));
    EXPECT_EQ(screen->error, "");
    ASSERT_NE(part("C"), nullptr);
    EXPECT_EQ(part("A")->GetComponent<engine::MeshRenderer>()->getMaterials()[0]->mainTexture, nullptr);
    // There are four causes here: a texture and a library that do not exist, an image that cannot
    // be decoded and a material that no library defines. The check asks for at least three
    // warnings and leaves their exact number open.
    EXPECT_GE(rt->log().count(engine::Log::Level::Warning), 3);
}

TEST_F(ScreenFixture, TheSizeCapRefusesLargerFilesBeforeReadingThem) {
    std::string text = square("Grande", 0, 0, 0);
    while (text.size() < 4096) text += "# comentário para ocupar espaço\n";
    std::string path = write("grande.obj", text);
    // The cap is in megabytes and takes fractions: 2048 / 1048576 is 1/512 MB, or 2048 bytes. The
    // text has been padded with comment lines to at least 4096 bytes, so it is over this cap and
    // well under the 1 MB set later, when the same file loads.
    screen->maxFileMegabytes = 2048.0f / (1024 * 1024);  // 2 KB
    load(path);
    EXPECT_THAT(screen->error, HasSubstr("limite"));
    EXPECT_EQ(screen->loadedObject, nullptr);
    EXPECT_TRUE(rt->findByPath("MapaExemplo")->activeSelf());
    screen->maxFileMegabytes = 1;
    load(path);
    EXPECT_EQ(screen->error, "");
    EXPECT_NE(screen->loadedObject, nullptr);
}

// Big enough that the reader is still busy when the frame after the press runs.
std::string bigObj() {
    std::string text;
    text.reserve(24u << 20);
    char line[64];
    for (int i = 0; text.size() < (24u << 20); ++i) {
        // A row has a thousand vertices, so coordinates stay small however long the text gets.
        // Vertex 1001 is written as "v 1.5 0.25 1.75" and, as 1001 % 3 is 2, a face over the last
        // three vertices follows it.
        int n = std::snprintf(line, sizeof line, "v %d.5 0.25 %d.75\n", i % 1000, i / 1000);
        // The count is the length snprintf wanted to write, which is the length in the buffer as
        // long as a line fits its 64 bytes. These lines are about 20 characters long.
        text.append(line, static_cast<size_t>(n));
        if (i % 3 == 2) text += "f -3 -2 -1\n";
    }
    return text;
}

TEST_F(ScreenFixture, WhileLoadingTheScreenShowsProgressAndCanCancel) {
    std::string path = write("grande.obj", bigObj());
    screen->objPath = path;
    screen->CarregarMapa();
    ASSERT_TRUE(screen->loading());
    auto list = drawn();
    // How far the worker has got by now depends on the machine, so just the words before the
    // number and the percent sign after it are checked.
    auto progress = std::find_if(list.begin(), list.end(), [](const GuiCommand& c) {
        return c.kind == GuiCommand::Kind::Box && c.text.starts_with("Carregando mapa… ");
    });
    ASSERT_NE(progress, list.end());
    EXPECT_THAT(progress->text, ::testing::EndsWith("%"));
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const GuiCommand& c) {
        return c.kind == GuiCommand::Kind::Button && c.text == "Cancelar";
    }));
    screen->CarregarMapa();  // a second press while reading starts nothing new
    // This asks for the stop; the load ends when waitForLoad() runs frames. It then leaves a
    // message and no model, and the example map stays visible.
    screen->CancelarCarregamento();
    waitForLoad();
    EXPECT_EQ(screen->error, "Carregamento cancelado.");
    EXPECT_EQ(screen->loadedObject, nullptr);
    EXPECT_TRUE(rt->findByPath("MapaExemplo")->activeSelf());
    list = drawn();
    EXPECT_TRUE(
        std::none_of(list.begin(), list.end(), [](const GuiCommand& c) { return c.text == "Cancelar"; }));
}

TEST_F(ScreenFixture, LeavingTheScreenDuringALoadStopsTheWorker) {
    screen->objPath = write("grande.obj", bigObj());
    screen->CarregarMapa();
    // The destroy is deferred, so the first frame carries it out and the second gives a late
    // result the chance to show up as an object. The screen pointer is dead after that, so the
    // test looks in the runtime instead.
    rt->Destroy(rt->findByPath("Tela"));
    frame();
    frame();
    EXPECT_EQ(rt->Find("grande"), nullptr);
}

TEST_F(ScreenFixture, DrawsTheFieldLabelButtonAndAnErrorBoxOnlyForAMessage) {
    screen->objPath = "mapas/cidade.obj";
    auto list = drawn();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, GuiCommand::Kind::TextField);
    EXPECT_EQ(list[0].rect, (engine::Rect{4, 4, 400, 70}));
    EXPECT_EQ(list[0].text, "mapas/cidade.obj");
    EXPECT_EQ(list[1].kind, GuiCommand::Kind::Label);
    EXPECT_EQ(list[1].rect, (engine::Rect{10, 4, 400, 80}));
    EXPECT_EQ(list[1].text, "Caminho do Arquivo:");
    EXPECT_EQ(list[2].kind, GuiCommand::Kind::Button);
    EXPECT_EQ(list[2].rect, (engine::Rect{410, 4, 200, 70}));
    EXPECT_EQ(list[2].text, "Carregar Mapa");
    // A message of nothing but white space counts as none, so the list keeps its three entries.
    screen->error = " \t\n";
    EXPECT_EQ(drawn().size(), 3u);
    screen->error = "Este arquivo não existe.";
    list = drawn();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3].kind, GuiCommand::Kind::Box);
    EXPECT_EQ(list[3].rect, (engine::Rect{0, 64, 320, 32}));
    EXPECT_EQ(list[3].color, engine::Color::white());
    EXPECT_EQ(list[3].text, "Este arquivo não existe.");
}

TEST_F(ScreenFixture, APlayerTypesThePathAndPressesTheButton) {
    std::string path = write("digitado.obj", square("Digitado", 0, 0, 0));
    // Pointers count y up from the bottom of the 720 px screen; the rectangles count it down from the top.
    auto tap = [&](engine::Vector2 p) {
        in->queueTouch(0, engine::TouchPhase::Began, p);
        frame();
        // Press and release get a frame of their own, so the GUI sees them one after the other as
        // a tap.
        in->queueTouch(0, engine::TouchPhase::Ended, p);
        frame();
    };
    // The field covers x from 4 to 404 and y from 4 to 74 counted from the top, so (200, 40) lies
    // inside it. The tap gives it the focus that the queued text needs. The second tap, at x =
    // 510, hits the middle of the button, which runs from 410 to 610.
    tap({200, 720 - 40});
    in->queueText(path);
    frame();
    EXPECT_EQ(screen->objPath, path);
    tap({510, 720 - 40});
    waitForLoad();
    EXPECT_EQ(screen->error, "");
    ASSERT_NE(screen->loadedObject, nullptr);
    EXPECT_EQ(screen->loadedObject->name, "digitado");
}

TEST(ObjMapModel, BuildsTheShippedExampleMapWithItsMarkers) {
    // The macro is wrapped in a std::string because two string literals cannot be joined with a
    // plus sign.
    engine::Runtime rt(engine::Runtime::Options{std::string(RODOVIA_SOURCE_DIR) + "/content"});
    rt.log().echo = false;
    game::registerMapTypes(rt.types());
    auto errors = rt.loadSceneFromJson(engine::Json::parse(R"({"objects":[
      {"name":"Minimapa","components":[{"type":"MaterialAsset"}]},
      {"name":"MapaExemplo","components":[{"type":"ObjMapModel","file":"maps/sample.obj","minimapMaterial":"/Minimapa"}]},
      {"name":"Fora","components":[{"type":"ObjMapModel","file":"../scenes/x.obj"}]}]})"),
                                       "S", "S.json");
    // The path that leads out of the content folder is no scene error. It is refused when the
    // component starts, with a line in the log, and the other map is still built.
    ASSERT_TRUE(errors.empty()) << errors.front();
    rt.flushStarts();
    GameObject* map = rt.findByPath("MapaExemplo/sample");
    ASSERT_NE(map, nullptr);
    EXPECT_NE(rt.findByPath("MapaExemplo/sample/Estrada_gencol_")->GetComponent<engine::MeshCollider>(),
              nullptr);
    EXPECT_EQ(rt.findByPath("MapaExemplo/sample/Rota_minimap_")->layer(), 8);
    EXPECT_EQ(rt.FindGameObjectsWithTag("dirt").size(), 2u);
    EXPECT_TRUE(rt.log().contains("not a name inside the content folder", engine::Log::Level::Error));
}

}  // namespace
