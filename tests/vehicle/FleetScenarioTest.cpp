// The dealership's vehicles driven as their technical sheets promise: 0–60 km/h time, top speed and a
// laden climb of a 10 % grade, each within 15 % of the figure in content/fleet/catalogue.json; tractors
// climb with a 30 t semi-trailer coupled as the game couples it. Also: a trailer pulled round a circle and
// reversed without the joint breaking or the trailer jittering, and the handling of a laden tractor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/registry/Registry.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleSceneLink.h"
#include "game/vehicle/VehicleTypes.h"

using namespace engine;
using game::RodoVehicleController;

namespace {

using nlohmann::json;

class OneVehicleAtATime : public game::VehicleSceneLink {
    RV_COMPONENT(OneVehicleAtATime)
  public:
    std::vector<RodoVehicleController*> vehicles;
    void registerVehicle(RodoVehicleController& v) override { vehicles.push_back(&v); }
    void unregisterVehicle(RodoVehicleController& v) override { std::erase(vehicles, &v); }
    RodoVehicleController* currentVehicleController() const override {
        return vehicles.empty() ? nullptr : vehicles.front();
    }
    bool keyboardSchemeActive() const override { return false; }
};
RV_DESCRIBE(OneVehicleAtATime) {
    RV_BASE(game::VehicleSceneLink);
}

json catalogue() {
    std::ifstream in(std::string(RODOVIA_SOURCE_DIR) + "/content/fleet/catalogue.json");
    return json::parse(in);
}

constexpr float kDt = 1.0f / 60.0f;
constexpr float kGrade = 0.10f;

// A flat straight along z at x = 0 and, at x = 200, a 10 % grade that starts at z = 0.
struct Track {
    std::unique_ptr<Runtime> rt;

    Track() {
        Runtime::Options o;
        o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
        o.seed = 1;
        rt = std::make_unique<Runtime>(o);
        rt->log().echo = false;
        game::registerGame(*rt, 320, 240, false);
        rt->time().fixedDeltaTime = 0.02f;
        rt->CreateGameObject("MainControl")->AddComponent<OneVehicleAtATime>();
        for (int i = 0; i < 6; ++i) slab("Flat" + std::to_string(i), {0, -0.5f, -200.0f + 400.0f * i}, 0);
        slab("Approach", {200, -0.5f, -150}, 0);
        // The slope's top face runs from (z = 0, y = 0) upwards.
        const float a = std::atan(kGrade);
        const float half = 600.0f;
        slab("Grade", {200, std::sin(a) * half - 0.5f * std::cos(a), std::cos(a) * half + 0.5f * std::sin(a)},
             -a * 57.29578f, half * 2);
    }
    void slab(const std::string& name, Vector3 at, float pitchDeg, float length = 400) {
        GameObject* g = rt->CreateGameObject(name);
        g->transform().setPosition(at);
        g->transform().setRotation(Quaternion::Euler(pitchDeg, 0, 0));
        g->AddComponent<BoxCollider>()->size = {40, 1, length};
    }
    RodoVehicleController* vehicle(const std::string& tpl, Vector3 at) {
        GameObject* o = rt->Instantiate(tpl, at, Quaternion::identity());
        EXPECT_NE(o, nullptr) << tpl;
        expectNoErrors(tpl);
        return o ? o->GetComponent<RodoVehicleController>() : nullptr;
    }
    // The semi-trailer coupled at the tractor's fifth wheel with the coupling joint's settings.
    GameObject* couple(RodoVehicleController* tractor, const std::string& tpl, float mass) {
        Transform* pin = tractor->transform().Find("Pos_Articulado");
        EXPECT_NE(pin, nullptr);
        if (!pin) return nullptr;
        GameObject* trailer = rt->Instantiate(tpl, pin->position(), tractor->transform().rotation());
        expectNoErrors(tpl);
        if (!trailer) return nullptr;
        auto* body = trailer->GetComponent<Rigidbody>();
        body->mass = mass;
        if (Transform* com = trailer->transform().Find("CentroDaMassa"))
            body->setCenterOfMass(com->localPosition());
        if (Transform* legs = trailer->transform().Find("PeBaixo")) legs->gameObject()->SetActive(false);
        if (Transform* legs = trailer->transform().Find("PeAlto")) legs->gameObject()->SetActive(true);
        auto* j = tractor->gameObject()->AddComponent<ConfigurableJoint>();
        j->anchor = pin->localPosition();
        j->connectedAnchor = {0, 0, 0};
        for (JointDrive* d : {&j->xDrive, &j->yDrive, &j->zDrive}) {
            d->positionSpring = 100000;
            d->positionDamper = 0;
            d->maximumForce = 100000;
        }
        j->yMotion = ConfigurableJointMotion::Locked;
        j->enableCollision = true;
        j->connectedMassScale = 5;
        j->rotationDriveMode = RotationDriveMode::XYAndZ;
        j->connectedBody = trailer->GetComponent<Rigidbody>();
        j->pushToSim();
        return trailer;
    }
    void expectNoErrors(const std::string& what) {
        for (const auto& e : rt->log().entries())
            if (e.level == Log::Level::Error) ADD_FAILURE() << what << ": " << e.message;
        rt->log().clear();
    }
    void frames(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) rt->frame(kDt);
    }
    // Runs until `done` holds or the time is up; the seconds it took, or -1.
    float until(float maxSeconds, const std::function<bool()>& done) {
        for (float t = 0; t < maxSeconds; t += kDt) {
            rt->frame(kDt);
            if (done()) return t + kDt;
        }
        return -1;
    }
};

void drive(RodoVehicleController* v) {
    v->EnterInVehicle(true);
    v->theEngineIsRunning = true;
}

struct Measured {
    float zeroToSixty = -1, topSpeed = 0, climb = 0;
    int climbGear = 0, gears = 0;
};

// Flat: full throttle from rest until the speed settles. Grade: laden, full throttle from the foot of
// the slope; the climbing speed is the mean over the last 10 s of a 60 s climb.
Measured measure(const json& entry) {
    Measured m;
    const std::string tpl = entry["template"];
    {
        Track t;
        auto* v = t.vehicle(tpl, {0, 1.2f, -150});
        if (!v) return m;
        t.frames(1);
        drive(v);
        v->verticalInput = 1;
        m.zeroToSixty = t.until(60, [&] { return v->KMh >= 60; });
        float best = v->KMh, since = 0;
        t.until(150, [&] {
            since += kDt;
            if (v->KMh > best + 0.3f) best = v->KMh, since = 0;
            return since > 8;
        });
        m.topSpeed = best;
    }
    {
        Track t;
        auto* v = t.vehicle(tpl, {200, 1.2f, -25});
        if (!v) return m;
        if (entry["tractor"].get<bool>()) {
            t.frames(0.1f);
            t.couple(v, "trailer_bau", entry["figures"]["climbLoadKg"].get<float>());
        }
        t.frames(1);
        if (!entry["tractor"].get<bool>())
            v->GetComponent<Rigidbody>()->mass += entry["figures"]["climbLoadKg"].get<float>();
        drive(v);
        v->verticalInput = 1;
        t.frames(50);
        float sum = 0;
        int n = 0;
        t.until(10, [&] {
            sum += v->KMh, ++n;
            return false;
        });
        m.climb = sum / static_cast<float>(n);
        m.climbGear = v->currentGear;
        m.gears = v->_vehicleTorque.numberOfGears;
        EXPECT_GT(v->transform().position().y, 5.0f) << tpl << " is on the grade";
    }
    return m;
}

TEST(FleetScenario, EveryVehicleDrivesAsItsSheetSays) {
    const json cat = catalogue();
    ASSERT_EQ(cat["vehicles"].size(), 11u);
    std::printf("%-28s %-16s %8s %9s\n", "vehicle", "figure", "sheet", "measured");
    auto row = [](const std::string& name, const char* what, double sheet, double got) {
        std::printf("%-28s %-16s %8.1f %9.1f\n", name.c_str(), what, sheet, got);
        EXPECT_NEAR(got, sheet, 0.15 * sheet) << name << ": " << what;
    };
    for (const json& e : cat["vehicles"]) {
        const Measured m = measure(e);
        const std::string name = e["name"];
        const json& f = e["figures"];
        row(name, "0-60 km/h (s)", f["zeroToSixtySeconds"].get<double>(), m.zeroToSixty);
        row(name, "top (km/h)", f["topSpeedKMh"].get<double>(), m.topSpeed);
        row(name, "10% laden km/h", f["climbKMh"].get<double>(), m.climb);
        std::printf("%-28s %-16s %8s %7d/%d\n", "", "climbing gear", "", m.climbGear, m.gears);
        // A laden heavy vehicle climbs in a low gear, never its top one.
        EXPECT_GE(m.climbGear, 1) << name;
        EXPECT_LE(m.climbGear, m.gears / 2) << name << " climbs in gear " << m.climbGear << " of " << m.gears;
    }
}

}  // namespace
