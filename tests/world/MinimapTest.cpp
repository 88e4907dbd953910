// The route starter, the minimap camera buttons and the map icons.
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/input/Button.h"
#include "game/world/BillBoardIcones.h"
#include "game/world/ExemploGPS.h"
#include "game/world/GPSCam.h"

namespace world_test {
namespace {

using engine::Vector3;

using ExemploGPSTest = WorldFixture;

TEST_F(ExemploGPSTest, SwitchesGuidanceOnTwoSecondsAfterEveryEnable) {
    // The added object is the starter under test. Its origem, destino and gps are given by object
    // name and refer to the truck, destination and GPS of the road scene.
    loadRoad(
        std::string("\"points\":") + kStraightRoad,
        R"(,{"name":"Rota","components":[{"type":"ExemploGPS","origem":"Truck","destino":"Dest","gps":"Gps"}]})");
    game::GPS* g = gps();
    // Nineteen frames of 0.1 s make 1.9 s and two more make 2.1 s. Checking on either side of the
    // two seconds keeps rounding in the summed frame times from deciding the result.
    frames(19, 0.1f);
    EXPECT_FALSE(g->guide().gpsAtivado) << "1.9 s after the start";
    frames(2, 0.1f);
    EXPECT_TRUE(g->guide().gpsAtivado);

    // Drive to the destination: guidance ends on arrival.
    placeTruck({0, 0, 150});
    g->LigarGPS(obj("Dest"), obj("Dest"));
    frames(1);
    // Guidance must be off here, or finding it on after the restart would not show that the
    // starter had switched it on.
    ASSERT_FALSE(g->guide().gpsAtivado);

    // A later trip to the same destination switches the same starter on again.
    auto* starter = obj("Rota")->GetComponent<game::ExemploGPS>();
    // The truck is moved back while the starter is off, so the new wait begins with the enable and
    // the route is measured from z = -5 instead of the destination.
    starter->setEnabled(false);
    placeTruck({0, 0, -5});
    starter->setEnabled(true);
    frames(19, 0.1f);
    EXPECT_FALSE(g->guide().gpsAtivado);
    frames(2, 0.1f);
    EXPECT_TRUE(g->guide().gpsAtivado);
    // The direct call above was given Dest for both arguments, so finding the truck as origin ties
    // this guidance to the starter's own settings.
    EXPECT_EQ(g->origemT, &obj("Truck")->transform());
    EXPECT_EQ(g->guide().rota, (std::vector<int32_t>{0, 1, 2, 3}));
}

// The restart comes at 1.0 s. After 15 more frames 2.5 s have passed since loading but only 1.5 s
// since the restart, so a first wait that was still running would already have switched guidance
// on. Six more frames bring the second wait to 2.1 s.
TEST_F(ExemploGPSTest, SwitchingOffAndOnQuicklyStartsGuidanceOnceAndOffLeavesItOn) {
    loadRoad(
        std::string("\"points\":") + kStraightRoad,
        R"(,{"name":"Rota","components":[{"type":"ExemploGPS","origem":"Truck","destino":"Dest","gps":"Gps"}]})");
    auto* starter = obj("Rota")->GetComponent<game::ExemploGPS>();
    frames(10, 0.1f);
    starter->setEnabled(false);
    starter->setEnabled(true);
    frames(15, 0.1f);
    EXPECT_FALSE(gps()->guide().gpsAtivado) << "the earlier start was replaced by the later one";
    frames(6, 0.1f);
    EXPECT_TRUE(gps()->guide().gpsAtivado);
    starter->setEnabled(false);
    frames(5, 0.1f);
    EXPECT_TRUE(gps()->guide().gpsAtivado);
}

using GPSCamTest = WorldFixture;

TEST_F(GPSCamTest, EachButtonMovesTheCameraAlongItsOwnAxes) {
    load(R"({"name":"CamGPS","rotation":[90,0,0]},
        {"name":"Cima","components":[{"type":"Button"}]},{"name":"Baixo","components":[{"type":"Button"}]},
        {"name":"Esquerda","components":[{"type":"Button"}]},{"name":"Direita","components":[{"type":"Button"}]},
        {"name":"GpsUp","components":[{"type":"Button"}]},{"name":"GpsDown","components":[{"type":"Button"}]},
        {"name":"Minimapa","components":[{"type":"GPSCam","CamGPS":"CamGPS","Cima":"Cima","Baixo":"Baixo",
          "Esquerda":"Esquerda","Direita":"Direita","GpsUp":"GpsUp","GpsDown":"GpsDown"}]})");
    const float dt = 0.05f;
    // This frame starts the component and sets the frame time of 0.05 s that the expected moves
    // are scaled by. No frame follows a press below, so the move has to happen within the press
    // itself.
    frames(1, dt);
    auto& cam = obj("CamGPS")->transform();
    // The camera looks straight down: its up is world +z, its right world +x, its forward world -y.
    struct Case {
        const char* button;
        Vector3 move;
    };
    // With dt at 0.05, Cima and Baixo move the camera 10000 * 0.05 = 500 units, and the other four
    // buttons 100 * 0.05 = 5 units.
    const Case cases[] = {
        {"Cima", Vector3{0, 0, 1} * (10000 * dt)},    {"Baixo", Vector3{0, 0, -1} * (10000 * dt)},
        {"Esquerda", Vector3{-1, 0, 0} * (100 * dt)}, {"Direita", Vector3{1, 0, 0} * (100 * dt)},
        {"GpsUp", Vector3{0, -1, 0} * (100 * dt)},    {"GpsDown", Vector3{0, 1, 0} * (100 * dt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The moves add up from case to case, so each one is measured from where the last press
        // left the camera. Taking the length of the difference also catches drift along the other
        // axes.
        Vector3 before = cam.position();
        obj(c.button)->GetComponent<engine::Button>()->Press();
        EXPECT_NEAR((cam.position() - before - c.move).magnitude(), 0, 1e-2);
    }
    // Unloading the scene takes the buttons and the component together.
    load(R"({"name":"Other"})");
    // There is nothing to assert here: the check is that a frame runs without trouble after the
    // old scene has gone.
    frames(1);
}

using BillBoardTest = WorldFixture;

TEST_F(BillBoardTest, IconsTurnToFaceTheMinimapCameraEveryFrame) {
    // The null entry in the list stands for an empty icon slot, which must not stop the other
    // icons from turning.
    load(
        R"({"name":"Cam","position":[0,100,0]},{"name":"Posto","position":[30,0,40]},{"name":"Loja","position":[-5,0,0]},
        {"name":"Icones","components":[{"type":"BillBoardIcones","icones":["Posto","Loja",null],"cameraMinimapa":"Cam"}]})");
    frames(1);
    for (const char* name : {"Posto", "Loja"}) {
        auto& t = obj(name)->transform();
        // Forward has length 1, so the direction is normalized before comparing. For Posto it is
        // (-30, 100, -40) divided by about 111.8.
        Vector3 toCam = (obj("Cam")->transform().position() - t.position()).normalized();
        EXPECT_NEAR((t.forward() - toCam).magnitude(), 0, 1e-4) << name;
    }
    // The camera now has the same x and height as Posto and stands 60 units further along z, so
    // the icon must face exactly (0, 0, 1). One frame has to be enough, which a turn made only at
    // the start would fail.
    obj("Cam")->transform().setPosition({30, 0, 100});
    frames(1);
    EXPECT_NEAR((obj("Posto")->transform().forward() - Vector3{0, 0, 1}).magnitude(), 0, 1e-4);
}

}  // namespace
}  // namespace world_test
