/*
 * Plays freight jobs on the fixture's scene and checks what each stage changes. A job goes through
 * three steps in order: opening a company's board (Abre) turns the zones off, accepting (Aceitou)
 * places the truck, shows the cargo and turns the destination on, and delivering (Terminou) counts
 * the job, hides the cargo and turns the zones back on. The first test takes this path through
 * zones and buttons with waits of a few seconds; the later tests that play jobs call the component
 * directly with waits of zero. Companies, jobs and destinations are passed as indices from 0,
 * while the comments count jobs from 1.
 */
#include <cmath>
#include <sstream>

#include "FreightFixture.h"
#include "engine/store/PrefStore.h"
#include "game/economy/Backup.h"
#include "game/economy/FretesCarreta.h"
#include "game/economy/OffCanvas.h"
#include "game/world/ExemploGPS.h"
#include "game/world/GPS.h"

using namespace freight_test;
using game::freight::Variant;

namespace {

using FreightJobsTest = FreightFixture;

float yawOf(const engine::Transform& t) {
    return t.eulerAngles().y;
}
// fmod keeps the sign of its input, so 360 is added before the second pass: -37.5 becomes 322.5,
// and -181 becomes 179. Angles that already lie in range come back unchanged, as 87 goes to 447
// and then to 87 again.
float wrap360(float a) {
    return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
}

// One job from the zone to the payment, in the rigid truck with the truck holder and in the van.
TEST_F(FreightJobsTest, OneJobFromTheBoardToThePayment) {
    struct Case {
        const char* payout;
        float paid;
    };
    // Both passes play the same job; only the holder differs, and with it the amount paid.
    for (const Case& c : {Case{"Dinheiro", 3200.0f}, Case{"DinheiroKombi", 2500.0f}}) {
        SCOPED_TRACE(c.payout);
        // Both passes share one runtime and one store, so the first leaves 8 deliveries and a
        // balance of 4200 behind. The record and both keys are set again before load(), because
        // the components read them when the scene starts.
        game::DataGame::reset();
        rt->prefs().setInt("Entregas", 7);
        rt->prefs().setFloat("Dinheiro", 1000.0f);
        load(scene(Variant::Fretes, c.payout, 3.0f, 4.0f));
        EXPECT_EQ(freight().ViagensRealizadas, 7);
        EXPECT_FALSE(component<engine::MeshRenderer>("LameiroPQN")->enabled());

        // Driving into the farm's zone shows its prompt; the other prompts stay hidden.
        EXPECT_FALSE(shown("FazendaCorvelo"));
        putTruck(companyPlace(0));
        // Moving the truck does not open the prompt by itself; some frames must run for the
        // trigger to report it.
        frames(5);
        EXPECT_TRUE(shown("FazendaCorvelo"));
        EXPECT_FALSE(shown("CargoTransportes"));

        // The board: the list shows, every zone is off, the markers hide, the engine goes quiet.
        press("ActFazCorvelo");
        EXPECT_FALSE(shown("FazendaCorvelo"));
        EXPECT_TRUE(shown("ViagemFzdCorvelo"));
        for (const char* z : {"FazCorvelo", "EmpCargTrans", "EmpMadeSãoJoão"})
            EXPECT_FALSE(component<game::OffCanvas>(z)->enabled()) << z;
        EXPECT_FALSE(shown("DestFzdCorvelo"));
        EXPECT_FALSE(shown("DestNuvarMax"));
        EXPECT_EQ(truck()._sounds.volumeOfTheEngineSound, 0.0f);

        // Accepting job 1: the truck stands at the loading point facing 87°, level; the cargo shows; the
        // market's route, marker and zone come on; the loading notice shows with the engine muted.
        find("PlayerVehicle")->transform().setRotation(engine::Quaternion::Euler(10, 30, 5));
        press("VerduraMercadoTia");
        const engine::Transform& t = find("PlayerVehicle")->transform();
        EXPECT_LT((t.position() - find("SpawnFazendaCorvelo")->transform().position()).magnitude(), 1e-3f);
        EXPECT_NEAR(yawOf(t), 87.0f, 1e-3f);
        EXPECT_NEAR(t.eulerAngles().x, 0.0f, 1e-3f);
        EXPECT_NEAR(t.eulerAngles().z, 0.0f, 1e-3f);
        EXPECT_FALSE(shown("ViagemFzdCorvelo"));
        EXPECT_TRUE(shown("CargaCarroceria"));
        EXPECT_TRUE(shown("Verduras"));
        EXPECT_TRUE(component<game::ExemploGPS>("GPSMercadoTia")->enabled());
        EXPECT_TRUE(shown("FimMercadoTia"));
        EXPECT_TRUE(component<game::OffCanvas>("TriMercadoTia")->enabled());
        // The button already counts as shown although its panel is still closed, since shown()
        // looks at the object's own flag.
        EXPECT_TRUE(shown("PagaMercadoTia3200"));
        EXPECT_FALSE(shown("PagaLeite3200"));
        EXPECT_TRUE(shown("AguardarCarregamento"));
        EXPECT_FALSE(shown("GPSMenuFazendaCorvelo"));
        EXPECT_FALSE(shown("TextoPostos"));
        EXPECT_TRUE(component<engine::MeshRenderer>("LameiroGDE")->enabled());
        EXPECT_EQ(truck()._sounds.volumeOfTheEngineSound, 0.0f);
        // Indices start at 0, so this is job 1; without a job the value is -1.
        EXPECT_EQ(freight().jobInProgress(), 0);

        // The route comes on 2 s after acceptance, towards the market's end marker.
        auto* gps = component<game::GPS>("Gps");
        // The checks fall at 1.8 s and 2.2 s, either side of the 2 s mark, so a frame more or less
        // does not upset them.
        seconds(1.8f);
        EXPECT_FALSE(gps->guide().gpsAtivado);
        seconds(0.4f);
        EXPECT_TRUE(gps->guide().gpsAtivado);
        EXPECT_EQ(gps->destinoT, &find("FimMercadoTia")->transform());
        EXPECT_TRUE(shown("AguardarCarregamento"));
        // The loading wait ends after 3 s: the notice goes, the engine is heard again.
        seconds(1.0f);
        EXPECT_FALSE(shown("AguardarCarregamento"));
        EXPECT_EQ(truck()._sounds.volumeOfTheEngineSound, 1.0f);

        // Another destination's zone stays dark; the market's shows the finish panel.
        putTruck(destinationPlace(2));
        frames(5);
        EXPECT_FALSE(shown("CanvasTerminaRestaurante"));
        putTruck(destinationPlace(0));
        frames(5);
        ASSERT_TRUE(shown("CanvasTerminaMercadoTia"));

        // Paying: counted once, paid by the holder's table, the notices show for TempoTransferencia.
        press("PagaMercadoTia3200");
        // The record changes as soon as the button is pressed: 1000 + 3200 = 4200 for the truck
        // and 1000 + 2500 = 3500 for the van. The delivery count is already in the store at this
        // point, while the balance there is checked only after two more frames.
        EXPECT_EQ(game::DataGame::Result, 1000.0f + c.paid);
        EXPECT_EQ(rt->prefs().getInt("Entregas"), 8);
        EXPECT_EQ(freight().ViagensRealizadas, 8);
        EXPECT_FALSE(shown("CargaCarroceria"));
        EXPECT_FALSE(shown("Verduras"));
        EXPECT_FALSE(shown("FimMercadoTia"));
        EXPECT_FALSE(shown("CanvasTerminaMercadoTia"));
        EXPECT_FALSE(shown("PagaMercadoTia3200"));
        EXPECT_FALSE(component<game::OffCanvas>("TriMercadoTia")->enabled());
        EXPECT_FALSE(component<game::ExemploGPS>("GPSMercadoTia")->enabled());
        EXPECT_TRUE(component<game::OffCanvas>("EmpCargTrans")->enabled());
        EXPECT_TRUE(shown("DestNuvarMax"));
        EXPECT_TRUE(shown("RS3200"));
        EXPECT_TRUE(shown("TransferenciaRealizada"));
        EXPECT_TRUE(shown("GPSMenuFazendaCorvelo"));
        EXPECT_FALSE(component<engine::MeshRenderer>("LameiroPQN")->enabled());
        EXPECT_EQ(freight().jobInProgress(), -1);
        frames(2);
        EXPECT_EQ(rt->prefs().getFloat("Dinheiro"), 1000.0f + c.paid);
        // Two frames and 3.8 s make about 3.83 s, still inside the 4 s notice; the next 0.3 s go
        // past its end.
        seconds(3.8f);
        EXPECT_TRUE(shown("TransferenciaRealizada"));
        seconds(0.3f);
        EXPECT_FALSE(shown("TransferenciaRealizada"));
        EXPECT_FALSE(shown("RS3200"));
        // The count is read again once the notices have ended, so a second count at that moment
        // would be caught.
        EXPECT_EQ(rt->prefs().getInt("Entregas"), 8);
    }
}

TEST_F(FreightJobsTest, TheNamedOperationsOfEachVariantAreTheCatalogues) {
    struct Case {
        const char* type;
        int jobs;
    };
    // The number of jobs tells the two kinds of variant apart. Operations of the companies and
    // jobs that come after the first 20 must exist where there are 26 and be absent where there
    // are 20, so no scene can bind to a job its variant lacks.
    for (const Case& c :
         {Case{"Fretes", 20}, Case{"Fretes1313", 20}, Case{"FretesCarreta", 26}, Case{"Backup", 26}}) {
        const engine::TypeInfo* t = rt->types().component(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_NE(t->findOperation("AbreFazendaCorvelo"), nullptr);
        EXPECT_NE(t->findOperation("AceitouPeçasTrator"), nullptr);
        EXPECT_NE(t->findOperation("TerminouTabuasObra"), nullptr);
        EXPECT_EQ(t->findOperation("AbreDeltaTransportes") != nullptr, c.jobs == 26) << c.type;
        EXPECT_EQ(t->findOperation("TerminouConcretoConstrução") != nullptr, c.jobs == 26) << c.type;
        EXPECT_NE(t->findOperation("EsperarTempo"), nullptr);
    }
}

// Which cargo each job shows at acceptance — and nothing else — and that delivery hides it again.
TEST_F(FreightJobsTest, EveryJobShowsItsOwnCargoInEveryVariant) {
    // Job: Fretes | Fretes1313 | FretesCarreta | Backup (the same table as the catalogue, written again).
    const char* table[] = {
        "CargaCarroceria Verduras|CargaCarroceria FrutasVerduras|CarretaGranel Carroceria "
        "Caixas|CarretaGranel",
        "CargaBau Refrigeração|CargaBau Refrigeração|CarretaBau Bau Refrigeração|CarretaBau Refrigeração",
        "CargaCarroceria Verduras|CargaCarroceria FrutasVerduras|CarretaGranel Carroceria "
        "Caixas|CarretaGranel",
        "CargaBau|CargaBau|CarretaBau Bau|CarretaBau",
        "CargaBau Refrigeração|CargaBau Refrigeração|CarretaBau Bau Refrigeração|CarretaBau Refrigeração",
        "CargaCarroceria Verduras|CargaCarroceria FrutasVerduras|CarretaBau Bau Refrigeração|CarretaBau "
        "Refrigeração",
        "CargaBau|CargaBau|CarretaBau Bau|CarretaBau",
        "CargaBau|CargaBau|CarretaBau Bau|CarretaBau",
        "CargaBau|CargaCarroceria Obras|CarretaCaçamba Granel|CarretaCaçamba",
        "CargaBau|CargaBau|CarretaBau Bau|CarretaBau",
        "CargaBau|CargaBau|CarretaBau Bau|CarretaBau",
        "CargaCarroceria CargaPneus|CargaBau|CarretaBau Carroceria Pneuss|CarretaBau",
        "CargaBau|CargaBau|CarretaBau Bau|CarretaBau",
        "CargaBau|CargaBau|CarretaBau Bau|CarretaBau",
        "CargaGranel|CargaGranel|CarretaGranel Granel|CarretaGranel",
        "CargaBau Refrigeração|CargaBoiadeiro|CarretaBau Refrigeração Bau Boiadeiro Refrigerador|CarretaBau "
        "Refrigeração",
        "CargaBau Refrigeração|CargaBau Refrigeração|CarretaBau Refrigeração Bau Refrigerador|CarretaBau "
        "Refrigeração",
        "CargaCarroceria Toras|CargaBau|CarretaMadeira Carroceria Toras|CarretaMadeira",
        "CargaGranel|CargaGranel|CarretaGranel Granel|CarretaGranel",
        "CargaBau|CargaBau|CarretaBau Bau|CarretaBau",
        "-|-|CarretaGasolina CargGasolina|CarretaGasolina",
        "-|-|CarretaGasolina CargGasolina|CarretaGasolina",
        "-|-|CarretaGranel Granel|CarretaGranel",
        "-|-|CarretaCebolao Granel|CarretaCebolao",
        "-|-|CarretaBau Bau|CarretaBau",
        "-|-|CarretaBau Bau|CarretaBau",
    };
    // The order must match the columns of the table, because the index v also selects the column.
    const Variant variants[] = {Variant::Fretes, Variant::Fretes1313, Variant::FretesCarreta,
                                Variant::Backup};
    for (int v = 0; v < 4; ++v) {
        const Variant variant = variants[v];
        SCOPED_TRACE(game::freight::info(variant).name);
        // One loaded scene serves all jobs of a variant, so cargo that a delivery failed to hide
        // would also show up in the next job's check. Zero waits and no payout holder leave only
        // the cargo to look at.
        load(scene(variant, "", 0.0f, 0.0f));
        game::FreightJobs& f = freight();
        for (int j = 0; j < 26; ++j) {
            SCOPED_TRACE("job " + std::to_string(j + 1));
            std::string row = table[j];
            // Cuts off v leading columns, then everything after the next bar. For v = 1 the first
            // row becomes "CargaCarroceria FrutasVerduras". In the last column no bar is left,
            // find returns npos, and substr keeps the whole rest.
            for (int k = 0; k < v; ++k) row = row.substr(row.find('|') + 1);
            row = row.substr(0, row.find('|'));
            if (row == "-") {
                // A dash is allowed only for a job beyond the variant's count, so it cannot hide a
                // missing row for a job that exists.
                EXPECT_GE(j, game::freight::info(variant).jobs);
                continue;
            }
            std::set<std::string> expected;
            std::istringstream words(row);
            for (std::string w; words >> w;) expected.insert(w);
            const int company = game::freight::jobs()[static_cast<size_t>(j)].company;
            // The company's board is opened before the job is accepted, in the order a player
            // would go through.
            f.Abre(company);
            f.Aceitou(j);
            // This catches a wrong object in the job's own list; the comparison of seen and
            // expected below also catches one that is missing or shown elsewhere.
            for (engine::GameObject* o : f.cargoOf(j)) {
                ASSERT_NE(o, nullptr);
                EXPECT_TRUE(expected.count(o->name)) << o->name;
            }
            std::set<std::string> seen;
            for (const std::string& name : game::freight::cargoObjects(variant)) {
                engine::GameObject* o = f.object(name);
                bool any = false;
                // A trailer's load is shown on that trailer; every copy counts.
                for (engine::GameObject* c : f.cargoOf(j)) any |= c->name == name && c->activeInHierarchy();
                // The lookup by name finds an object shown outside the job's list, such as cargo
                // left over from an earlier job. Being active in the hierarchy is required, so a
                // load on a hidden trailer does not count.
                if (o && o->activeInHierarchy()) any = true;
                if (any) seen.insert(name);
            }
            EXPECT_EQ(seen, expected);
            f.Terminou(j);
            // The hierarchy is checked here too: a load counts as hidden once its trailer is, even
            // if its own flag is still set.
            for (engine::GameObject* o : f.cargoOf(j)) EXPECT_FALSE(o->activeInHierarchy()) << o->name;
        }
    }
}

TEST_F(FreightJobsTest, PayButtonsShownAndHiddenAsTheCatalogueSays) {
    // A variant with all 26 jobs is needed, since jobs 23 to 25 below do not exist in the shorter
    // ones.
    load(scene(Variant::FretesCarreta, "", 0.0f, 0.0f));
    game::FreightJobs& f = freight();
    // Concrete at the building site: only its own button there.
    f.Abre(8);
    f.Aceitou(23);
    EXPECT_TRUE(shown("PagaConcreto3200"));
    EXPECT_FALSE(shown("PagaObras3200"));
    EXPECT_FALSE(shown("PagaMadeireira3600"));
    f.Terminou(23);
    EXPECT_FALSE(shown("PagaConcreto3200"));
    // Job 25 ends at the port and hides the port's other four buttons.
    f.Abre(8);
    f.Aceitou(24);
    EXPECT_TRUE(component<game::OffCanvas>("TriEmpNuvarMax")->enabled());
    EXPECT_TRUE(shown("FimNuvarMax"));
    for (const char* b : {"PagaNuvarMax4200", "PagaQuimicos2800", "PagaGraos4200", "PagaQuerosene2800"})
        EXPECT_FALSE(shown(b)) << b;
    EXPECT_TRUE(shown("PagaProdutosQuimicos4200"));
    f.Terminou(24);
    // The vaccine job leaves the hospital's button as the scene set it, at acceptance and at delivery.
    find("PagaHospital2800")->SetActive(false);
    f.Abre(1);
    f.Aceitou(4);
    EXPECT_FALSE(shown("PagaHospital2800"));
    find("PagaHospital2800")->SetActive(true);
    f.Terminou(4);
    EXPECT_TRUE(shown("PagaHospital2800"));
    // Refinery and second transport company headings.
    f.Abre(7);
    f.Aceitou(20);
    // Both sides are wrapped because a heading of -37.5 may be reported as 322.5; compared
    // directly, they would be 360 apart.
    EXPECT_NEAR(wrap360(yawOf(find("PlayerVehicle")->transform())), wrap360(-37.5f), 1e-3f);
    f.Terminou(20);
    f.Abre(8);
    f.Aceitou(25);
    EXPECT_NEAR(wrap360(yawOf(find("PlayerVehicle")->transform())), wrap360(-181.0f), 1e-3f);
    f.Terminou(25);
}

TEST_F(FreightJobsTest, TrailerVariantsLoadTheTruckAndGiveTheUnloadedSettingsBack) {
    for (Variant v : {Variant::FretesCarreta, Variant::Backup}) {
        SCOPED_TRACE(game::freight::info(v).name);
        // The settings are written into the scene's JSON before loading, so they reach the
        // component the way a real scene would set them. The freight component is the first and
        // only one on "Fretes", hence index 0.
        engine::Json s = scene(v, "", 0.0f, 0.0f);
        for (auto& o : s["objects"])
            if (o["name"] == "Fretes") {
                auto& c = o["components"][0];
                c["SpeedEngVeh"] = 0.2;
                c["EngineVeh"] = 0.3;
                c["MassVeh"] = 31000.0;
                // Only FretesCarreta is given these five values. For Backup the expectations below
                // are fixed figures instead: 400000 loaded, then 130000, 0.4 and 0.5 after
                // delivery.
                if (v == Variant::FretesCarreta) {
                    c["MassRodo"] = 36000;
                    c["SpeedEngVehFimFrete"] = 0.6;
                    c["EngineVehFimFrete"] = 0.7;
                    c["MassVehRodoFimFrete"] = 12000;
                    c["MassVehFimFrete"] = 11000.0;
                }
            }
        load(s);
        game::FreightJobs& f = freight();
        auto* body = find("PlayerVehicle")->GetComponent<engine::Rigidbody>();
        // These odd values stand for whatever the truck had before. After delivery the settings
        // must be the configured unloaded ones, for example 12000 and 0.7, and not a remembered 99
        // and 9.
        truck()._vehicleSettings.vehicleMass = 99;
        truck()._vehicleTorque.engineTorque = 9;
        f.Abre(0);
        f.Aceitou(1);
        EXPECT_FLOAT_EQ(truck()._vehicleTorque.speedEngineTorque, 0.2f);
        EXPECT_FLOAT_EQ(truck()._vehicleTorque.engineTorque, 0.3f);
        // The controller's mass and the rigid body's mass are separate settings: with
        // FretesCarreta the first becomes 36000 from MassRodo and the second 31000 from MassVeh.
        EXPECT_EQ(truck()._vehicleSettings.vehicleMass, v == Variant::Backup ? 400000 : 36000);
        EXPECT_FLOAT_EQ(body->mass, 31000.0f);
        // The workshops close while a trailer is loaded: their zones are disabled and their icons
        // hidden until delivery.
        EXPECT_FALSE(component<game::OffCanvas>("Oficina1")->enabled());
        EXPECT_FALSE(shown("Icone2"));
        // The trailer stands hitched behind the truck, facing its way.
        const engine::Transform& t = find("PlayerVehicle")->transform();
        const engine::Transform& trailer = find("CarretaBau")->transform();
        // No frame has run since the job was accepted, so the trailer must be placed within that
        // call and not by a later update.
        EXPECT_LT(engine::Quaternion::Angle(trailer.rotation(), t.rotation()), 0.01f);
        // The offset is turned by the truck's rotation, so it means 8 m behind and 0.4 m up as
        // seen from the truck, whichever way the loading point made it face.
        EXPECT_LT(
            (trailer.position() - (t.position() + t.rotation() * engine::Vector3(0, 0.4f, -8))).magnitude(),
            0.5f);
        f.Terminou(1);
        EXPECT_FLOAT_EQ(truck()._vehicleTorque.speedEngineTorque, v == Variant::Backup ? 0.4f : 0.6f);
        EXPECT_FLOAT_EQ(truck()._vehicleTorque.engineTorque, v == Variant::Backup ? 0.5f : 0.7f);
        EXPECT_EQ(truck()._vehicleSettings.vehicleMass, v == Variant::Backup ? 130000 : 12000);
        EXPECT_FLOAT_EQ(body->mass, v == Variant::Backup ? 130000.0f : 11000.0f);
        // The first checks looked at Oficina1 and Icone2, these look at the other two, so together
        // they touch both workshops.
        EXPECT_TRUE(component<game::OffCanvas>("Oficina2")->enabled());
        EXPECT_TRUE(shown("Icone1"));
    }
}

TEST_F(FreightJobsTest, AnOpenBoardKeepsEveryZoneOffAndAMissingObjectIsNamed) {
    engine::Json s = scene(Variant::Fretes, "", 0.0f, 0.0f);
    for (auto& o : s["objects"])
        if (o["name"] == "Canvas")
            for (auto it = o["children"].begin(); it != o["children"].end(); ++it)
                if ((*it)["name"] == "RS1400") {
                    // Erasing invalidates the iterator, so the loop must be left right away.
                    o["children"].erase(it);
                    break;
                }
    load(s);
    // A missing object does not stop the scene from loading; the log names it, and the jobs still
    // work without it.
    EXPECT_TRUE(rt->log().contains("the scene has no RS1400", engine::Log::Level::Warning));
    freight().Abre(0);  // as the open button would, the player having left the farm's zone
    putTruck(companyPlace(0));
    frames(5);
    EXPECT_FALSE(shown("FazendaCorvelo"));  // its zone is off while a board is open
    // The zone keeps track of the truck while its component is disabled. This is why the prompt
    // can appear later without the truck driving out and in again.
    EXPECT_TRUE(component<game::OffCanvas>("FazCorvelo")->ToDentro);
    EXPECT_TRUE(shown("ViagemFzdCorvelo"));
    EXPECT_EQ(truck()._sounds.volumeOfTheEngineSound, 0.0f);
    // A pay button is not checked against a loaded job: delivering job 3 (whose notice the scene lacks)
    // still counts it, and the zones come back on — the farm's prompt shows at once, the truck being inside.
    freight().Terminou(2);
    // The store held no count before, so one delivery gives 1.
    EXPECT_EQ(rt->prefs().getInt("Entregas"), 1);
    frames(2);
    EXPECT_TRUE(shown("FazendaCorvelo"));
}

}  // namespace
