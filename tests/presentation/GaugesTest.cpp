// Gauges: the screen panel's texts, icons, layout and needles from the values the vehicle writes; the
// vehicle side feeding it and turning the dashboard needles; the suspension spring and the mirrors.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "PresentationFixture.h"
#include "engine/input/Image.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Text.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/Mirrors.h"
#include "game/presentation/RodoVSGauges.h"
#include "game/presentation/RodoVSSuspensionSpringMesh.h"

using namespace engine;
using game::RodoVehicleController;
using game::RodoVSGauges;
using State = RodoVehicleController::ControlState;

namespace {

// Builds a gauge panel by hand, writes vehicle values into it, runs frames and compares texts,
// icons and needle angles with hand-worked results. DashFixture adds a vehicle wired to that panel
// and to a dashboard of its own, so values travel from the vehicle through VehicleGauges to the
// panel's fields, and reach the visible widgets once the panel gets its frames. Objects are built
// inactive and switched on last, because components read their setup on activation. The spring and
// mirror tests use the same runtime but no panel.
struct GaugeFixture : ::testing::Test, presentation_test::Fixture {
    // The panel with every child it looks for; `skip` leaves one path out.
    RodoVSGauges* panel(const std::string& skip = {}) {
        GameObject* root = rt.CreateGameObject("Gauges");
        // Kept inactive so that the component added in finishPanel starts up on SetActive(true),
        // with the whole tree in place.
        root->SetActive(false);
        // The tag carries the component type, since the lambda is called without template
        // arguments. The path is split at its last slash: "background/rpm/gearText" becomes
        // "gearText" below "background/rpm". The parent is looked up by path, so parents have to
        // be added before their children.
        auto add = [&](const std::string& path, auto tag) -> GameObject* {
            using T = typename decltype(tag)::type;
            if (path == skip) return nullptr;
            const size_t slash = path.rfind('/');
            Transform* parent = slash == std::string::npos ? &root->transform()
                                                           : root->transform().Find(path.substr(0, slash));
            GameObject* o =
                rt.CreateGameObject(slash == std::string::npos ? path : path.substr(slash + 1), parent);
            o->AddComponent<RectTransform>();
            if constexpr (!std::is_same_v<T, void>) o->AddComponent<T>();
            return o;
        };
        // Without the background the other paths would have no parent to be found, so the panel is
        // finished with no children.
        if (!add("background", std::type_identity<Image>{})) return finishPanel(root);
        // The void tag makes plain groups with just a RectTransform; they must exist before the
        // pointers and texts below them.
        for (const char* g : {"background/speed", "background/rpm", "background/fuel"})
            add(g, std::type_identity<void>{});
        // Needles rest at 120 degrees, the base of the expected angles in the panel test. The null
        // check covers a skipped pointer.
        for (const char* p :
             {"background/speed/pointer", "background/rpm/pointer", "background/fuel/pointer"})
            if (GameObject* o = add(p, std::type_identity<Image>{}))
                o->transform().setLocalEulerAngles({0, 0, 120});
        for (const char* t :
             {"background/kmhText", "background/speed/mphText", "background/rpmText",
              "background/rpm/gearText", "background/damageText", "background/rpm/autoGearsText"})
            add(t, std::type_identity<Text>{});
        add("background/handBrake", std::type_identity<Image>{});
        add("background/engine", std::type_identity<Image>{});
        return finishPanel(root);
    }
    // The component may come back disabled: its search for the children happens during this
    // activation.
    RodoVSGauges* finishPanel(GameObject* root) {
        auto* p = root->AddComponent<RodoVSGauges>();
        root->SetActive(true);
        return p;
    }
    // Takes a pointer to member, so one helper reads whichever Text field the test names.
    static std::string text(RodoVSGauges* p, Text* RodoVSGauges::*t) { return (p->*t)->text; }
    // Reads the object's own flag, so a hidden parent does not change the answer.
    static bool shown(Component* c) { return c->gameObject()->activeSelf(); }
};

// ---- gauges and speedometer
// --------------------------------------------------------------------------

TEST_F(GaugeFixture, PanelTextsIconsAndNeedlesFromTheWrittenValues) {
    // One row of inputs with what the panel must show for them. pctKmh feeds both the speed and
    // the rpm needle, so the two are expected at the same angle.
    struct Case {
        int kmh, rpm, gear;
        float damage, fuel, pctKmh;
        bool handBrake, damageText, autoGears;
        const char *kmhText, *mphText, *rpmText, *gearText;
        bool engineIcon;
    };
    // The rows cover normal, reverse, above range, neutral and below range. Values are limited
    // before display: 500 km/h shows as 420, 12000 rpm as 9000, gear 13 as 12, and negatives as 0.
    // Miles are cut, not rounded: 40 km/h is about 24.85 mph and shows "24". Gear 0 reads "D0"
    // with automatic gears and "N" without. The engine icon is expected at 0.6 damage but not at
    // 0.1.
    const Case cases[] = {
        {100, 2200, 3, 0.1f, 0.25f, 0.5f, false, true, true, "100 km/h", "62", "2200 rpm", "D3", false},
        {0, 700, -1, 0.6f, 0, 0, true, true, false, "0 km/h", "0", "700 rpm", "R", true},
        {500, 12000, 13, 1.5f, 2, 3, false, false, false, "420 km/h", "260", "9000 rpm", "12", true},
        {40, 1500, 0, 0, 0, 0, false, false, false, "40 km/h", "24", "1500 rpm", "N",
         false},  // manual, neutral
        {-20, -5, 0, -1, -1, -1, false, false, true, "0 km/h", "0", "0 rpm", "D0", false},
    };
    RodoVSGauges* p = panel();
    // The same panel serves every row, so each input is rewritten; a value left over from the row
    // before would spoil the next result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmhText);
        p->enabledGauge = true;
        p->vehicleKmh = c.kmh;
        p->vehicleCurrentRpm = c.rpm;
        p->vehicleCurrentGear = c.gear;
        p->vehiclePercentDamage = c.damage;
        p->vehiclePercentFuel = c.fuel;
        p->vehiclePercentkmh = c.pctKmh;
        p->vehiclePercentrpm = c.pctKmh;
        p->handBrakeTrue = c.handBrake;
        p->enableDamageText = c.damageText;
        p->autoGears = c.autoGears;
        frames(0.15f);  // past one text refresh
        EXPECT_EQ(text(p, &RodoVSGauges::kmhText), c.kmhText);
        EXPECT_EQ(text(p, &RodoVSGauges::mphText), c.mphText);
        EXPECT_EQ(text(p, &RodoVSGauges::rpmText), c.rpmText);
        EXPECT_EQ(text(p, &RodoVSGauges::gearText), c.gearText);
        EXPECT_EQ(shown(p->damageText), c.damageText);
        EXPECT_EQ(shown(p->autoGearsText), c.autoGears);
        EXPECT_EQ(shown(p->handBrakeUI), c.handBrake);
        EXPECT_EQ(shown(p->engineUI), c.engineIcon);
        // The needles clamp on their own: a fraction of 3 counts as 1 and gives 120 - 270 = -150
        // degrees, while 0.5 gives -15. The fuel needle turns the other way over half the sweep,
        // so 0.25 gives 153.75.
        const float pk = std::clamp(c.pctKmh, 0.0f, 1.0f), pf = std::clamp(c.fuel, 0.0f, 1.0f);
        // Folds angles above 180 to negative ones, 345 to -15, to match the range DeltaAngle
        // returns.
        auto z = [](Transform* t) {
            float a = t->localEulerAngles().z;
            return a > 180 ? a - 360 : a;
        };
        EXPECT_NEAR(z(p->speedPointer), Mathf::DeltaAngle(0, 120 - 270 * pk), 1e-2f);
        EXPECT_NEAR(z(p->rpmPointer), Mathf::DeltaAngle(0, 120 - 270 * pk), 1e-2f);
        EXPECT_NEAR(z(p->fuelPointer), Mathf::DeltaAngle(0, 120 + 135 * pf), 1e-2f);
    }
    // The last row hid the damage text, so it is switched on again before its wording is checked.
    p->vehiclePercentDamage = 0.6f;
    p->enableDamageText = true;
    frames(0.15f);
    EXPECT_EQ(text(p, &RodoVSGauges::damageText), "Damage: 60%");
}

// The limited scale is written back to the field: 2 becomes 1.5, and the background is scaled by
// that. Hiding acts on the background child, not on the root that carries the component, so the
// component can still run and show it again.
TEST_F(GaugeFixture, PanelLayoutScaleAndHiding) {
    RodoVSGauges* p = panel();
    p->enabledGauge = true;
    p->uiScaler = 2;
    p->uiOffset = 0.2f;
    rt.frame(kDt);
    EXPECT_FLOAT_EQ(p->uiScaler, 1.5f);
    EXPECT_EQ(p->background->transform().localScale(), (Vector3{1.5f, 1.5f, 1}));
    EXPECT_FLOAT_EQ(p->backgroundRect->anchorMin.x, 0.7f);
    EXPECT_FLOAT_EQ(p->backgroundRect->anchorMax.y, 0.0f);
    EXPECT_FLOAT_EQ(p->backgroundRect->anchoredPosition().y, 120.0f);
    p->enabledGauge = false;
    rt.frame(kDt);
    EXPECT_FALSE(p->background->activeSelf());
}

// Leaves out a single text and expects the component to disable itself and log the full path of
// the missing child.
TEST_F(GaugeFixture, PanelWithoutAChildSaysWhichAndSwitchesOff) {
    RodoVSGauges* p = panel("background/rpm/gearText");
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(
        rt.log().contains("RodoVSGauges needs \"background/rpm/gearText\" below it; the gauge panel is "
                          "switched off.",
                          Log::Level::Error));
    rt.frame(kDt);  // and never crashes
}

struct DashFixture : GaugeFixture {
    RodoVehicleController* v = nullptr;
    RodoVSGauges* p = nullptr;
    GameObject *dash = nullptr, *speedNeedle = nullptr, *rpmNeedle = nullptr, *fuelNeedle = nullptr,
               *gear = nullptr;
    game::VehicleGauges* gauges = nullptr;

    // The panel comes first because the vehicle's setup callback stores it as canvas_Gauges. The
    // full scales set here, 100 km/h, 3000 rpm and 600 litres, are the divisors behind the
    // expected fractions. Pass false to leave the vehicle without a driver.
    void build(bool drive = true) {
        p = panel();
        v = vehicle([&](RodoVehicleController& c) {
            c._speedometer._speedometerModel1.canvas_Gauges = p->gameObject();
            dash = rt.CreateGameObject("Dash", &c.transform());
            auto needle = [&](const char* n, Vector3 e) {
                GameObject* o = rt.CreateGameObject(n, &dash->transform());
                o->transform().setLocalEulerAngles(e);
                return o;
            };
            speedNeedle = needle("Speed", {0, 0, 135});
            rpmNeedle = needle("Rpm", {0, 0, 135});
            fuelNeedle = needle("Fuel", {0, 30, 0});
            gear = rt.CreateGameObject("Gear", &dash->transform());
            gear->AddComponent<Text>();
            auto& m2 = c._speedometer._speedometerModel2;
            m2.masterObject = dash;
            m2.speedometerSpeedPointer = speedNeedle;
            m2.speedometerRPMPointer = rpmNeedle;
            m2.speedometerFuelPointer = fuelNeedle;
            // The fuel needle turns about Y, unlike the other two, so the test also covers the
            // choice of axis; its rest angle of 30 is on Y for the same reason.
            m2.rotationAxisFUEL = game::SpeedometerModel2::RotType::RotationInY;
            m2.gearText = gear;
            c._vehicleTorque.maxVelocityKMh = 100;
            c._vehicleSettings.maxVehicleRPM = 3000;
            c._fuel.capacityInLiters = 600;
            c._damage.enableDamage = true;
        });
        gauges = v->GetComponent<game::VehicleGauges>();
        rt.flushStarts();
        if (drive) v->EnterInVehicle(true);
        rt.frame(kDt);
    }
    // Holds the vehicle's values and runs the gauge step for `seconds` of frames.
    void settle(float seconds) {
        // Calls the gauge step directly instead of running frames, so no other update can
        // overwrite the values a test has set. The panel's own texts do not refresh here. The
        // count is cut to a whole number, so a span shorter than kDt runs no step.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) gauges->SpeedometerAndOthers();
    }
    float z(GameObject* o) { return o->transform().localEulerAngles().z; }
};

// The gear Text is created without content, so "D0" must come from the vehicle's setup. The start
// rotation is checked because needle angles are measured from it.
TEST_F(DashFixture, SetUpHidesThePanelAndResetsTheDashboardGear) {
    build(false);
    EXPECT_FALSE(p->enabledGauge);
    EXPECT_TRUE(p->enableDamageText);
    EXPECT_EQ(gear->GetComponent<Text>()->text, "D0");
    EXPECT_NEAR(v->speedPointerStartRotation.z, 135.0f, 1e-3f);
    EXPECT_FALSE(dash->activeSelf());  // nobody drives
    EXPECT_FALSE(p->background->activeSelf());
}

// The vehicle passes the speed fraction on unclamped, 120 / 100 = 1.2, and leaves limiting to
// whoever draws it. Damage is the lost share of life: 1 - 140 / 350 = 0.6.
TEST_F(DashFixture, VehicleFeedsThePanelAndTurnsTheDashboard) {
    build();
    v->theEngineIsRunning = true;
    v->KMh = 120;  // faster than the scale: both needles stop at full
    v->_vehicleSettings.vehicleRPMValue = 1500;
    v->groundedWheels = 4;
    v->currentGear = 13;
    v->currentFuelLiters = 600;  // more than 500 never reads full
    v->vehicleLife = 140;
    v->_damage.damageSupported = 350;
    v->handBrakeTrue = true;
    // The factors move gradually, so they need many steps to come within the tolerances below.
    settle(5);
    EXPECT_TRUE(p->enabledGauge);
    EXPECT_EQ(p->vehicleKmh, 120);
    EXPECT_NEAR(p->vehiclePercentkmh, 1.2f, 1e-3f);
    EXPECT_NEAR(p->vehiclePercentrpm, 0.5f, 1e-3f);
    EXPECT_EQ(p->vehicleCurrentRpm, 1500);
    EXPECT_EQ(p->vehicleCurrentGear, 13);
    EXPECT_NEAR(p->vehiclePercentDamage, 0.6f, 1e-4f);
    EXPECT_NEAR(p->vehiclePercentFuel, 1.0f - 500.0f / 600.0f, 1e-4f);
    EXPECT_TRUE(p->handBrakeTrue);
    EXPECT_FLOAT_EQ(p->uiScaler, 0.9f);
    EXPECT_TRUE(dash->activeSelf());
    // The dashboard speed needle stops at 0.95 of its sweep: 135 - 256.5 = -121.5 degrees. The rpm
    // needle is scaled by 0.9, so half revs give 135 - 121.5 = 13.5.
    EXPECT_NEAR(Mathf::DeltaAngle(z(speedNeedle), 135 - 270 * 0.95f), 0.0f, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(z(rpmNeedle), 135 - 0.5f * 270 * 0.9f), 0.0f, 0.05f);
    EXPECT_NEAR(
        Mathf::DeltaAngle(fuelNeedle->transform().localEulerAngles().y, 30 + (1 - 500.0f / 600) * 135), 0.0f,
        0.01f);
    EXPECT_EQ(gear->GetComponent<Text>()->text, "D13");  // the dashboard shows the real gear
    // settle only filled the panel's fields; real frames are needed before its damage text and
    // engine icon follow.
    rt.frame(kDt);
    frames(0.15f);
    EXPECT_EQ(p->damageText->text, "Damage: 60%");
    EXPECT_TRUE(shown(p->engineUI));

    // Airborne: speed holds, engine speed follows.
    v->groundedWheels = 0;
    // With no wheel on the ground the new speed is ignored and the panel keeps 120, while the revs
    // are still passed on.
    v->KMh = 30;
    v->_vehicleSettings.vehicleRPMValue = 2400;
    settle(1);
    EXPECT_EQ(p->vehicleKmh, 120);
    EXPECT_EQ(p->vehicleCurrentRpm, 2400);
    // Slow: truncated towards zero.
    v->groundedWheels = 4;
    v->KMh = 0.9f;
    settle(0.1f);
    EXPECT_EQ(p->vehicleKmh, 0);
    // The engine stops: the factors decay towards 0.
    v->theEngineIsRunning = false;
    settle(3);
    EXPECT_LT(gauges->speedFactorSpeedometerModel1, 0.01f);
    // Leaving the vehicle hides both.
    v->ExitTheVehicle();
    settle(0.02f);
    EXPECT_FALSE(p->enabledGauge);
    EXPECT_FALSE(dash->activeSelf());
}

// Built without the dashboard, but stored in the same members because settle works through gauges.
// Dividing 50 km/h by a full scale of 0 would give infinity, and an empty tank of no capacity NaN;
// the speed must read 0, the fuel must be a number, and a warning must be logged.
TEST_F(DashFixture, ZeroFullScalesReadEmptyWithAWarning) {
    p = panel();
    v = vehicle([&](RodoVehicleController& c) {
        c._speedometer._speedometerModel1.canvas_Gauges = p->gameObject();
        c._vehicleTorque.maxVelocityKMh = 0;
        c._fuel.capacityInLiters = 0;
    });
    gauges = v->GetComponent<game::VehicleGauges>();
    v->EnterInVehicle(true);
    rt.frame(kDt);
    v->KMh = 50;
    v->theEngineIsRunning = true;
    settle(1);
    EXPECT_FLOAT_EQ(p->vehiclePercentkmh, 0.0f);
    EXPECT_FALSE(std::isnan(p->vehiclePercentFuel));
    EXPECT_TRUE(rt.log().contains("a full scale of the gauges", Log::Level::Warning));
}

TEST_F(GaugeFixture, SuspensionSpringReachesTheWheel) {
    RodoVehicleController* v = vehicle();
    rt.flushStarts();
    GameObject* springRoot = rt.CreateGameObject("Spring", &v->transform());
    springRoot->transform().setLocalPosition({0.8f, 1.0f, 1.4f});
    // Inactive while the fields are filled in, because the size limit is applied on activation: -3
    // has become 0.01 right after it.
    springRoot->SetActive(false);
    auto* s = springRoot->AddComponent<game::RodoVSSuspensionSpringMesh>();
    s->_springMesh = springRoot;
    s->_wheelCollider = v->_wheels.rightFrontWheel.wheelCollider;
    s->_springPointOffset = 0.1f;
    s->_sizeAdjustment = -3;  // never below 0.01
    springRoot->SetActive(true);
    EXPECT_FLOAT_EQ(s->_sizeAdjustment, 0.01f);
    // With a factor of 1 the spring's z scale equals the distance to the attachment point, which
    // the next check relies on.
    s->_sizeAdjustment = 1;
    rt.frame(kDt);
    const Vector3 a = s->attachmentPoint();
    EXPECT_NEAR(springRoot->transform().localScale().z,
                Vector3::Distance(springRoot->transform().position(), a), 1e-4f);
    // A dot product above 0.9999 means the spring points at the wheel to within about 0.8 degrees.
    EXPECT_GT(Vector3::Dot(springRoot->transform().forward(),
                           (a - springRoot->transform().position()).normalized()),
              0.9999f);
}

// The camera starts inactive, so with mirrors on its activation must come from Mirrors. With
// mirrors off the glass must carry the plain material, and with them on it must not.
TEST_F(GaugeFixture, MirrorsSwitchTheirCamerasOnOrShowThePlainMaterial) {
    for (bool on : {true, false}) {
        GameObject* root = rt.CreateGameObject(on ? "MirrorsOn" : "MirrorsOff");
        root->SetActive(false);
        GameObject* cam = rt.CreateGameObject("MirrorCam", &root->transform());
        cam->SetActive(false);
        GameObject* glass = rt.CreateGameObject("Glass", &root->transform());
        auto* renderer = glass->AddComponent<MeshRenderer>();
        GameObject* matObj = rt.CreateGameObject("Plain", &root->transform());
        auto* mat = matObj->AddComponent<MaterialAsset>();
        auto* m = root->AddComponent<game::Mirrors>();
        m->enableMirrors = on;
        m->standardMaterial = mat;
        // The empty second entry checks that a gap in the camera list is tolerated.
        m->camerasArray = {cam, nullptr};
        m->mirrorsArray = {glass};
        root->SetActive(true);
        rt.frame(kDt);
        EXPECT_EQ(cam->activeSelf(), on);
        EXPECT_EQ(renderer->sharedMaterial() == mat->sharedMaterial().get(), !on);
    }
}

}  // namespace
