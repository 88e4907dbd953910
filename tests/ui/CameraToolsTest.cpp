/*
 * Exercises the mirror and seat adjustment, cab view, free look, pinch zoom, camera switch and
 * slider mover on small scenes written inline as JSON. The fixture gives each test its own
 * runtime, with input installed and the physics, render and UI types registered before a scene
 * names them. A test then calls component methods, presses buttons or queues touches, and runs
 * frames so that the components act on them. Expected values follow from the fixed frame step and
 * the numbers in the scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "game/ui/CameraInt.h"
#include "game/ui/CameraLivre.h"
#include "game/ui/MoverComSlide.h"
#include "game/ui/PinchZoom.h"
#include "game/ui/TrocaCam.h"
#include "game/ui/UiTypes.h"
#include "game/ui/WES_Regulagem.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// One frame is 0.02 s, so a rate of 150 degrees a second turns 3 degrees a frame.
constexpr float kDt = 1.0f / 50;

struct CameraToolsFixture : ::testing::Test {
    engine::Runtime rt{engine::Runtime::Options{}};
    CameraToolsFixture() {
        rt.log().echo = false;
        engine::installInput(rt, 1280, 720);
        engine::registerPhysicsTypes(rt.types());
        engine::registerRenderTypes(rt.types());
        game::registerUiTypes(rt.types());
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The one frame at the
    // end lets the components do their start-up work before the test looks at them.
    void load(const std::string& json) {
        auto errors = rt.loadSceneFromJson(engine::Json::parse(json), "Cabine", "cabine.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        rt.frame(kDt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    engine::Input& input() { return *engine::Input::instance(); }
    engine::GameObject* at(const char* path) { return rt.findByPath(path); }
    // A finger drags from `from` by `step` pixels a frame for `n` frames, then lifts.
    void drag(Vector2 from, Vector2 step, int n, int finger = 0) {
        input().queueTouch(finger, engine::TouchPhase::Began, from);
        rt.frame(kDt);
        // Each position is worked out from the start point, so the finger ends exactly n steps
        // away. One event goes in per frame, and the whole gesture takes n + 2 frames.
        for (int i = 1; i <= n; ++i) {
            input().queueTouch(finger, engine::TouchPhase::Moved, from + step * static_cast<float>(i));
            rt.frame(kDt);
        }
        // The finger lifts where it last moved to, so the release adds no movement of its own.
        input().queueTouch(finger, engine::TouchPhase::Ended, from + step * static_cast<float>(n));
        rt.frame(kDt);
    }
};

TEST_F(CameraToolsFixture, MirrorArrowsTurnOnlyTheLastSelectedMirrorAndTheSeatMovesAlongItsAxes) {
    load(R"({"objects":[
      {"name":"Cabine","components":[{"type":"WES_Regulagem","EspelhoEsquerdo":"Esq","EspelhoDireito":"Dir",
        "InterfaceReguladoraDeEspelhos":"TelaEspelhos","AtivaRegulagemEspelhos":"AbreEspelhos",
        "InterfaceRegulagemDeBanco":"TelaBanco","AtivaRegulagemBanco":"AbreBanco","CameraMotorista":"Motorista",
        "SensibilidadeRegulagemCamera":0.5}]},
      {"name":"Esq"},{"name":"Dir"},{"name":"TelaEspelhos","active":false},{"name":"TelaBanco","active":false},
      {"name":"AbreEspelhos","components":[{"type":"Button","onClick":[{"target":"Esq","call":"GameObject.SetActive","args":[false]}]}]},
      {"name":"AbreBanco","components":[{"type":"Button"}]},
      {"name":"Motorista","rotation":[0,90,0]}]})");
    auto* w = at("Cabine")->GetComponent<game::WES_Regulagem>();
    at("AbreEspelhos")->GetComponent<engine::Button>()->Press();  // its scene wiring was replaced
    rt.frame(kDt);
    // The scene wired this button to switch Esq off. Esq still being active shows that the call no
    // longer runs.
    EXPECT_TRUE(at("Esq")->activeSelf());
    EXPECT_TRUE(at("TelaEspelhos")->activeSelf());
    EXPECT_FALSE(at("TelaBanco")->activeSelf());

    // Left is selected and then right. Only Dir may turn from here on, which the two checks on Esq
    // below confirm.
    w->VoidSelecionarEspelhoEsquerdo();
    w->VoidSelecionarEspelhoDireito();
    for (int i = 0; i < 10; ++i) {
        w->RegularRetrovisorRight();  // +Y
        rt.frame(kDt);
    }
    EXPECT_NEAR(at("Dir")->transform().localEulerAngles().y, 10 * 150 * kDt, 1e-2f);
    // Clears the 30 degrees of yaw from the first loop, so the next one is measured from a
    // straight mirror.
    at("Dir")->transform().setLocalEulerAngles({0, 0, 0});
    for (int i = 0; i < 10; ++i) {
        w->RegularRetrovisorUP();  // -X
        rt.frame(kDt);
    }
    // Euler angles read back from 0 to 360, so a turn of -30 degrees about x appears as 330.
    EXPECT_NEAR(at("Dir")->transform().localEulerAngles().x, 360 - 10 * 150 * kDt, 1e-2f);
    EXPECT_NEAR(at("Esq")->transform().localEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(at("Esq")->transform().localEulerAngles().y, 0.0f, 1e-3f);

    at("AbreBanco")->GetComponent<engine::Button>()->Press();
    rt.frame(kDt);
    EXPECT_TRUE(at("TelaBanco")->activeSelf());
    for (int i = 0; i < 10; ++i) {
        w->BancoFoward();  // the camera looks along +x: forward is +x
        rt.frame(kDt);
    }
    // Ten frames at 0.5 units a second make 0.1. The step is scaled by frame time, unlike the
    // free-look movement further down.
    EXPECT_NEAR(at("Motorista")->transform().localPosition().x, 10 * 0.5f * kDt, 1e-4f);
    w->DefineRegularBanco();
    rt.frame(kDt);
    EXPECT_FALSE(at("TelaBanco")->activeSelf());
}

TEST_F(CameraToolsFixture, InteriorViewFollowsTheSteeringAndDragsWithinItsLimitsThenDriftsBack) {
    load(R"({"objects":[
      {"name":"Roda","components":[{"type":"WheelCollider","steerAngle":15}]},
      {"name":"Interna","position":[0,1.6,0.4],"components":[{"type":"CameraInt","Truck":"Interna","WheelRotAux":"Roda",
        "AutoRotation":true}]}]})");
    auto* c = at("Interna")->GetComponent<game::CameraInt>();
    EXPECT_FLOAT_EQ(c->PosZInicial, 0.4f);
    // Four seconds, because the view eases towards its target instead of jumping there; hence also
    // the tolerance on the next line.
    frames(200);
    EXPECT_NEAR(c->RotY, 30.0f, 0.05f);  // twice the wheel's angle

    // Stops the view from following the wheel, so the drags alone decide the angle.
    c->DesativaRot();
    // Thirty moves of 200 px make 6000 px, far more than the range needs, so the angle must stop
    // exactly at the limit of 50. The drag the other way stops at -35.
    drag({100, 300}, {200, 0}, 30);
    EXPECT_FLOAT_EQ(c->RotY, 50.0f);
    // The scene lists no such filter on this object, so finding one shows that it was added at run
    // time.
    EXPECT_NE(at("Interna")->GetComponent<engine::AudioLowPassFilter>(), nullptr);
    drag({900, 300}, {-400, 0}, 30);
    EXPECT_FLOAT_EQ(c->RotY, -35.0f);
    // The wait after a drag lasts about five seconds: 4.9 s isn't enough to end it, and the 20
    // frames that follow add 0.4 s and are.
    frames(static_cast<int>(4.9f / kDt));
    EXPECT_FLOAT_EQ(c->RotY, -35.0f);  // still waiting
    frames(20);
    EXPECT_GT(c->RotY, -35.0f);  // on its way back
    EXPECT_NEAR(at("Interna")->transform().localEulerAngles().y, 360 + c->RotY, 1e-2f);
}

TEST_F(CameraToolsFixture, FreeLookTurnsTwiceAsFastWithTwoFingersAndMovesByAStepPerFrame) {
    load(
        R"({"objects":[{"name":"Livre","components":[{"type":"CameraLivre","SensibilidadeGiro":10,"SensibilidadeMover":0.5}]}]})");
    auto* cam = at("Livre");
    // Turns the camera from zero with each finger moving 10 px to the right, then lifts them all,
    // so that the next call starts with no touch held.
    auto turn = [&](int fingersDown) {
        cam->transform().setEulerAngles({0, 0, 0});
        for (int f = 0; f < fingersDown; ++f)
            input().queueTouch(f, engine::TouchPhase::Began, {400.0f + 100 * f, 300});
        rt.frame(kDt);
        for (int f = 0; f < fingersDown; ++f)
            input().queueTouch(f, engine::TouchPhase::Moved, {410.0f + 100 * f, 300});
        rt.frame(kDt);
        for (int f = 0; f < fingersDown; ++f)
            input().queueTouch(f, engine::TouchPhase::Ended, {410.0f + 100 * f, 300});
        rt.frame(kDt);
        return cam->transform().eulerAngles().y;
    };
    const float one = turn(1);
    const float two = turn(2);
    // 10 px times a sensitivity of 10 times 0.02 s is 2 degrees, and two fingers give 4.
    EXPECT_NEAR(one, 10 * 10 * kDt, 1e-3f);
    EXPECT_NEAR(two, 2 * one, 1e-3f);

    auto* c = cam->GetComponent<game::CameraLivre>();
    cam->transform().setEulerAngles({0, 0, 0});
    cam->transform().setPosition({0, 0, 0});
    // The direction stays in force until it is set to 0: four frames of 0.5 move the camera by 2,
    // and the four frames after the 0 add nothing.
    c->MoverZ(1);
    frames(4);
    c->MoverZ(0);
    frames(4);
    EXPECT_NEAR(cam->transform().position().z, 4 * 0.5f, 1e-4f);
}

TEST_F(CameraToolsFixture, PinchZoomStaysWithinTheFieldOfViewLimits) {
    load(
        R"({"objects":[{"name":"Cam","components":[{"type":"Camera","fieldOfView":5},{"type":"PinchZoom"}]}]})");
    auto* z = at("Cam")->GetComponent<game::PinchZoom>();
    // zoomBy acts at once, without a frame: 5 - 100 is held at 0.1, and 0.1 + 1000 at 179.9.
    z->zoomBy(-100);
    EXPECT_FLOAT_EQ(at("Cam")->GetComponent<engine::Camera>()->fieldOfView, 0.1f);
    z->zoomBy(1000);
    EXPECT_FLOAT_EQ(at("Cam")->GetComponent<engine::Camera>()->fieldOfView, 179.9f);
    // Two fingers moving apart by 40 px narrow the view by 20 degrees.
    at("Cam")->GetComponent<engine::Camera>()->fieldOfView = 60;
    // Both fingers need a frame on the screen first, to give a starting gap of 200 px. It then
    // grows to 240 px, and at half a degree a pixel the view goes from 60 to 40.
    input().queueTouch(0, engine::TouchPhase::Began, {500, 300});
    input().queueTouch(1, engine::TouchPhase::Began, {700, 300});
    rt.frame(kDt);
    input().queueTouch(0, engine::TouchPhase::Moved, {480, 300});
    input().queueTouch(1, engine::TouchPhase::Moved, {720, 300});
    rt.frame(kDt);
    EXPECT_NEAR(at("Cam")->GetComponent<engine::Camera>()->fieldOfView, 40.0f, 1e-3f);
}

TEST_F(CameraToolsFixture, ThreeCameraSwitchWrapsAndANegativeIndexLeavesTheCamerasAlone) {
    load(
        R"({"objects":[{"name":"Troca","components":[{"type":"TrocaCam","Camera1":"A","Camera2":"B","Camera3":"C"}]},
                        {"name":"A"},{"name":"B"},{"name":"C"}]})");
    auto* t = at("Troca")->GetComponent<game::TrocaCam>();
    // Joins the names of all the active cameras, so a result of "A" also proves that B and C are
    // off.
    auto shown = [&] {
        return std::string(at("A")->activeSelf() ? "A" : "") + (at("B")->activeSelf() ? "B" : "") +
               (at("C")->activeSelf() ? "C" : "");
    };
    EXPECT_EQ(shown(), "A");
    t->TrocarCam(-1);
    rt.frame(kDt);
    EXPECT_EQ(shown(), "A");
    t->TrocarCam(3);  // -1 + 3 = 2
    rt.frame(kDt);
    EXPECT_EQ(shown(), "C");
    // The index is 2 here, so adding 1 runs past the third camera and wraps to the first.
    t->TrocarCam(1);
    rt.frame(kDt);
    EXPECT_EQ(shown(), "A");
}

TEST_F(CameraToolsFixture, SlidersMoveFromTheLastAppliedPlaceAndResetGoesBackToTheStart) {
    load(
        R"({"objects":[{"name":"Mover","components":[{"type":"MoverComSlide","sliderX":"X","sliderY":"Y","sliderZ":"Z",
                          "objeto":"Caixa","minY":-1,"maxY":1}]},
                        {"name":"X","components":[{"type":"Slider","value":3}]},{"name":"Y","components":[{"type":"Slider"}]},
                        {"name":"Z","components":[{"type":"Slider"}]},{"name":"Caixa","position":[1,2,3]}]})");
    auto* m = at("Mover")->GetComponent<game::MoverComSlide>();
    auto* x = at("X")->GetComponent<engine::Slider>();
    auto* y = at("Y")->GetComponent<engine::Slider>();
    // The scene gave this slider the value 3, and start-up put it back to 0 so that the box begins
    // at its own position.
    EXPECT_FLOAT_EQ(x->value(), 0.0f);
    EXPECT_FLOAT_EQ(y->maxValue, 1.0f);
    x->SetValue(2);
    rt.frame(kDt);
    EXPECT_FLOAT_EQ(at("Caixa")->transform().position().x, 3.0f);
    // Makes the current place the new base. The box started at x = 1 and the slider's 2 took it to
    // 3; from there a slider value of 1 gives 4, where the old base would give 2.
    m->AplicarPosicao();
    x->SetValue(1);
    rt.frame(kDt);
    EXPECT_FLOAT_EQ(at("Caixa")->transform().position().x, 4.0f);
    m->ResetarPosicao();
    rt.frame(kDt);
    // Reset returns to the x = 1 of the scene, not to the base applied at 3, and zeroes the slider
    // as well.
    EXPECT_FLOAT_EQ(at("Caixa")->transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(x->value(), 0.0f);
}

}  // namespace
