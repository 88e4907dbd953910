// Lights and turn signals: the main-light cycle, signals and hazards, self-cancelling after a turn, the
// brake lamps by gearbox direction, a parked vehicle's pulsing lamps, and the stand-alone blinkers.
#include <gtest/gtest.h>

#include "effects_Fixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "game/presentation/Luzes.h"
#include "game/vehicle/VehicleCommands.h"

namespace {

using effects_test::EffectsFixture;
using game::RodoVehicleController;
using game::VehicleLights;
namespace VehicleCommands = game::VehicleCommands;

// Switches lights through vehicle commands or by setting fields, lets a frame or a direct
// LightsManager() call apply them, and reads the outcome from light components and lamp objects.
// This struct keeps the handles of the objects that SetUp enters in the vehicle's light records:
// Src members carry a Light, while the others are plain objects shown or hidden. On and Off lamps
// form pairs that swap places. The blinker test at the end stands apart, with its own runtime and
// simulated keys.
struct Lamps {
    engine::GameObject *mainSrc, *low, *high, *mainOff;
    engine::GameObject *rightSrc, *rightOn, *rightOff, *leftSrc, *leftOn, *leftOff;
    engine::GameObject *brakeSrc, *brakeOn, *brakeOff, *revSrc, *revOn, *revOff;
    engine::GameObject *extraSrc, *extraOn, *extraOff;
};

class LightsTest : public ::testing::Test, public EffectsFixture {
  protected:
    // The braces set every pointer to null, so none is indeterminate before SetUp assigns it.
    Lamps l{};
    RodoVehicleController* car = nullptr;

    void SetUp() override {
        ground();
        car = effectsVehicle([&](RodoVehicleController& v) {
            engine::GameObject* o = v.gameObject();
            game::VehicleLightsClass& L = v._lights;
            l.mainSrc = source(o, "Main", 30);
            // The null second entry checks that an unfilled slot is tolerated and still gets its
            // place in the published ranges.
            L.mainLights.lights = {l.mainSrc, nullptr};
            L.mainLights.meshesLightOn_low = l.low = lamp(o, "Low");
            L.mainLights.meshesLightOn_high = l.high = lamp(o, "High");
            L.mainLights.meshesLightOff = l.mainOff = lamp(o, "MainOff");
            l.rightSrc = source(o, "R");
            // The inner braces fill the sources, the lit lamps and the dark lamps in that order;
            // the assignments inside them keep a handle to each new object on the way.
            L.flashingLights.rightFlashingLight = {
                {l.rightSrc}, {l.rightOn = lamp(o, "ROn")}, {l.rightOff = lamp(o, "ROff")}};
            l.leftSrc = source(o, "L");
            L.flashingLights.leftFlashingLight = {
                {l.leftSrc}, {l.leftOn = lamp(o, "LOn")}, {l.leftOff = lamp(o, "LOff")}};
            l.brakeSrc = source(o, "Brake");
            L.brakeLights.lights = {l.brakeSrc};
            L.brakeLights.meshesLightOn = {l.brakeOn = lamp(o, "BOn")};
            L.brakeLights.meshesLightOff = {l.brakeOff = lamp(o, "BOff")};
            l.revSrc = source(o, "Rev");
            L.reverseGearLights.lights = {l.revSrc};
            L.reverseGearLights.meshesLightOn = {l.revOn = lamp(o, "RevOn")};
            L.reverseGearLights.meshesLightOff = {l.revOff = lamp(o, "RevOff")};
            l.extraSrc = source(o, "Beacon");
            L.extraLights.lights = {l.extraSrc};
            L.extraLights.meshesLightOn = l.extraOn = lamp(o, "XOn");
            L.extraLights.meshesLightOff = l.extraOff = lamp(o, "XOff");
            // Differs from 1 on purpose, so the tests can tell the siren's peak from the steady
            // light's fixed brightness.
            L.extraLights.intensity = 7;
        });
        // The first frame lets the light part start, which puts the lamps in their initial state.
        rt.frame(kDt);
    }
};

TEST_F(LightsTest, StartSwitchesEverythingOffAndPublishesWhatTheVehicleSupports) {
    EXPECT_TRUE(car->rodovs_useMainLights);
    // SetUp leaves the headlight record empty, so this kind is reported as not supported.
    EXPECT_FALSE(car->rodovs_useHeadLights);
    EXPECT_TRUE(car->rodovs_useExtraLights);
    EXPECT_TRUE(car->rodovs_useWarningOrFlashingLights);
    // Has to stop the test on failure, because the next lines index both entries. The ranges run
    // parallel to the light list, with the null slot included.
    ASSERT_EQ(car->headlightsRange.size(), 2u);
    EXPECT_FLOAT_EQ(car->headlightsRange[0], 30);
    EXPECT_FLOAT_EQ(car->headlightsRange[1], 40);  // the empty entry
    EXPECT_FALSE(light(l.mainSrc).enabled());
    EXPECT_EQ(light(l.mainSrc).lightType, engine::LightType::Spot);
    EXPECT_TRUE(light(l.brakeSrc).enabled());  // brake sources stay on; their intensity says how bright
    EXPECT_FALSE(l.low->activeSelf());
    EXPECT_TRUE(l.mainOff->activeSelf());
    EXPECT_TRUE(l.brakeOff->activeSelf());
}

TEST_F(LightsTest, MainLightsCycleOffLowHighOffLow) {
    car->EnterInVehicle(true);
    struct Step {
        bool low, high;
        float intensity, range, brakeBase;
    };
    // Low beam is half of high: intensity 1.5 against 3, and range 15 against the 30 given in
    // SetUp. The fourth row repeats the first, which shows that the cycle wraps round after off.
    const Step steps[] = {{true, false, 1.5f, 15, 0.5f},
                          {false, true, 3, 30, 0.5f},
                          {false, false, 0, 0, 0},
                          {true, false, 1.5f, 15, 0.5f}};
    for (const Step& s : steps) {
        VehicleCommands::CycleMainLights(*car);
        rt.frame(kDt);
        EXPECT_EQ(car->lowLightOn, s.low);
        EXPECT_EQ(car->highLightOn, s.high);
        EXPECT_FLOAT_EQ(car->brakeLightsIntensity, s.brakeBase);
        EXPECT_EQ(light(l.mainSrc).enabled(), s.low || s.high);
        // While the lights are off the source is disabled and its intensity and range are not
        // compared, so the zeros in that row have no effect.
        if (s.low || s.high) {
            EXPECT_FLOAT_EQ(light(l.mainSrc).intensity, s.intensity);
            EXPECT_FLOAT_EQ(light(l.mainSrc).range, s.range);
        }
        EXPECT_EQ(l.low->activeSelf(), s.low);
        EXPECT_EQ(l.high->activeSelf(), s.high);
        EXPECT_EQ(l.mainOff->activeSelf(), !s.low && !s.high);
        // Tail lights: the brake lamps glow at the base while the main lights are on.
        EXPECT_FLOAT_EQ(light(l.brakeSrc).intensity, s.brakeBase);
        EXPECT_EQ(l.brakeOn->activeSelf(), s.brakeBase > 0);
    }
}

TEST_F(LightsTest, HazardsOverrideSignalsAndLeaveBothOff) {
    VehicleCommands::ToggleHazards(*car);
    EXPECT_TRUE(car->rightBlinkersOn && car->leftBlinkersOn);
    // With hazards on, a single indicator command changes neither side.
    VehicleCommands::RightIndicator(*car);
    EXPECT_TRUE(car->rightBlinkersOn && car->leftBlinkersOn);
    EXPECT_FALSE(car->disableBlinkers1);  // hazards never self-cancel
    VehicleCommands::ToggleHazards(*car);
    EXPECT_FALSE(car->rightBlinkersOn || car->leftBlinkersOn);
    // Left first, then right: the second command has to clear the first, so that just one side
    // blinks.
    VehicleCommands::LeftIndicator(*car);
    VehicleCommands::RightIndicator(*car);
    EXPECT_TRUE(car->rightBlinkersOn);
    EXPECT_FALSE(car->leftBlinkersOn);
    // This flag is set when a right signal is given on its own and marks it as waiting to cancel
    // itself; after the cancelled turn in the next test both such flags are clear.
    EXPECT_TRUE(car->disableBlinkers1);
}

TEST_F(LightsTest, SignalCancelsAfterATurnInItsDirectionOnly) {
    car->EnterInVehicle(true);
    VehicleCommands::RightIndicator(*car);
    // Each stage lasts 1.5 s, or 90 frames, long enough for the steering to swing out or come
    // back. The left turn and its return are played in full, because a signal cancels on the
    // return.
    car->horizontalInput = -1;  // a left turn does not cancel a right signal
    frames(1.5f);
    car->horizontalInput = 0;
    frames(1.5f);
    EXPECT_TRUE(car->rightBlinkersOn);
    car->horizontalInput = 1;
    frames(1.5f);
    // Confirms that the steering really went far to the right; otherwise a signal that stayed on
    // could be blamed on the wrong part.
    EXPECT_GT(car->angleSteeringClamp, 0.6f);
    car->horizontalInput = 0;
    frames(1.5f);
    EXPECT_FALSE(car->rightBlinkersOn);
    EXPECT_FALSE(car->disableBlinkers1 || car->disableBlinkers2);
    EXPECT_FALSE(light(l.rightSrc).enabled());
    EXPECT_FALSE(l.rightOn->activeSelf());
    EXPECT_TRUE(l.rightOff->activeSelf());
}

TEST_F(LightsTest, SignalLampIsLitOnlyWhileThePulseIsAtLeastPointFour) {
    VehicleCommands::LeftIndicator(*car);
    int lit = 0, dark = 0;
    for (int i = 0; i < 126; ++i) {  // two periods of 1.05 s
        rt.frame(kDt);
        // The wave depends on the engine's clock and not on when the signal was given. It climbs
        // at 3.8 per second to 2 and falls back, so a period is 2 * 2 / 3.8, about 1.05 s.
        const float wave = VehicleLights::TriangleWave(engine::Time::time(), 3.8f, 2);
        EXPECT_NEAR(car->intensityFlashingL, wave, 1e-5f);
        EXPECT_FLOAT_EQ(light(l.leftSrc).intensity, car->intensityFlashingL);
        EXPECT_EQ(l.leftOn->activeSelf(), car->intensityFlashingL >= 0.4f);
        // Exactly one lamp of the pair shows at any moment.
        EXPECT_NE(l.leftOn->activeSelf(), l.leftOff->activeSelf());
        (l.leftOn->activeSelf() ? lit : dark) += 1;
        EXPECT_FALSE(light(l.rightSrc).enabled());
    }
    // Of 126 frames about 101 should be lit and 25 dark. The looser bounds leave room for where in
    // the wave the loop begins.
    EXPECT_GT(lit, 80);  // 80 % of each period is above 0.4 of a peak of 2
    EXPECT_GT(dark, 15);
}

TEST_F(LightsTest, ParkedVehicleKeepsPulsingButShowsNoReverseLight) {
    // Reverse gear without a driver: the signals and the beacon keep working, but the reverse
    // light has to stay dark.
    car->currentGear = -1;
    VehicleCommands::ToggleHazards(*car);
    VehicleCommands::ToggleExtraLights(*car);
    car->_lights.extraLights.lightEffect = game::ExtraLightsClass::TipoLuz::Siren;
    frames(0.3f);
    EXPECT_TRUE(light(l.rightSrc).enabled());
    EXPECT_TRUE(light(l.extraSrc).enabled());
    // The siren follows the same kind of wave at a rate of 4, with the record's intensity of 7 as
    // its peak.
    EXPECT_NEAR(light(l.extraSrc).intensity, VehicleLights::TriangleWave(engine::Time::time(), 4, 7), 1e-4f);
    EXPECT_FALSE(light(l.revSrc).enabled());
    EXPECT_TRUE(l.revOff->activeSelf());
    car->EnterInVehicle(true);
    // The gear is set again after entering, and the lights are updated by a direct call instead of
    // a frame, so nothing else can change the gear before it is read.
    car->currentGear = -1;
    lights(*car).LightsManager();
    EXPECT_TRUE(light(l.revSrc).enabled());
    EXPECT_TRUE(l.revOn->activeSelf());
}

TEST_F(LightsTest, ContinuousExtraLightShinesAtOne) {
    VehicleCommands::ToggleExtraLights(*car);
    rt.frame(kDt);
    // The steady beacon ignores the record's intensity of 7.
    EXPECT_FLOAT_EQ(light(l.extraSrc).intensity, 1);
    EXPECT_TRUE(l.extraOn->activeSelf());
    EXPECT_FALSE(l.extraOff->activeSelf());
}

TEST_F(LightsTest, BrakeLampsFollowThePedalThatBrakesInTheGearboxDirection) {
    car->EnterInVehicle(true);
    VehicleLights& driver = lights(*car);
    car->automaticGears = true;
    car->isBraking = true;
    struct Case {
        int gear;
        float input;
        float expected;
    };
    // The brake flag is on in all rows, so gear and pedal decide. In reverse or neutral the
    // forward pedal brakes, and in a forward gear the backward one does: gear -1 with input 1
    // gives 1, while gear 2 with input 1 gives 0.
    for (const Case& c : {Case{-1, 1, 1}, Case{0, 1, 1}, Case{-1, -1, 0}, Case{2, -1, 1}, Case{2, 1, 0}}) {
        car->currentGear = c.gear;
        car->verticalInput = c.input;
        driver.LightsManager();
        EXPECT_FLOAT_EQ(car->brakeLightIntensityParameter, c.expected) << c.gear << " " << c.input;
        EXPECT_EQ(l.brakeOn->activeSelf(), c.expected > 0);
    }
    // With the main lights on and the pedal driving backwards in reverse, nothing brakes, so just
    // the tail-light base of 0.5 remains.
    VehicleCommands::CycleMainLights(*car);
    car->currentGear = -1;
    car->verticalInput = -1;
    driver.LightsManager();
    EXPECT_FLOAT_EQ(car->brakeLightIntensityParameter, 0.5f);
}

// The lamp and light objects are looked up once and then kept from frame to frame: whatever comes or
// goes among them must be seen the next frame.
TEST_F(LightsTest, LampsFollowTheirObjectsAsTheyComeAndGo) {
    car->brakeLightsIntensity = 0.7f;  // the tail-light glow of a parked vehicle with its lights on
    rt.frame(kDt);
    EXPECT_FLOAT_EQ(light(l.brakeSrc).intensity, 0.7f);

    // Removes the component but keeps its object. The frame that follows lets the removal take
    // effect and makes the light code run without the light it had looked up.
    rt.Destroy(&light(l.brakeSrc));
    rt.frame(kDt);
    EXPECT_EQ(l.brakeSrc->GetComponent<engine::Light>(), nullptr);
    l.brakeSrc->AddComponent<engine::Light>();  // a new light on the same object
    rt.frame(kDt);
    EXPECT_FLOAT_EQ(light(l.brakeSrc).intensity, 0.7f);

    engine::GameObject* other = source(car->gameObject(), "Brake2");
    // Replacing the list means that a light remembered for the old object must not be reused for
    // this slot.
    car->_lights.brakeLights.lights = {other};  // the record names another object
    rt.frame(kDt);
    EXPECT_FLOAT_EQ(light(other).intensity, 0.7f);

    l.brakeOn->SetActive(false);  // switched off by someone else: lit again on the next frame
    rt.frame(kDt);
    EXPECT_TRUE(l.brakeOn->activeSelf());
    rt.Destroy(l.brakeOn);
    rt.Destroy(other);
    // The records still name the destroyed lamp and source during these six frames, so the light
    // code must notice that they are gone. The Off lamp stays hidden because the glow is still
    // 0.7.
    frames(0.1f);  // gone: left alone, the rest as before
    EXPECT_FALSE(l.brakeOff->activeSelf());
}

TEST_F(LightsTest, AutomaticDriverCommandsNeedItInControl) {
    VehicleLights& driver = lights(*car);
    // Neither setting of the automatic driver is on yet, so the call must change nothing. Once
    // both are on, the same call switches the low beam on.
    driver.AIMainLights();
    EXPECT_FALSE(car->lowLightOn);
    car->_AISettings._enableTheUseOfAI = true;
    car->_AISettings._AIisInControl = true;
    driver.AIMainLights();
    driver.AIHornInput();
    EXPECT_TRUE(car->lowLightOn);
    EXPECT_TRUE(car->hornIsOn);
}

TEST_F(LightsTest, DisabledLightDriverLeavesEveryLampAsStartLeftIt) {
    // The second car stands at x = 10, clear of the one that SetUp placed at x = 0.
    RodoVehicleController* dark = effectsVehicle(
        [&](RodoVehicleController& v) {
            v._lights.enableLights = false;
            v._lights.mainLights.lights = {source(v.gameObject(), "M2")};
        },
        {10, 0.8f, 0});
    dark->EnterInVehicle(true);
    rt.frame(kDt);
    // The command is still accepted, but with the light part disabled it must not reach the lamp.
    // For the same reason the main lights count as unsupported even though the record lists one.
    VehicleCommands::CycleMainLights(*dark);
    frames(0.2f);
    EXPECT_FALSE(light(dark->_lights.mainLights.lights[0]).enabled());
    EXPECT_FALSE(dark->rodovs_useMainLights);
}

// ---- stand-alone blinkers

TEST(LuzesTest, BlinksTwentySixDarkAndTwentyFourLitFramesPerFiftyAndFollowsTheBrakeKey) {
    engine::Runtime rt{engine::Runtime::Options{RODOVIA_SOURCE_DIR "/content", 1, 0.02f}};
    rt.log().echo = false;
    // Without a fixture the test has to install the input itself; the keys queued below are read
    // by the next frame.
    engine::Input& input = engine::installInput(rt);
    engine::GameObject* truck = rt.CreateGameObject("Truck");
    auto* luzes = truck->AddComponent<game::Luzes>();
    luzes->LuzPiscaEsq = rt.CreateGameObject("Esq");
    luzes->LuzPiscaDir = rt.CreateGameObject("Dir");
    luzes->LuzFreio = rt.CreateGameObject("Freio");
    EXPECT_TRUE(luzes->EstaNoCarro);
    rt.frame(1.0f / 60);
    EXPECT_FALSE(luzes->LuzFreio->activeSelf());

    // Q is down for one frame and released right after it, so it counts as a single press that
    // turns the left blinker on.
    input.queueKey(engine::KeyCode::Q, true);
    int lit = 0;
    // Fifty frames cover one whole cycle of 26 dark and 24 lit. Adding the bool counts one for
    // each lit frame, and the right lamp must stay dark throughout.
    for (int i = 0; i < 50; ++i) {
        rt.frame(1.0f / 60);
        if (i == 0) input.queueKey(engine::KeyCode::Q, false);
        lit += luzes->LuzPiscaEsq->activeSelf();
        EXPECT_FALSE(luzes->LuzPiscaDir->activeSelf());
    }
    EXPECT_EQ(lit, 24);
    EXPECT_TRUE(luzes->LigDeslPiscaEsq);

    // Both keys go down in the same frame. That frame must clear the left flag and hide its lamp,
    // start the right side and light the brake lamp.
    input.queueKey(engine::KeyCode::E, true);  // the right side takes over
    input.queueKey(engine::KeyCode::S, true);
    rt.frame(1.0f / 60);
    EXPECT_FALSE(luzes->LigDeslPiscaEsq);
    EXPECT_TRUE(luzes->LigDeslPiscaDir);
    EXPECT_FALSE(luzes->LuzPiscaEsq->activeSelf());
    EXPECT_TRUE(luzes->LuzFreio->activeSelf());
    // The brake lamp follows the key instead of toggling, so it goes out on the first frame after
    // release.
    input.queueKey(engine::KeyCode::S, false);
    rt.frame(1.0f / 60);
    EXPECT_FALSE(luzes->LuzFreio->activeSelf());
}

}  // namespace
