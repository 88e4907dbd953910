/*
 * Builds a small toll road as JSON, runs it, and checks what booths, gates and a charging zone do
 * to the balance, the barrier arms and the canvases. SetUp only describes the scene in objects; a
 * test may still add or amend entries until it calls loadObjects, and component lookups work only
 * after that. Trigger events come either from put, which moves a body and lets physics report the
 * overlap, or from direct onTriggerEnter and onTriggerExit calls when the exact order matters.
 * Balances are compared as absolute figures, so DataGame::Result has to be zero when a test
 * starts.
 */
#include "RoadFixture.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/economy/DataGame.h"
#include "game/road/AbreTrafego.h"
#include "game/road/Cancelas.h"
#include "game/road/MepPedagio.h"
#include "game/road/MepPedagioEntrada.h"
#include "game/road/MepPedagioSaida.h"
#include "game/road/PedagioTrafficEnter.h"
#include "game/road/PedagioTrafficExit.h"
#include "game/road/Pedagio_Multa.h"

using namespace road_test;
using game::DataGame;

namespace {

// A booth on the road north of the truck: the player lane's entry at z = 40 and exit at z = 56, the
// arm between them, a traffic lane 12 m east, and a traffic car (a plain body tagged "TrafficCar").
class TollTest : public RoadFixture {
  protected:
    // The base SetUp runs first, then the entries are appended to objects. Tests find them again
    // by name, so renaming one here breaks the loops that amend "PlayerVehicle" or "Canvas".
    void SetUp() override {
        RoadFixture::SetUp();
        addTruck("PlayerVehicle", {0, 0, 0});
        // The booth refers to its two children by path. They are bare objects: the tests read only
        // whether Bloqueio is switched on and how far Cancela has turned.
        objects.push_back({{"name", "Booth"},
                           {"components", Json::array({{{"type", "MepPedagio"},
                                                        {"objBloqueio", "Booth/Bloqueio"},
                                                        {"objetoPraRotacionar", "Booth/Cancela"}}})},
                           {"children", Json::array({{{"name", "Bloqueio"}}, {{"name", "Cancela"}}})}});
        objects.push_back(volume("Entrada", {0, 1, 40},
                                 {{"type", "MepPedagioEntrada"},
                                  {"scriptPedagio", "Booth"},
                                  {"CanvasPedPago", "Canvas/PedagioPago"},
                                  {"TempoCanvas", 2.0}}));
        objects.push_back(
            volume("Saida", {0, 1, 56}, {{"type", "MepPedagioSaida"}, {"scriptPedagio", "Booth"}}));
        // The traffic lane has its own pair of volumes but names the same booth, so both lanes
        // work one arm and share its state.
        objects.push_back(volume("TrafficEnter", {12, 1, 40},
                                 {{"type", "PedagioTrafficEnter"}, {"scriptPedagio", "Booth"}}));
        objects.push_back(
            volume("TrafficExit", {12, 1, 56}, {{"type", "PedagioTrafficExit"}, {"scriptPedagio", "Booth"}}));
        // The widget starts hidden, so seeing it later proves that a payment switched it on.
        objects.push_back({{"name", "Canvas"},
                           {"components", Json::array({{{"type", "Canvas"}}})},
                           {"children", Json::array({widget("PedagioPago", false)})}});
        // Being kinematic, the car is not moved by gravity or contacts; it stays where put places
        // it.
        objects.push_back({{"name", "Carro"},
                           {"tag", "TrafficCar"},
                           {"position", {12, 1, 0}},
                           {"components", Json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                                       {{"type", "BoxCollider"}, {"size", {2, 1.5, 4}}}})}});
    }
    game::MepPedagio& booth() { return *component<game::MepPedagio>("Booth"); }
    // The booth arm turns about its local z axis, the only angle the toll tests need.
    float armAngle() { return find("Cancela")->transform().localEulerAngles().z; }
    // Moves by teleport, so volumes between the old and the new place are not crossed. The frames
    // afterwards give physics time to notice the overlap and raise the enter or exit events.
    void put(const std::string& name, engine::Vector3 at) {
        find(name)->transform().setPosition(at);
        frames(3);
    }
};

TEST_F(TollTest, TheTruckPaysEightyOncePerPassAndTheArmOpensUntilItLeavesThroughTheExit) {
    loadObjects();
    ASSERT_GE(colliders("PlayerVehicle").size(), 2u);  // a pass raises one entry per collider
    EXPECT_FALSE(shown("Bloqueio"));

    // Several truck colliders enter the volume together, yet the balance must fall by 80 once; a
    // charge per collider would give -160 or less.
    put("PlayerVehicle", {0, 0.8f, 40});
    EXPECT_FLOAT_EQ(DataGame::Result, -80.0f);
    EXPECT_TRUE(shown("PedagioPago"));
    EXPECT_TRUE(shown("Bloqueio"));
    seconds(1);
    // After 60 steps 0.95^60, about 0.046, of the way is left, so the arm stands near 85.9
    // degrees. The window of 84.5 to 86.5 also takes in the three frames already run by put.
    EXPECT_NEAR(armAngle(), 90.0f * 0.95f, 1.0f);  // 5 % of the rest each frame at 60 frames a second
    put("PlayerVehicle", {0, 0.8f, 48});           // standing under the arm keeps it open
    // Together with the second before it, this outlasts the TempoCanvas of 2 seconds, so the paid
    // canvas has gone while the arm is still up.
    seconds(2);
    EXPECT_FALSE(shown("PedagioPago"));
    EXPECT_NEAR(armAngle(), 90.0f, 0.01f);
    // The easing has to approach 90 from below and must not overshoot.
    EXPECT_LE(armAngle(), 90.0f);

    // Two moves are needed: the first enters the exit volume, the second leaves it, and only then
    // is the block expected to be off.
    put("PlayerVehicle", {0, 0.8f, 56});
    put("PlayerVehicle", {0, 0.8f, 80});  // out through the exit
    EXPECT_FALSE(shown("Bloqueio"));
    seconds(3);
    EXPECT_NEAR(armAngle(), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(DataGame::Result, -80.0f);

    // Back round for a second pass: a second toll. The balance may go below zero.
    put("PlayerVehicle", {0, 0.8f, 0});
    seconds(4);
    put("PlayerVehicle", {0, 0.8f, 40});
    EXPECT_FLOAT_EQ(DataGame::Result, -160.0f);
}

TEST_F(TollTest, ACoupledTrailerFollowingTheCabIsPartOfTheSamePass) {
    // The trailer carries a marker tagged "dirt"; coupled, it is the truck's; uncoupled, its own.
    objects.push_back(
        {{"name", "Carreta"},
         {"tag", "Carreta"},
         {"position", {0, 1, -12}},
         {"components", Json::array({{{"type", "Rigidbody"}, {"mass", 3000}},
                                     {{"type", "BoxCollider"}, {"size", {2.4, 1.4, 8}}}})},
         {"children",
          Json::array({{{"name", "Marca"},
                        {"tag", "dirt"},
                        {"components", Json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}})}}})}});
    // The truck's entry was added in SetUp, so it is looked up by name. The assignment replaces
    // its whole component list and must come before loadObjects, when the joint's body name is
    // resolved.
    for (auto& o : objects)
        if (o["name"] == "PlayerVehicle")
            o["components"] = Json::array({{{"type", "ConfigurableJoint"}, {"connectedBody", "Carreta"}}});
    loadObjects();
    auto& entrada = *component<game::MepPedagioEntrada>("Entrada");
    engine::Collider* marca = colliders("Marca").front();

    // Events are raised by hand here while the truck stays at the origin, which fixes the order:
    // cab in, cab fully out, then the trailer's marker in.
    enterAll(entrada, "PlayerVehicle");
    seconds(0.5f);
    exitAll(entrada, "PlayerVehicle");
    entrada.onTriggerEnter(marca);  // the trailer right behind the cab
    entrada.onTriggerExit(marca);
    EXPECT_FLOAT_EQ(DataGame::Result, -80.0f);

    // Without the coupling the trailer is a vehicle of its own.
    rt->Destroy(find("PlayerVehicle")->GetComponent<engine::ConfigurableJoint>());
    // Runs a frame so that the joint's removal has been processed before the marker enters again.
    frames(1);
    seconds(4);
    entrada.onTriggerEnter(marca);
    EXPECT_FLOAT_EQ(DataGame::Result, -160.0f);
}

TEST_F(TollTest, TrafficLanesOpenTheSameBoothWithoutACharge) {
    loadObjects();
    put("Carro", {12, 1, 40});
    EXPECT_TRUE(booth().temVeiculoEsperando);
    seconds(2);
    EXPECT_GT(armAngle(), 80.0f);
    // As with the truck, the car must enter the exit volume and then leave it before the booth
    // counts it as gone.
    put("Carro", {12, 1, 56});
    put("Carro", {12, 1, 90});
    EXPECT_TRUE(booth().veiculoAcabouDeSair);
    seconds(3);
    EXPECT_NEAR(armAngle(), 0.0f, 0.5f);
    // Opening the arm for traffic must touch neither the balance nor the paid canvas.
    EXPECT_FLOAT_EQ(DataGame::Result, 0.0f);
    EXPECT_FALSE(shown("PedagioPago"));
}

TEST_F(TollTest, GatesSnapOpenForTheirTagsAndTheFirstToLeaveClosesThem) {
    // One object carries both gate types, each turning its own child, so the same collider can be
    // offered to both and the reactions compared.
    objects.push_back({{"name", "Portao"},
                       {"components", Json::array({{{"type", "Cancelas"},
                                                    {"CancelaMap", "Portao/Braco"},
                                                    {"ValorRotacionaAbre", 80},
                                                    {"ValorRotacionaVolta", 5}},
                                                   {{"type", "AbreTrafego"},
                                                    {"Cancela", "Portao/Braco2"},
                                                    {"GrausGirar", 70},
                                                    {"GrausGirarRecomeço", 10}}})},
                       {"children", Json::array({{{"name", "Braco"}}, {{"name", "Braco2"}}})}});
    loadObjects();
    auto& cancelas = *component<game::Cancelas>("Portao");
    auto& trafego = *component<game::AbreTrafego>("Portao");
    // Reads both arms afresh at each call. They turn about different axes: the first value is
    // Braco's z, the second Braco2's y.
    auto angles = [&] {
        return std::pair{find("Braco")->transform().localEulerAngles().z,
                         find("Braco2")->transform().localEulerAngles().y};
    };
    // The children have no rotation in the scene data, so the resting angles of 5 and 10 appear
    // only once the gates have run.
    frames(1);
    EXPECT_NEAR(angles().first, 5.0f, 1e-3f);
    EXPECT_NEAR(angles().second, 10.0f, 1e-3f);

    // The player opens only the gate for everyone; a traffic car both.
    engine::Collider* truck = colliders("PlayerVehicle").front();
    cancelas.onTriggerEnter(truck);
    trafego.onTriggerEnter(truck);
    // A single frame reaches the full 80 degrees. The booth arm, easing by 5 %, would have moved
    // only 4.5 of its 90.
    frames(1);
    EXPECT_NEAR(angles().first, 80.0f, 1e-3f);
    EXPECT_NEAR(angles().second, 10.0f, 1e-3f);
    cancelas.onTriggerExit(truck);

    engine::Collider* carro = colliders("Carro").front();
    // The casts give both pointers one type, which the braced list requires; the call then reaches
    // each gate through the base class.
    for (auto* gate : {static_cast<engine::Component*>(&cancelas), static_cast<engine::Component*>(&trafego)})
        gate->onTriggerEnter(carro);
    cancelas.onTriggerEnter(truck);  // a second vehicle inside
    frames(1);
    EXPECT_NEAR(angles().first, 80.0f, 1e-3f);
    EXPECT_NEAR(angles().second, 70.0f, 1e-3f);
    cancelas.onTriggerExit(carro);
    trafego.onTriggerExit(carro);
    frames(1);
    EXPECT_NEAR(angles().first, 5.0f, 1e-3f);  // closes on the truck still inside
    EXPECT_NEAR(angles().second, 10.0f, 1e-3f);
}

TEST_F(TollTest, TheChargingZoneTakesItsAmountOncePerVehicleAndSoundsTheSiren) {
    objects.push_back(volume("Zona", {0, 1, 200},
                             {{"type", "Pedagio_Multa"},
                              {"Canvas1", "Canvas/Cobranca"},
                              {"CanvasExemplo", "Canvas/Painel"},
                              {"Sirene", "Zona"},
                              {"TempoCanvas", 2.0},
                              {"DinheiroDescontar", 35.5}}));
    // Relies on the zone being the last entry pushed. The siren path names the zone itself, so its
    // sound source goes here, looped so that it cannot run out before the check.
    objects.back()["components"].push_back({{"type", "AudioSource"}, {"clip", "bomba"}, {"loop", true}});
    for (auto& o : objects)
        if (o["name"] == "Canvas") {
            o["children"].push_back(widget("Cobranca", false));
            o["children"].push_back(widget("Painel", false));
        }
    // Two marker boxes tagged "Pedagio" on the truck.
    auto marker = [](const char* n, double z) {
        return Json{{"name", n},
                    {"tag", "Pedagio"},
                    {"position", {0, 1, z}},
                    {"components", Json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}})}};
    };
    // Assigning children replaces any the truck had. The two markers stand for one vehicle with
    // several tagged colliders.
    for (auto& o : objects)
        if (o["name"] == "PlayerVehicle") o["children"] = Json::array({marker("P1", 2), marker("P2", -2)});
    loadObjects();
    auto& zona = *component<game::Pedagio_Multa>("Zona");
    engine::Collider* p1 = colliders("P1").front();
    engine::Collider* p2 = colliders("P2").front();
    zona.onTriggerEnter(colliders("PlayerVehicle").front());  // another tag: nothing
    EXPECT_FLOAT_EQ(DataGame::Result, 0.0f);

    // Both markers enter before a frame runs. Charging for each would give -71 instead of -35.5.
    zona.onTriggerEnter(p1);
    zona.onTriggerEnter(p2);
    frames(1);
    EXPECT_FLOAT_EQ(DataGame::Result, -35.5f);
    EXPECT_TRUE(shown("Cobranca"));
    EXPECT_TRUE(shown("Painel"));
    EXPECT_TRUE(find("Zona")->GetComponent<engine::AudioSource>()->isPlaying());
    zona.onTriggerExit(p1);
    zona.onTriggerExit(p2);
    // Just past the 2 seconds of TempoCanvas, so both canvases must be hidden again.
    seconds(2.1f);
    EXPECT_FALSE(shown("Cobranca"));
    EXPECT_FALSE(shown("Painel"));
    EXPECT_FLOAT_EQ(DataGame::Result, -35.5f);
}

}  // namespace
