/*
 * Runs the truck and its trailers in a simulated scene and checks how they couple, drive and part.
 * In most tests the truck's NewBehaviourScript finds a trailer through the trigger volume and
 * makes a joint on the truck, by a held key or a direct call, while Sistema_Carreta passes the
 * truck's input on to the trailer wheels. The yard test works the other way round: each trailer
 * carries its own disabled joint, and a button connects it to the truck. The last test checks the
 * settings written to the truck for a loaded and an unloaded run. Scenes need a few frames before
 * the trigger has reported a trailer.
 */
#include "FreightFixture.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/WheelCollider.h"
#include "game/economy/EscolhaCarreta.h"
#include "game/economy/NewBehaviourScript.h"
#include "game/economy/PesoCarreta.h"
#include "game/economy/Sistema_Carreta.h"

using namespace freight_test;
using engine::KeyCode;

namespace {

// The test truck with a fifth wheel and a coupling volume behind the cab, and a trailer whose nose sits
// in that volume: a box on the ground tagged "Carreta", legs down, two wheels.
class TrailerTest : public FreightFixture {
  protected:
    static Json trailer(const std::string& name, double x, double z, bool withSystem = true) {
        // The trailer's origin is its nose: a box 8 long centred at z -4 reaches from 0 back to
        // -8, and the wheels sit at -7. Placing the object therefore places the coupling end.
        Json comps =
            Json::array({{{"type", "Rigidbody"}, {"mass", 3000}},
                         {{"type", "BoxCollider"}, {"size", {2.4, 1.4, 8}}, {"center", {0, 0.9, -4}}}});
        // The weight of 8000 differs from the body's own 3000 on purpose, so a test can tell that
        // the component has set the mass. Paths start with the trailer's name to keep several
        // trailers apart, and the meshes in Rodas are listed in the same order as the colliders in
        // Colisor.
        if (withSystem)
            comps.push_back({{"type", "Sistema_Carreta"},
                             {"PesoCarreta", 8000},
                             {"CentroDaMassa", name + "/Centro"},
                             {"Torque", 500},
                             {"Freio", 4000},
                             {"Friccão", 300},
                             {"Rodas", {name + "/RodaE/Malha", name + "/RodaD/Malha"}},
                             {"Colisor", {name + "/RodaE", name + "/RodaD"}}});
        auto wheel = [](const char* n, double side) {
            return Json{{"name", n},
                        {"position", {side, 0.55, -7}},
                        {"components", Json::array({{{"type", "WheelCollider"}, {"radius", 0.5}}})},
                        {"children", Json::array({{{"name", "Malha"}}})}};
        };
        // The legs are two child objects of which one is active at a time: PeBaixo while parked,
        // PeAlto while hitched. A new trailer starts parked.
        return Json{{"name", name},
                    {"tag", "Carreta"},
                    {"position", {x, 0.05, z}},
                    {"components", comps},
                    {"children", Json::array({{{"name", "PeBaixo"}},
                                              {{"name", "PeAlto"}, {"active", false}},
                                              {{"name", "Centro"}, {"position", {0, 0.5, -5}}},
                                              wheel("RodaE", -1.1),
                                              wheel("RodaD", 1.1)})}};
    }
    Json base(bool withSystem = true) {
        Json objects = Json::array();
        // The order of the objects matters to the tests: the trailer is at index 3 and last, and
        // they move or replace it through objects[3] and back(). The ground's top face lies at y
        // 0, since its box is 1 high and centred at -0.5.
        objects.push_back(
            {{"name", "Ground"},
             {"position", {0, -0.5, 0}},
             {"components", Json::array({{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}})}});
        // Names the truck as the starting vehicle, which puts it under the player's control; the
        // wheel test asserts that state before it sends any throttle.
        objects.push_back({{"name", "MainControl"},
                           {"template", "MainControl"},
                           {"set", {{":RodoSceneController.startingVehicleName", "PlayerVehicle"}}}});
        // The trigger volume is 3 long and centred at z -5.5, so it covers -7 to -4. The trailer's
        // nose at -5.5 lies inside it, and the coupling point Pos_Articulado is at -3.2 on the
        // truck.
        objects.push_back(
            {{"name", "PlayerVehicle"},
             {"template", "truck"},
             {"position", {0, 0.8, 0}},
             {"components", Json::array({{{"type", "NewBehaviourScript"}}})},
             {"children", Json::array({{{"name", "Pos_Articulado"}, {"position", {0, 0.4, -3.2}}},
                                       {{"name", "Engate"},
                                        {"components", Json::array({{{"type", "BoxCollider"},
                                                                     {"isTrigger", true},
                                                                     {"center", {0, 0.3, -5.5}},
                                                                     {"size", {2, 2, 3}}}})}}})}});
        objects.push_back(trailer("Carreta", 0, -5.5, withSystem));
        return objects;
    }
    void loadObjects(Json objects) { load(Json{{"objects", std::move(objects)}}); }
    game::NewBehaviourScript& hitch() {
        return *find("PlayerVehicle")->GetComponent<game::NewBehaviourScript>();
    }
    // Counts the joints on the truck itself, where this script makes them. Joints carried by a
    // trailer, as in the yard test, are not included.
    size_t joints() { return find("PlayerVehicle")->GetComponents<engine::ConfigurableJoint>().size(); }
    // Keeps the key down for the given simulated time, then runs one more frame so that the
    // release has been seen before the test goes on. Without it, two holds in a row could look
    // like one.
    void hold(KeyCode k, float s) {
        engine::Input::instance()->queueKey(k, true);
        seconds(s);
        engine::Input::instance()->queueKey(k, false);
        frames(1);
    }
    // One frame down and one frame up, enough for an action that reacts to the press itself and
    // far too short for the coupling hold.
    void tap(KeyCode k) {
        engine::Input::instance()->queueKey(k, true);
        frames(1);
        engine::Input::instance()->queueKey(k, false);
        frames(1);
    }
    engine::Rigidbody* trailerBody() { return find("Carreta")->GetComponent<engine::Rigidbody>(); }
};

TEST_F(TrailerTest, HoldingTheKeyForASecondInAllCouplesAtTheFifthWheel) {
    loadObjects(base());
    frames(10);
    // Checked first, so that a trailer the trigger has not found fails here and not later as a
    // coupling that never happened.
    ASSERT_TRUE(hitch().PodeEngatar);
    EXPECT_EQ(hitch().Carreta, &find("Carreta")->transform());

    // Half a second is below the limit and must change nothing. Together with the next hold of 0.6
    // it makes 1.1 seconds, just over the one second needed, although neither hold is long enough
    // alone.
    hold(KeyCode::T, 0.5f);
    EXPECT_EQ(hitch().coupled(), nullptr);
    EXPECT_TRUE(shown("PeBaixo"));
    hold(KeyCode::T, 0.6f);  // the time held before counts
    ASSERT_EQ(hitch().coupled(), trailerBody());
    EXPECT_FALSE(shown("PeBaixo"));
    EXPECT_TRUE(shown("PeAlto"));
    EXPECT_EQ(joints(), 1u);
    const engine::ConfigurableJoint& j = *hitch().joint();
    // The anchor is in the truck's local space, so it must equal the local position of
    // Pos_Articulado wherever the truck has settled.
    EXPECT_LT((j.anchor - engine::Vector3(0, 0.4f, -3.2f)).magnitude(), 1e-4f);
    EXPECT_EQ(j.yMotion, engine::ConfigurableJointMotion::Locked);
    EXPECT_EQ(j.xMotion, engine::ConfigurableJointMotion::Free);
    EXPECT_EQ(j.zDrive.positionSpring, 100000.0f);
    EXPECT_EQ(j.xDrive.maximumForce, 100000.0f);
    EXPECT_EQ(j.connectedMassScale, 5.0f);
    EXPECT_TRUE(j.enableCollision);

    // Pulled along: the truck is moved forward and the trailer follows.
    const float before = find("Carreta")->transform().position().z;
    // F is pressed and released before the throttle is held. The distance asked for is a loose
    // lower bound, as the exact travel depends on the physics; a trailer left standing would not
    // pass it.
    engine::Input::instance()->queueKey(KeyCode::F, true);
    frames(2);
    engine::Input::instance()->queueKey(KeyCode::F, false);
    engine::Input::instance()->queueKey(KeyCode::W, true);
    seconds(4.0f);
    engine::Input::instance()->queueKey(KeyCode::W, false);
    EXPECT_GT(find("Carreta")->transform().position().z, before + 1.0f);
}

TEST_F(TrailerTest, EveryCouplingTakesAFreshHoldAndTheFifthWheelAndOneJoint) {
    loadObjects(base());
    frames(10);
    hold(KeyCode::T, 1.2f);
    ASSERT_NE(hitch().coupled(), nullptr);
    // Coupling must clear the time held. If the 1.2 seconds stayed, the next short hold would
    // couple at once.
    EXPECT_EQ(hitch().time_Engate, 0.0f);

    // Uncoupling removes the joint and swaps the legs back. The count is read after the frame that
    // follows the release.
    tap(KeyCode::Z);
    EXPECT_EQ(joints(), 0u);
    EXPECT_TRUE(shown("PeBaixo"));
    EXPECT_FALSE(shown("PeAlto"));

    hold(KeyCode::T, 0.5f);
    EXPECT_EQ(hitch().coupled(), nullptr);  // a second coupling needs its own second
    // 0.5 + 0.7 makes 1.2 seconds counted from zero, so the second coupling happens within this
    // hold.
    hold(KeyCode::T, 0.7f);
    ASSERT_EQ(hitch().coupled(), trailerBody());
    EXPECT_EQ(joints(), 1u);
    // The new joint must get the same anchor as the first one, with no drift from coupling again.
    EXPECT_LT((hitch().joint()->anchor - engine::Vector3(0, 0.4f, -3.2f)).magnitude(), 1e-4f);
    // Longer than a full hold, so a script that did not check for an existing joint would have
    // added a second one.
    hold(KeyCode::T, 1.5f);  // holding on while hitched adds nothing
    EXPECT_EQ(joints(), 1u);
}

TEST_F(TrailerTest, UncouplingWithNoTrailerEverNearDoesNothing) {
    Json objects = base();
    // Far behind the truck, whose volume ends at about z -7, so the trigger never reports this
    // trailer and Carreta stays null.
    objects[3]["position"] = {0, 0.05, -60};
    loadObjects(objects);
    frames(5);
    EXPECT_EQ(hitch().Carreta, nullptr);
    tap(KeyCode::Z);
    // Called directly as well as by key, because both ways in must cope with a null Carreta.
    hitch().Desacoplar();
    EXPECT_EQ(joints(), 0u);
    EXPECT_TRUE(shown("PeBaixo"));
    hitch().Acoplar();  // nothing in reach
    EXPECT_EQ(joints(), 0u);
}

TEST_F(TrailerTest, TheCouplingButtonHitchesAtOnce) {
    loadObjects(base());
    frames(10);
    hitch().Acoplar();
    EXPECT_EQ(hitch().coupled(), trailerBody());
    EXPECT_TRUE(shown("PeAlto"));
    // A second call while hitched must leave the existing joint alone, just as holding the key
    // does.
    hitch().Acoplar();
    EXPECT_EQ(joints(), 1u);
}

TEST_F(TrailerTest, TrailerWheelsFollowTheTruckTheyAreHitchedTo) {
    loadObjects(base());
    frames(3);
    auto* body = trailerBody();
    // The component has replaced the body's 3000 with its own weight and moved the centre of mass
    // to the Centro child, given in the trailer's local space.
    EXPECT_FLOAT_EQ(body->mass, 8000.0f);
    EXPECT_LT((body->centerOfMass() - engine::Vector3(0, 0.5f, -5)).magnitude(), 1e-4f);
    auto* wheel = component<engine::WheelCollider>("RodaE");
    ASSERT_EQ(truck()._vehicleState, game::RodoVehicleController::ControlState::isPlayer);

    // Unhitched: the throttle does not reach the trailer; it holds its rolling brake.
    engine::Input::instance()->queueKey(KeyCode::W, true);
    seconds(0.5f);
    EXPECT_EQ(wheel->motorTorque, 0.0f);
    // The rolling brake is the 300 set in the trailer's Friccão field, not the 4000 in Freio.
    EXPECT_EQ(wheel->brakeTorque, 300.0f);

    hitch().Acoplar();
    seconds(0.5f);
    // Guards the two checks below: with no input the expected torque would be 0, and they would
    // pass without any throttle reaching the trailer.
    ASSERT_GT(truck().verticalInput, 0.5f);
    // Torque grows with the input while the rolling brake fades by the same share. An input of 0.6
    // gives a torque of 300 and a brake of 120; full input gives 500 and 0.
    EXPECT_FLOAT_EQ(wheel->motorTorque, truck().verticalInput * 500.0f);
    EXPECT_NEAR(wheel->brakeTorque, 300.0f - truck().verticalInput * 300.0f, 1e-3f);
    engine::Input::instance()->queueKey(KeyCode::W, false);
    // The input needs time to fall back after the key is released, so the torque is read a second
    // later and with a small tolerance.
    seconds(1.0f);
    EXPECT_NEAR(wheel->motorTorque, 0.0f, 1e-3f);
    // The wheel mesh follows the wheel.
    engine::Vector3 p;
    engine::Quaternion r;
    wheel->GetWorldPose(p, r);
    EXPECT_LT((find("Malha")->transform().position() - p).magnitude(), 0.05f);

    // Nobody driving the truck: the trailer only holds its rolling brake.
    truck().ExitTheVehicle();
    // The input is set by hand to full after the driver has left. A trailer that looked only at
    // the input would get a torque of 500, so the zero shows that the vehicle's state counts too.
    truck().verticalInput = 1.0f;
    frames(8);
    EXPECT_EQ(wheel->motorTorque, 0.0f);
    EXPECT_EQ(wheel->brakeTorque, 300.0f);
}

TEST_F(TrailerTest, TheYardHitchesEachChosenTrailerAndLeavesTheOthersHitched) {
    Json objects = base(false);
    objects.back()["name"] = "Tora";
    // Builds a trailer with its own joint, switched off and connected to nothing. Choosing the
    // trailer must therefore do two things, enable the joint and connect it to the truck, and both
    // are checked below.
    auto parked = [](const char* name, double x) {
        Json t = trailer(name, x, -5.5, false);
        t["components"].push_back({{"type", "ConfigurableJoint"},
                                   {"enabled", false},
                                   {"anchor", {0, 0.4, 0}},
                                   {"connectedAnchor", {0, 0.4, -3.2}},
                                   {"xMotion", "Locked"},
                                   {"yMotion", "Locked"},
                                   {"zMotion", "Locked"}});
        return t;
    };
    objects.back() = parked("CarretaTora", 0);
    // The other two stand 20 and 40 to the side, clear of the truck and of each other.
    objects.push_back(parked("CarretaBau", 20));
    objects.push_back(parked("CarretaBiTrem", 40));
    Json ui = Json::array();
    for (const char* n : {"Tora", "Bau", "BiTrem", "Icone3D"}) ui.push_back(button(n));
    // The widgets start in the opposite state to the one a choice produces: PéBaixo hidden and
    // PéAlto shown. Each change seen later must then come from a press.
    for (const char* n : {"PéBaixoTora", "PéBaixoBau", "PéBaixoBiTrem", "PéBaixoBiTrem1"})
        ui.push_back(widget(n, false));
    for (const char* n : {"PéAltoTora", "PéAltoBau", "PéAltoBiTrem", "PéAltoBiTrem1"})
        ui.push_back(widget(n, true));
    objects.push_back(
        {{"name", "Patio"}, {"components", Json::array({{{"type", "Canvas"}}})}, {"children", ui}});
    // The zones stand far from the truck at the origin, so its position plays no part in the
    // changes to them checked below.
    for (const char* z : {"CT", "CB", "CG", "Oficina"})
        objects.push_back(zone(z, {100, 0, 100}, "Patio/Icone3D", true));
    objects.push_back({{"name", "Escolha"},
                       {"components", Json::array({{{"type", "EscolhaCarreta"},
                                                    {"Tora", "Patio/Tora"},
                                                    {"Bau", "Patio/Bau"},
                                                    {"BiTrem", "Patio/BiTrem"},
                                                    {"Caminhao", "PlayerVehicle"},
                                                    {"CarretaTora", "CarretaTora"},
                                                    {"CarretaBau", "CarretaBau"},
                                                    {"CarretaBiTrem", "CarretaBiTrem"},
                                                    {"PéBaixoTora", "Patio/PéBaixoTora"},
                                                    {"PéBaixoBau", "Patio/PéBaixoBau"},
                                                    {"PéBaixoBiTrem", "Patio/PéBaixoBiTrem"},
                                                    {"PéBaixoBiTrem1", "Patio/PéBaixoBiTrem1"},
                                                    {"PéAltoTora", "Patio/PéAltoTora"},
                                                    {"PéAltoBau", "Patio/PéAltoBau"},
                                                    {"PéAltoBiTrem", "Patio/PéAltoBiTrem"},
                                                    {"PéAltoBiTrem1", "Patio/PéAltoBiTrem1"},
                                                    {"CT", "CT"},
                                                    {"CB", "CB"},
                                                    {"CG", "CG"},
                                                    {"Icone3D", "Patio/Icone3D"},
                                                    {"Oficina", "Oficina"}}})}});
    loadObjects(objects);
    auto* truckBody = find("PlayerVehicle")->GetComponent<engine::Rigidbody>();
    // Two choices in a row, Bau first, show that hitching Tora does not let go of the trailer
    // hitched before it.
    press("Bau");
    press("Tora");
    EXPECT_EQ(component<engine::ConfigurableJoint>("CarretaBau")->connectedBody, truckBody);
    EXPECT_EQ(component<engine::ConfigurableJoint>("CarretaTora")->connectedBody, truckBody);
    // The trailer not chosen keeps both its null connection and its disabled joint.
    EXPECT_EQ(component<engine::ConfigurableJoint>("CarretaBiTrem")->connectedBody, nullptr);
    EXPECT_FALSE(component<engine::ConfigurableJoint>("CarretaBiTrem")->enabled());
    EXPECT_TRUE(component<engine::ConfigurableJoint>("CarretaBau")->enabled());
    EXPECT_TRUE(shown("PéBaixoBau"));
    EXPECT_FALSE(shown("PéAltoTora"));
    EXPECT_TRUE(shown("PéAltoBiTrem1"));
    // A chosen trailer's button goes away, while the one for BiTrem stays and can still be pressed
    // further down.
    EXPECT_FALSE(shown("Bau"));
    EXPECT_TRUE(shown("BiTrem"));
    // The zone CB is switched off with Bau, but CG stays on because BiTrem has not been chosen
    // yet. Oficina and the shared icon are already off by now.
    EXPECT_FALSE(component<game::OffCanvas>("CB")->enabled());
    EXPECT_TRUE(component<game::OffCanvas>("CG")->enabled());
    EXPECT_FALSE(component<game::OffCanvas>("Oficina")->enabled());
    EXPECT_FALSE(shown("Icone3D"));
    // BiTrem has two pairs of leg objects, so one press has to switch both.
    press("BiTrem");
    EXPECT_FALSE(shown("PéAltoBiTrem"));
    EXPECT_FALSE(shown("PéAltoBiTrem1"));
    EXPECT_TRUE(shown("PéBaixoBiTrem1"));
    EXPECT_EQ(component<engine::ConfigurableJoint>("CarretaBiTrem")->connectedBody, truckBody);
    frames(3);  // the hitched trailers' wheels now see a truck
    EXPECT_NE(find("CarretaBau")->GetComponent<engine::ConfigurableJoint>()->connectedBody, nullptr);
}

TEST_F(TrailerTest, LoadedAndUnloadedTruckSettings) {
    Json objects = base(false);
    objects.push_back(trailer("Carreta2", 30, 0, false));
    objects.push_back({{"name", "Peso"},
                       {"components", Json::array({{{"type", "PesoCarreta"},
                                                    {"Caminhao", "PlayerVehicle"},
                                                    {"Carreta1", "Carreta"},
                                                    {"Carreta2", "Carreta2"}}})}});
    loadObjects(objects);
    auto* peso = component<game::PesoCarreta>("Peso");
    // Turns the truck by 40 degrees while Carreta2 still stands unrotated, so the matching
    // rotation found below can only come from the call and not from the starting layout.
    find("PlayerVehicle")->transform().setRotation(engine::Quaternion::Euler(0, 40, 0));
    peso->PesoCaminhao();
    EXPECT_FLOAT_EQ(truck()._vehicleTorque.speedEngineTorque, 0.35f);
    EXPECT_FLOAT_EQ(truck()._vehicleTorque.engineTorque, 0.25f);
    EXPECT_EQ(truck()._vehicleSettings.vehicleMass, 40000);
    // Compared as an angle in degrees with a small tolerance, because two quaternions can differ
    // in sign and still describe the same rotation.
    EXPECT_LT(engine::Quaternion::Angle(find("Carreta2")->transform().rotation(),
                                        find("PlayerVehicle")->transform().rotation()),
              0.01f);
    // Runs on a truck that already has the loaded values, so each of the three settings must be
    // written again: the mass, for example, goes from 40000 to 25000.
    peso->DesativaPesoCaminhao();
    EXPECT_FLOAT_EQ(truck()._vehicleTorque.speedEngineTorque, 0.4f);
    EXPECT_FLOAT_EQ(truck()._vehicleTorque.engineTorque, 0.5f);
    EXPECT_EQ(truck()._vehicleSettings.vehicleMass, 25000);
}

}  // namespace
