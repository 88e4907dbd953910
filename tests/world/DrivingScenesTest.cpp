// The career's five driving scenes on the map, each with its own vehicle: the HUD reads that vehicle, the
// weather menu changes the weather around it, the tow truck takes it to the garage, traffic drives around
// it and its delivery pays into its own holder. And the scene files in the tree are what
// tools/scenes/freight_scenes.py writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Address.h"
#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Image.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderSettings.h"
#include "engine/traffic/TrafficManager.h"
#include "game/economy/DataGame.h"
#include "game/economy/Dinheiro.h"
#include "game/economy/DinheiroKombi.h"
#include "game/registry/Registry.h"
#include "game/ui/Vehicle_Funcoes.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/world/DesativarPorta.h"
#include "support/GameRuntime.h"

namespace {

namespace fs = std::filesystem;
using game::DataGame;

// Each entry is the name given to loadSceneNow and also the test parameter. The spelling matters
// beyond loading: the payment check compares it with "Kombi" to decide which holder the scene must
// have.
const char* const kScenes[] = {"Caminhao", "Caminhao1313", "Carreta", "CarretaBackup", "Kombi"};

// Owns the runtime of one loaded scene together with pointers to objects inside it. vehicle, rodo
// and hud are valid only while rt lives, and stay null when the scene lacks them, so a test
// asserts them before use. The unique_ptr makes a Scene movable but not copyable.
struct Scene {
    std::unique_ptr<engine::Runtime> rt;
    engine::GameObject* vehicle = nullptr;
    game::RodoVehicleController* rodo = nullptr;
    game::Vehicle_Funcoes* hud = nullptr;

    // Uses EXPECT because a fatal ASSERT only compiles in a function returning void. A missing
    // path is therefore recorded as a failure and null still goes back to the caller.
    engine::GameObject* object(const std::string& path) const {
        engine::GameObject* o = rt->findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // A missing object or Text gives a placeholder holding the path, so the caller's string
    // comparison fails with a message that says where to look.
    std::string text(const std::string& path) const {
        engine::GameObject* o = object(path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // Requires the button to be active in the hierarchy, so pressing something in a closed panel
    // is a failure. The ASSERT leaves only this helper, not the calling test. Press is called on
    // the component itself, without any pointer position.
    void press(const std::string& path) const {
        engine::GameObject* o = object(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
        o->GetComponent<engine::Button>()->Press();
    }
    // Steps by a fixed 1/30 s whatever the machine's speed, so frames(30) is one second of game
    // time.
    void frames(int n) const {
        for (int i = 0; i < n; ++i) rt->frame(1.0f / 30.0f);
    }
};

Scene load(const std::string& name) {
    Scene s;
    s.rt = test_support::makeContentRuntime(5);
    const auto errors = s.rt->loadSceneNow(name);
    // errors.front() is evaluated only when the expectation fails, which means the list has at
    // least one entry.
    EXPECT_TRUE(errors.empty()) << name << ": " << errors.front();
    s.vehicle = s.rt->findByPath("PlayerVehicle");
    if (s.vehicle) {
        s.rodo = s.vehicle->GetComponent<game::RodoVehicleController>();
        s.hud = s.vehicle->GetComponent<game::Vehicle_Funcoes>();
    }
    return s;
}

// The balance is static and outlives a Scene, so it is reset on both sides of each test; otherwise
// the money of one scene would carry over into the next.
class DrivingScenes : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { DataGame::reset(); }
    void TearDown() override { DataGame::reset(); }
};

// One scene is carried through all the steps, and their order matters. The balance set for the
// readouts is the one the tow fee is taken from at the end, so a step added in between must not
// pay or charge anything.
TEST_P(DrivingScenes, TheHudWeatherTowingAndTrafficAreThoseOfTheScenesOwnVehicle) {
    const std::string name = GetParam();
    Scene s = load(name);
    ASSERT_TRUE(s.rodo && s.hud) << name << ": PlayerVehicle with its controller and the HUD component";
    s.frames(3);
    // Compared by identity, not just for non-null, so a HUD wired to some other vehicle's
    // controller fails.
    EXPECT_EQ(s.hud->Controlador, s.rodo);
    EXPECT_EQ(s.hud->Caminhão, &s.vehicle->transform());

    // Readouts: this vehicle's fuel, by its own tank, its gear and speed; the balance.
    s.rodo->currentFuelLiters = 37.4f;
    // Written straight into the static balance; the two frames after it give the HUD time to show
    // both new values.
    DataGame::Result = 1234;
    s.frames(2);
    EXPECT_EQ(s.text("HUD/Topo/Status/Litros"), "37 L");
    EXPECT_NEAR(s.object("HUD/Topo/Status/ImagemGasolina/Barra")->GetComponent<engine::Image>()->fillAmount(),
                37.4f / s.rodo->_fuel.capacityInLiters, 1e-3f);
    // Gear and speed are read after the last frame, so the labels must match the state they were
    // drawn from. A gear of -1 shows "R", 0 shows "N" and 3 shows "3"; a speed of 12.6 shows "13".
    const int gear = s.rodo->currentGear;
    EXPECT_EQ(s.text("HUD/Topo/Velocimetro/Marcha"), gear < 0 ? "R" : gear == 0 ? "N" : std::to_string(gear));
    EXPECT_EQ(s.text("HUD/Topo/Velocimetro/Valor"),
              std::to_string(static_cast<int>(std::lround(s.rodo->KMh))));
    EXPECT_EQ(s.text("HUD/Topo/Status/Dinheiro"), "R$ 1.234");

    // The delivery pays into the scene's own holder: the van's table in the van.
    engine::GameObject* pay = s.object("Pagamentos");
    ASSERT_TRUE(pay);
    // Each branch also demands that the other holder is absent, so a scene carrying both fails.
    if (name == "Kombi")
        EXPECT_TRUE(pay->GetComponent<game::DinheiroKombi>() && !pay->GetComponent<game::Dinheiro>());
    else
        EXPECT_TRUE(pay->GetComponent<game::Dinheiro>() && !pay->GetComponent<game::DinheiroKombi>());

    // Rain from the weather menu, on this vehicle's windscreen; then the sun again.
    s.press("HUD/Funcoes/DiaeNoite");
    // press() rejects a button that is not on screen, so this also proves that MChuva is showing
    // once DiaeNoite has been pressed.
    s.press("HUD/Tempo/MChuva");
    s.frames(2);
    EXPECT_TRUE(s.object("Tempo/Chuva")->activeSelf());
    EXPECT_TRUE(s.object("PlayerVehicle/Clima/VidroMolhado")->activeSelf());
    EXPECT_TRUE(s.object("PlayerVehicle/Clima/ParticulaAgua")->activeSelf());
    EXPECT_TRUE(s.object("Mapa/EstradasMolhadas")->activeSelf());
    // The two lights swap: the Light component is what gets switched, so enabled() is checked here
    // and not the object's active flag.
    EXPECT_FALSE(s.object("Sun")->GetComponent<engine::Light>()->enabled());
    EXPECT_TRUE(s.object("Tempo/LuzChuva")->GetComponent<engine::Light>()->enabled());
    // Compared with the HUD's own field, so a scene may set its own rain fog colour without
    // touching this test.
    EXPECT_EQ(engine::RenderGlobals::settings().fogColor, s.hud->ChuvaFog);
    // DiaeNoite is not pressed again, so the weather menu has to stay open after rain is chosen.
    s.press("HUD/Tempo/MSol");
    s.frames(1);
    EXPECT_FALSE(s.object("Tempo/Chuva")->activeSelf());
    EXPECT_FALSE(s.object("PlayerVehicle/Clima/VidroMolhado")->activeSelf());
    EXPECT_TRUE(s.object("Sun")->GetComponent<engine::Light>()->enabled());

    // The door icon at the top, as on the map: one of its two pictures shown.
    auto* porta = s.object("IconePorta")->GetComponent<game::DesativarPorta>();
    // Fatal, because the next line reads both pictures.
    ASSERT_TRUE(porta && porta->PortaAberta && porta->PortaFechada) << name;
    EXPECT_NE(porta->PortaAberta->enabled(), porta->PortaFechada->enabled()) << name;

    // Traffic around the player.
    s.frames(10);
    // 18 frames, or 0.6 s, have run since loading. Only a count above zero is required, not a
    // particular number of cars.
    auto* traffic = s.object("Trafego")->GetComponent<engine::TrafficManager>();
    EXPECT_GT(traffic->activeCars, 0);
    EXPECT_NE(s.rt->findByPath("TrafficCar1"), nullptr);

    // The tow truck: to the garage for its fee, and the vehicle stays there at rest. An articulated truck
    // is towed with a job's trailer hitched, which comes along behind it.
    engine::GameObject* trailer = nullptr;
    // Uses findByPath and not object(), since a scene without "Carretas" is normal here and must
    // not be recorded as a failure.
    if (s.rt->findByPath("Carretas")) {
        s.press("FreteUI/Canvas/FazendaCorvelo/ActFazCorvelo");
        s.press("FreteUI/Canvas/ViagemFzdCorvelo/VerduraMercadoTia");
        s.frames(30);
        // The job's trailer is recognised as the active child of "Carretas"; if several were
        // active, the last would be taken.
        for (engine::Transform* t : s.object("Carretas")->transform().children())
            if (t->gameObject()->activeInHierarchy()) trailer = t->gameObject();
        // Without this stop a null trailer would make the checks after towing skip themselves
        // silently.
        ASSERT_NE(trailer, nullptr) << name << ": job 1 shows its trailer";
    }
    s.press("HUD/Funcoes/Guincho");
    s.press("HUD/TelaGuincho/Guinchar");
    // A second of simulation after the move, so a vehicle that kept its speed or slid away from
    // the spot is caught.
    s.frames(30);
    const engine::Vector3 at = s.vehicle->transform().position();
    const engine::Vector3 garage = s.hud->Garagem;
    // Only x and z are measured, so the height at which the vehicle rests over the garage point
    // does not count.
    EXPECT_LT(std::hypot(at.x - garage.x, at.z - garage.z), 1.0) << name;
    EXPECT_LT(s.vehicle->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 1.0f) << name;
    if (trailer) {
        // Full distance between the two origins, so a trailer left behind at the farm fails.
        EXPECT_LT((trailer->transform().position() - at).magnitude(), 3.0f) << name << ": at the fifth wheel";
        EXPECT_LT(trailer->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 1.0f) << name;
    }
    // 1234 - 1500 = -266: the whole fee is charged even though the balance goes below zero.
    EXPECT_FLOAT_EQ(DataGame::Result, 1234 - 1500);
}

INSTANTIATE_TEST_SUITE_P(Career, DrivingScenes, ::testing::ValuesIn(kScenes));

// The freight screens and buttons of a scene against everything else drawn: the HUD, the touch controls,
// the scheme buttons. Every drawn image that is a widget of its own (not a label or knob on another image)
// counts.
TEST(DrivingSceneLayout, FreightScreensAndButtonsClearTheHudAndTouchControlsInEveryScheme) {
    // "keyboard" must stay first. It is the state right after loading and has no call of its own,
    // and the same scene is reused for the schemes that follow.
    const char* schemes[] = {"keyboard", "Setas", "Joystick", "SteeringWheel", "Acelerometro"};
    // The closing slash makes each entry match a whole root name, not a longer name that starts
    // the same way.
    const std::string freight[] = {"FreteUI/", "EngateUI/", "AjusteCabine/", "PatioUI/"};
    for (const char* name : {"Caminhao", "Carreta"}) {
        Scene s = load(name);
        ASSERT_TRUE(s.vehicle);
        s.frames(2);
        // The start at the farm's gate: its prompt is up.
        s.press("InicioUI/TelaSpawn/Caixa/FazCorvelo");
        for (const char* scheme : schemes) {
            SCOPED_TRACE(std::string(name) + " " + scheme);
            if (std::string(scheme) != "keyboard") {
                engine::Address a;
                std::string why;
                // For "Setas" the address is "SchemeChooser:TipoInput.Setas", called below with an
                // empty argument list.
                ASSERT_TRUE(engine::Address::parse(std::string("SchemeChooser:TipoInput.") + scheme, a, why));
                engine::LoadContext ctx;
                ASSERT_TRUE(a.call(*s.rt, engine::Json::array(), ctx));
            }
            s.frames(15);
            // The prompt must still be up in this scheme, or the overlap checks would pass without
            // having looked at it.
            ASSERT_TRUE(s.object("FreteUI/Canvas/FazendaCorvelo")->activeInHierarchy());
            struct Widget {
                std::string path;
                engine::Rect r;
                bool freight;
            };
            std::vector<Widget> ws;
            for (engine::GameObject* o : engine::Input::instance()->eventSystem().drawOrder()) {
                if (!o || !o->activeInHierarchy() || !o->GetComponent<engine::Image>()) continue;
                engine::Transform* parent = o->transform().parent();
                // Only the direct parent is looked at, so an image below a plain container counts
                // as a widget of its own.
                if (parent && parent->gameObject()->GetComponent<engine::Image>()) continue;
                auto* rect = o->GetComponent<engine::RectTransform>();
                if (!rect) continue;
                const std::string path = o->path();
                bool mine = false;
                // rfind with position 0 is a starts-with test: "FreteUI/Canvas/FazendaCorvelo"
                // matches, "HUD/FreteUI/x" would not.
                for (const std::string& f : freight) mine = mine || path.rfind(f, 0) == 0;
                ws.push_back({path, rect->screenRect(), mine});
            }
            int freightWidgets = 0;
            for (size_t i = 0; i < ws.size(); ++i) {
                freightWidgets += ws[i].freight;
                for (size_t j = i + 1; j < ws.size(); ++j) {
                    // Two widgets that are both outside the freight screens may overlap; two
                    // freight widgets may not.
                    if (!ws[i].freight && !ws[j].freight) continue;
                    const engine::Rect &a = ws[i].r, &b = ws[j].r;
                    // Strict comparisons let edges touch: a widget from x 0 to 100 and one
                    // starting at x 100 do not overlap.
                    EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                                 b.y < a.y + a.height)
                        << ws[i].path << " overlaps " << ws[j].path;
                }
            }
            EXPECT_GE(freightWidgets, 3) << "the balance, the prompt and the GPS button";
        }
    }
}

// Reads bytes without newline translation. A file that cannot be opened gives an empty string, so
// a scene absent from the content folder shows up as a difference.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Goes from the generator's output to the tree, so a content file the generator does not write is
// not looked at.
TEST(DrivingSceneFiles, AreWhatTheGeneratorWrites) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("rodovia_freight_scenes_" + std::to_string(::getpid()));
    // A leftover file would be compared as if the generator had just written it.
    fs::remove_all(out);
    const std::string cmd = "cd '" RODOVIA_SOURCE_DIR "' && python3 tools/scenes/freight_scenes.py '" +
                            out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), out);
        // EXPECT_TRUE on the comparison, where EXPECT_EQ would print both whole files on a
        // mismatch.
        EXPECT_TRUE(slurp(e.path()) == slurp(fs::path(RODOVIA_SOURCE_DIR "/content") / rel))
            << "content/" << rel.string()
            << " is not what the generator writes: run python3 tools/scenes/freight_scenes.py";
        ++files;
    }
    // Without a minimum, a generator that wrote nothing would pass.
    EXPECT_GE(files, 11);
    fs::remove_all(out);
}

}  // namespace
