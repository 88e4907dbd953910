// A runtime with the whole game registered and the real vehicle templates, and a small freight scene
// built from the catalogue: a flat ground, the test truck, a straight GPS road, and for every company and
// destination its zone (a trigger box), prompt, buttons, panels and markers at made-up places — companies
// along z = 0, destinations along z = 600, 150 m apart. The cargo objects ride on the truck, or, in the
// trailer variants, on trailers parked behind it under "Carretas".
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "game/economy/DataGame.h"
#include "game/economy/FreightCatalogue.h"
#include "game/economy/FreightJobs.h"
#include "game/registry/Registry.h"
#include "game/vehicle/RodoVehicleController.h"
#include "support/GameRuntime.h"

namespace freight_test {

using engine::Json;
using game::freight::Variant;

// Company 0 stands at the origin and company 2 at x = 300. Zones are 20 m wide, so at 150 m apart
// they cannot overlap and the truck is in one at most.
inline engine::Vector3 companyPlace(int i) {
    return {150.0f * static_cast<float>(i), 0, 0};
}
// Destination 2 stands at (300, 0, 600), straight across from company 2 and far outside its zone.
inline engine::Vector3 destinationPlace(int d) {
    return {150.0f * static_cast<float>(d), 0, 600};
}

// Gives each test its own runtime and scratch folder. scene() builds the JSON, load() writes and
// loads it, and the remaining helpers look objects up by name, press buttons, move the truck and
// let time pass. Lookups such as freight() and truck() dereference what they find, so load() has
// to come first.
class FreightFixture : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::unique_ptr<engine::Runtime> rt;

    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("rodovia_freight_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        rt = test_support::makeGameRuntime(dir);
        rt->log().echo = false;
        game::DataGame::reset();
    }
    void TearDown() override {
        // The runtime goes first, so nothing of it is still alive when the shared record is reset
        // and its folder is deleted.
        rt.reset();
        game::DataGame::reset();
        std::filesystem::remove_all(dir);
    }

    static Json box(const char* name, engine::Vector3 at, Json components = Json::array(),
                    bool active = true) {
        // Several callers pass {} for the components, which does not give a JSON array, so it is
        // turned into an empty one here.
        if (!components.is_array()) components = Json::array();
        return Json{
            {"name", name}, {"active", active}, {"position", {at.x, at.y, at.z}}, {"components", components}};
    }
    // Children are handed over ready-built, so a panel's buttons must be made before the panel
    // itself.
    static Json widget(const std::string& name, bool active, Json children = Json::array()) {
        return Json{{"name", name},
                    {"active", active},
                    {"components", Json::array({{{"type", "RectTransform"}}})},
                    {"children", children}};
    }
    // The Button component is what press() looks for; a plain widget() cannot be pressed.
    static Json button(const std::string& name, bool active = true) {
        return Json{{"name", name},
                    {"active", active},
                    {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Button"}}})}};
    }
    // The flag enabled applies to the OffCanvas component alone. The object and its trigger box
    // stay active in a disabled zone, so the truck can be inside it while its panel stays hidden.
    // The panel is given as a path from the root, such as "Canvas/" plus its name.
    static Json zone(const std::string& name, engine::Vector3 at, const std::string& panel, bool enabled) {
        return Json{
            {"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {20, 6, 20}}},
                                        {{"type", "OffCanvas"}, {"enabled", enabled}, {"Canvas1", panel}}})}};
    }

    // The scene of one variant; `payout` is "Dinheiro", "DinheiroKombi" or "" (none).
    Json scene(Variant v, const std::string& payout = "Dinheiro", float loading = 3.0f, float notice = 4.0f) {
        using namespace game::freight;
        // The variant's counts bound the loops below, so companies and jobs it does not have get
        // no objects.
        const VariantInfo& vi = info(v);
        Json objects = Json::array();
        // The box is 1 m thick with its centre at -0.5, which puts its top face at y = 0, the
        // height of the places.
        objects.push_back(
            {{"name", "Ground"},
             {"position", {0, -0.5, 0}},
             {"components", Json::array({{{"type", "BoxCollider"}, {"size", {4000, 1, 4000}}}})}});
        // The override points the template's scene controller at the truck created further down;
        // the two names must agree.
        objects.push_back({{"name", "MainControl"},
                           {"template", "MainControl"},
                           {"set", {{":RodoSceneController.startingVehicleName", "PlayerVehicle"}}}});

        // Cargo: on the truck's body, or trailers hitched behind it with their loads.
        Json truckChildren = Json::array();
        // Both carry a MeshRenderer because the tests read its enabled flag to see which one the
        // load state switches.
        truckChildren.push_back(box("LameiroPQN", {0, 0.5f, -3}, Json::array({{{"type", "MeshRenderer"}}})));
        truckChildren.push_back(
            box("LameiroGDE", {0, 0.5f, -3.2f}, Json::array({{{"type", "MeshRenderer"}}})));
        Json trailers = Json::array();
        // Without trailers the cargo hangs on the truck itself. It starts inactive, so a piece
        // seen later was shown by accepting a job.
        if (!vi.trailers) {
            for (const std::string& c : cargoObjects(v))
                truckChildren.push_back(box(c.c_str(), {0, 2, -1}, {}, false));
        } else {
            // Each trailer carries every load a job may show on it.
            std::map<std::string, std::set<std::string>> loads;
            // In a trailer variant the first name of a job's cargo is the trailer and the rest are
            // its loads. A job with CarretaBau, Bau and Refrigeração adds the last two to the set
            // of CarretaBau; the set drops names that several jobs repeat.
            for (int j = 0; j < vi.jobs; ++j) {
                const auto& names = cargo(v, j);
                for (size_t k = 1; k < names.size(); ++k) loads[names[0]].insert(names[k]);
                // The bare subscript creates an empty entry for a trailer whose job names no load.
                // Without it the trailer would not count as one here and the last loop would build
                // it instead.
                loads[names[0]];
            }
            for (const std::string& c : cargoObjects(v)) {
                if (!loads.count(c)) continue;
                // The truck starts at (0, 0.8, -100), and the hitched position the trailer test
                // expects is 0.4 m higher and 8 m behind it, which gives (0, 1.2, -108).
                Json t = box(c.c_str(), {0, 1.2f, -108}, {}, false);
                t["children"] = Json::array();
                // A load may hang under several trailers, as Carroceria does, so its name alone
                // does not identify one object; find() returns the first copy.
                for (const std::string& l : loads[c])
                    t["children"].push_back(box(l.c_str(), {0, 1, 0}, {}, false));
                trailers.push_back(t);
            }
            for (const std::string& c : cargoObjects(v))  // loads no job shows on a trailer of its own
                if (!loads.count(c)) {
                    // A name that some trailer already carries is skipped, so this loop adds
                    // objects only for catalogue names that no job of the variant uses.
                    bool onTrailer = false;
                    for (auto& [t, l] : loads) onTrailer |= l.count(c) > 0;
                    if (!onTrailer) trailers.push_back(box(c.c_str(), {0, 1, -108}, {}, false));
                }
        }
        // At z = -100 the truck starts outside the company zones, which reach 10 m from z = 0, so
        // no prompt is open at the beginning.
        objects.push_back({{"name", "PlayerVehicle"},
                           {"template", "truck"},
                           {"position", {0, 0.8, -100}},
                           {"children", truckChildren}});
        if (vi.trailers) objects.push_back({{"name", "Carretas"}, {"children", trailers}});

        // The road: one point per place, joined both ways in a chain.
        Json points = Json::array();
        // Companies are listed with rising x and destinations with falling x, so the chain runs
        // out along one row and back along the other instead of cutting across between them.
        std::vector<engine::Vector3> places;
        places.push_back({0, 0, -100});
        for (int i = 0; i < kCompanies; ++i) places.push_back(companyPlace(i));
        for (int d = kDestinations - 1; d >= 0; --d) places.push_back(destinationPlace(d));
        for (size_t i = 0; i < places.size(); ++i) {
            // Neighbours are indices into this same list: point 1 gets 0 and 2, while the first
            // and last points get one each. The test for i > 0 also keeps the unsigned i - 1 from
            // wrapping around.
            Json n = Json::array();
            if (i > 0) n.push_back(i - 1);
            if (i + 1 < places.size()) n.push_back(i + 1);
            points.push_back({{"position", {places[i].x, places[i].y, places[i].z}}, {"neighbours", n}});
        }
        objects.push_back({{"name", "Gps"},
                           {"components", Json::array({{{"type", "GPS"},
                                                        {"playerReal", "PlayerVehicle"},
                                                        {"playerIcone", "Icone"},
                                                        {"points", points}},
                                                       {{"type", "RouteDrawer"}}})}});
        objects.push_back({{"name", "Icone"}, {"layer", 8}});

        // These two lists become the children of "Mundo" and "Canvas" at the end. The paths
        // written below start with those names, so renaming either parent breaks them.
        Json world = Json::array();
        Json ui = Json::array();
        for (int i = 0; i < vi.companies; ++i) {
            const Company& c = companies()[static_cast<size_t>(i)];
            const engine::Vector3 at = companyPlace(i);
            world.push_back(zone(c.zone, at, std::string("Canvas/") + c.prompt, true));
            world.push_back(box(c.marker, at + engine::Vector3(0, 12, 0)));
            // The loading point is 30 m away along both axes, beyond the zone's 10 m half-width,
            // so a truck moved there has left the company's zone.
            world.push_back(box(c.loadingPoint, at + engine::Vector3(30, 0.8f, 30)));
            Json list = Json::array();
            for (int j = 0; j < vi.jobs; ++j)
                if (jobs()[static_cast<size_t>(j)].company == i)
                    list.push_back(button(jobs()[static_cast<size_t>(j)].button));
            // The prompt and the job list start hidden; entering the zone shows the first and
            // pressing its button the second.
            ui.push_back(widget(c.prompt, false, Json::array({button(c.openButton)})));
            ui.push_back(widget(c.jobList, false, list));
        }
        // Several jobs may end at one destination, so their pay buttons are gathered first and
        // then placed in its single finish panel.
        std::vector<std::vector<std::string>> pay(kDestinations);
        for (int j = 0; j < vi.jobs; ++j)
            pay[static_cast<size_t>(jobs()[static_cast<size_t>(j)].destination)].push_back(
                jobs()[static_cast<size_t>(j)].payButton);
        for (int d = 0; d < kDestinations; ++d) {
            // A destination with no job in this variant gets no route, marker, zone or panel.
            if (pay[static_cast<size_t>(d)].empty()) continue;
            const Destination& s = destinations()[static_cast<size_t>(d)];
            const engine::Vector3 at = destinationPlace(d);
            // Route, end marker and finish zone all start off, so a test that finds them on knows
            // that accepting a job did it.
            world.push_back({{"name", s.route},
                             {"components", Json::array({{{"type", "ExemploGPS"},
                                                          {"enabled", false},
                                                          {"origem", "PlayerVehicle"},
                                                          {"destino", std::string("Mundo/") + s.endMarker},
                                                          {"gps", "Gps"}}})}});
            world.push_back(box(s.endMarker, at, {}, false));
            world.push_back(zone(s.finishZone, at, std::string("Canvas/") + s.finishPanel, false));
            Json buttons = Json::array();
            for (const std::string& b : pay[static_cast<size_t>(d)]) buttons.push_back(button(b));
            ui.push_back(widget(s.finishPanel, false, buttons));
        }
        for (const char* n : kAmountNotices) ui.push_back(widget(n, false));
        ui.push_back(widget("AguardarCarregamento", false));
        ui.push_back(widget("TransferenciaRealizada", false));
        // These start shown, unlike the notices above, because a test expects them to disappear
        // when a job is accepted.
        for (const std::string& n : gpsMenuEntries(v)) ui.push_back(widget(n, true));
        for (const char* n : kCaptions) ui.push_back(widget(n, true));
        if (vi.trailers) {
            // The workshops stand at x = -300, away from companies and destinations, whose x is
            // never negative.
            world.push_back(zone("Oficina1", {-300, 0, 0}, "Canvas/Icone1", true));
            world.push_back(zone("Oficina2", {-300, 0, 300}, "Canvas/Icone2", true));
            ui.push_back(widget("Icone1", true));
            ui.push_back(widget("Icone2", true));
        }
        objects.push_back({{"name", "Mundo"}, {"children", world}});
        objects.push_back(
            {{"name", "Canvas"}, {"components", Json::array({{{"type", "Canvas"}}})}, {"children", ui}});

        // The keys are the component's own field names, accents included, and must match them
        // exactly. The two times are in seconds; zero removes the wait.
        Json freight{{"type", info(v).name},
                     {"Caminhão", "PlayerVehicle"},
                     {"LameiroPQN", "PlayerVehicle/LameiroPQN"},
                     {"LameiroGDE", "PlayerVehicle/LameiroGDE"},
                     {"TempoCarregamento", loading},
                     {"TempoTransferencia", notice}};
        if (vi.trailers) freight["Cargas"] = "Carretas";
        objects.push_back({{"name", "Fretes"}, {"components", Json::array({freight})}});
        // With an empty payout no holder is created, so jobs can be delivered and counted without
        // any payment.
        if (!payout.empty()) {
            Json holder{{"type", payout}};
            const auto& fields = payoutFields();
            for (int j = 0; j < vi.jobs; ++j) {
                const Job& s = jobs()[static_cast<size_t>(j)];
                // A van payout of 0 marks a job the van is not paid for, so its field is left out.
                if (payout == "DinheiroKombi" && s.vanPayout == 0) continue;
                holder[fields[static_cast<size_t>(j)]] =
                    std::string("Canvas/") + destinations()[static_cast<size_t>(s.destination)].finishPanel +
                    "/" + s.payButton;
            }
            objects.push_back({{"name", "Pagamentos"}, {"components", Json::array({holder})}});
        }
        return Json{{"objects", objects}};
    }

    // The payout holder's field for each job's pay button.
    static const std::vector<std::string>& payoutFields() {
        // The position in this list is the job's index, with 26 entries for jobs 0 to 25. Swapping
        // two would tie a button to another job's payout. The mixed Pagar and Paga spellings are
        // field names and must stay.
        static const std::vector<std::string> f{"PagarMercadoTia3200",
                                                "PagarAlphaTrans3600",
                                                "PagarRestaurante1400",
                                                "PagarTvs4200",
                                                "PagarHospital2800",
                                                "PagarRestaurante1000",
                                                "PagaEletronicos3600",
                                                "PagaFzdRaioSol",
                                                "PagaObras3200",
                                                "PagaProdutoQuimPorto2800",
                                                "PagaPeçasFazendaCorvelo3600",
                                                "PagaPneusBorracharia4200",
                                                "PagaAgrotoxicoFzdCorvelo4600",
                                                "PagaEletronicosCargoTrans",
                                                "PagaGraos4200",
                                                "PagaCarne2800",
                                                "PagaLeite3200",
                                                "PagaMadeireira2800",
                                                "PagaMadeireira3200",
                                                "PagaMadeireira3600",
                                                "PagaGasolina4200",
                                                "PagaQuerosene2800",
                                                "PagaAsfalto3200",
                                                "PagaConcreto3200",
                                                "PagaProdutosQuimicos4200",
                                                "Paga4600BrLogs"};
        return f;
    }

    void load(const Json& scene) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is loaded. It does not create the scenes folder, which must already exist.
        std::ofstream(dir / "scenes" / "T.json") << scene.dump(1);
        auto errors = rt->loadSceneNow("T");
        // A failed assertion leaves this helper only; the calling test carries on.
        ASSERT_TRUE(errors.empty()) << errors[0];
        frames(1);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt->frame(dt);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
    // one: 1.8 s gives 108 frames.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Searches depth first from the roots and returns the first object with the name, whether it
    // is active or not.
    engine::GameObject* find(const std::string& name) const {
        for (engine::GameObject* root : rt->rootObjects())
            if (engine::GameObject* o = below(root, name)) return o;
        return nullptr;
    }
    static engine::GameObject* below(engine::GameObject* o, const std::string& name) {
        if (o->name == name) return o;
        for (engine::Transform* c : o->transform().children())
            if (engine::GameObject* hit = below(c->gameObject(), name)) return hit;
        return nullptr;
    }
    // Reads the object's own flag, not its parents'. A pay button therefore counts as shown while
    // its finish panel is still closed. A missing object fails the test instead of passing as
    // hidden.
    bool shown(const std::string& name) const {
        engine::GameObject* o = find(name);
        EXPECT_NE(o, nullptr) << name;
        return o && o->activeSelf();
    }
    void press(const std::string& name) {
        engine::GameObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        // Calls the component directly, so the button works even when the panel around it is
        // hidden.
        o->GetComponent<engine::Button>()->Press();
    }
    // Asks for the base type, so the same call serves whichever variant the scene put on "Fretes".
    game::FreightJobs& freight() { return *find("Fretes")->GetComponent<game::FreightJobs>(); }
    game::RodoVehicleController& truck() {
        return *find("PlayerVehicle")->GetComponent<game::RodoVehicleController>();
    }
    // Keeps the rotation and sets the truck 0.8 m above the place, its starting height. Run a few
    // frames afterwards, or the zones have had no chance to notice the move.
    void putTruck(engine::Vector3 at) {
        auto& t = find("PlayerVehicle")->transform();
        t.setPosition(at + engine::Vector3(0, 0.8f, 0));
    }
    template <class T>
    T* component(const std::string& name) {
        engine::GameObject* o = find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

}  // namespace freight_test
