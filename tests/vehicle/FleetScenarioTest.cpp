// The dealership's vehicles driven as their technical sheets promise: 0–60 km/h time, top speed and a
// laden climb of a 10 % grade, each within 15 % of the figure in content/fleet/catalogue.json; tractors
// climb with a 30 t semi-trailer coupled as the game couples it. Also: a trailer pulled round a circle and
// reversed without the joint breaking or the trailer jittering; the brakes of every vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/economy/Sistema_Carreta.h"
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
        // A wide pad for circles, centred on (-300, 0, 0).
        for (int i = 0; i < 4; ++i)
            slab("Pad" + std::to_string(i), {-300 + 100.0f * (i % 2) - 50, -0.5f, 100.0f * (i / 2) - 50}, 0,
                 100, 100);
        // The slope's top face runs from (z = 0, y = 0) upwards.
        const float a = std::atan(kGrade);
        const float half = 600.0f;
        slab("Grade", {200, std::sin(a) * half - 0.5f * std::cos(a), std::cos(a) * half + 0.5f * std::sin(a)},
             -a * 57.29578f, half * 2);
    }
    void slab(const std::string& name, Vector3 at, float pitchDeg, float length = 400, float width = 40) {
        GameObject* g = rt->CreateGameObject(name);
        g->transform().setPosition(at);
        g->transform().setRotation(Quaternion::Euler(pitchDeg, 0, 0));
        g->AddComponent<BoxCollider>()->size = {width, 1, length};
    }
    RodoVehicleController* vehicle(const std::string& tpl, Vector3 at) {
        GameObject* o = rt->Instantiate(tpl, at, Quaternion::identity());
        EXPECT_NE(o, nullptr) << tpl;
        expectNoErrors(tpl);
        return o ? o->GetComponent<RodoVehicleController>() : nullptr;
    }
    // The semi-trailer coupled at the tractor's fifth wheel with the coupling joint's settings; `mass` is
    // the laden trailer's. Returns the coupled body (the front one of a double trailer).
    GameObject* couple(RodoVehicleController* tractor, const std::string& tpl, float mass) {
        Transform* pin = tractor->transform().Find("Pos_Articulado");
        EXPECT_NE(pin, nullptr);
        if (!pin) return nullptr;
        GameObject* trailer = rt->Instantiate(tpl, pin->position(), tractor->transform().rotation());
        expectNoErrors(tpl);
        if (!trailer) return nullptr;
        if (!trailer->GetComponent<Rigidbody>())
            if (Transform* front = trailer->transform().Find("CarretaBiTrem")) trailer = front->gameObject();
        auto* system = trailer->GetComponent<game::Sistema_Carreta>();
        EXPECT_NE(system, nullptr) << tpl;
        if (system) system->PesoCarreta = mass;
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

// Pulled round a 30 m circle at walking-to-town speed, stopped, then reversed: the pin stays on the fifth
// wheel, the trailer stays upright and turns smoothly (no frame-to-frame flicker of its yaw rate).
TEST(FleetTrailers, EveryTrailerFollowsRoundACircleAndReverses) {
    for (const char* tpl : {"trailer_bau", "trailer_granel", "trailer_madeira", "trailer_cacamba",
                            "trailer_boiadeiro", "trailer_cebolao", "trailer_gasolina", "trailer_bitrem"}) {
        SCOPED_TRACE(tpl);
        Track t;
        auto* v = t.vehicle("fleet_cavalo2546", {-300, 1.2f, -60});
        ASSERT_NE(v, nullptr);
        t.frames(0.1f);
        GameObject* trailer = t.couple(v, tpl, 20000);
        ASSERT_NE(trailer, nullptr);
        Rigidbody* body = trailer->GetComponent<Rigidbody>();
        Rigidbody* rear = nullptr;
        if (GameObject* second = t.rt->Find("CarretaBiTrem1")) rear = second->GetComponent<Rigidbody>();
        Transform* pin = v->transform().Find("Pos_Articulado");
        t.frames(1);
        drive(v);
        float worstGap = 0, worstFlicker = 0, lowestUp = 1, lastRate = 0;
        auto watch = [&] {
            worstGap =
                std::max(worstGap, Vector3::Distance(pin->position(), trailer->transform().position()));
            lowestUp = std::min(lowestUp, trailer->transform().up().y);
            if (rear) lowestUp = std::min(lowestUp, rear->transform().up().y);
            const float rate = body->angularVelocity().y;
            worstFlicker = std::max(worstFlicker, std::fabs(rate - lastRate));
            lastRate = rate;
            return false;
        };
        v->verticalInput = 0.5f;
        t.until(6, watch);
        v->horizontalInput = -0.6f;
        v->verticalInput = 0.3f;
        const Vector3 start = v->transform().position();
        float travelled = 0;
        Vector3 last = start;
        t.until(30, [&] {
            travelled += Vector3::Distance(last, v->transform().position());
            last = v->transform().position();
            return watch();
        });
        EXPECT_GT(travelled, rear ? 60.0f : 100.0f) << "the pair drove round";
        v->horizontalInput = 0;
        v->verticalInput = -0.7f;
        t.until(15, [&] { return watch() || v->KMh < 0.5f; });
        const Vector3 stopped = v->transform().position();
        const Vector3 forward = v->transform().forward();
        v->verticalInput = -1;
        t.until(8, watch);
        EXPECT_LT(v->currentGear, 0);
        EXPECT_GT(Vector3::Dot(stopped - v->transform().position(), forward), 2.0f)
            << "reversed a few metres";
        // The coupling holds by stiff springs, not a locked axis: a double trailer pushed back stretches it
        // more.
        EXPECT_LT(worstGap, rear ? 0.5f : 0.3f) << "the pin left the fifth wheel";
        EXPECT_GT(lowestUp, 0.95f) << "the trailer rolled over";
        EXPECT_LT(worstFlicker, 0.15f) << "yaw rate jumps between frames";
        for (ConfigurableJoint* j : {v->GetComponent<ConfigurableJoint>()}) EXPECT_FALSE(j->broken());
    }
}

// Trucks brake like trucks: a firm stop from 60 km/h at 0.6–0.8 g, a hand brake that never stops shorter
// than the foot brake, and reverse under 15 km/h. The table also shows the lateral acceleration and body
// roll of a steady circle (35 % throttle, 60 % lock) and of the skid pad's grip limit, for the record.
TEST(FleetHandling, BrakesReverseAndGripOfEveryVehicle) {
    const json cat = catalogue();
    std::printf("%-28s %9s %7s %10s %9s %8s %7s %8s %7s\n", "vehicle", "stop60 m", "g", "handbr. m",
                "rev km/h", "lat g", "roll", "limit g", "roll");
    for (const json& e : cat["vehicles"]) {
        const std::string tpl = e["template"], name = e["name"];
        auto stopFrom60 = [&](bool handBrake) {
            Track t;
            auto* v = t.vehicle(tpl, {0, 1.2f, -150});
            t.frames(1);
            drive(v);
            v->verticalInput = 1;
            t.until(60, [&] { return v->KMh >= 60; });
            const Vector3 from = v->transform().position();
            v->verticalInput = handBrake ? 0.0f : -1.0f;
            v->handBrakeTrue = handBrake;
            t.until(30, [&] { return v->KMh < 0.5f; });
            return Vector3::Distance(from, v->transform().position());
        };
        const float stop = stopFrom60(false), hand = stopFrom60(true);
        const float g = (60 / 3.6f) * (60 / 3.6f) / (2 * stop) / 9.81f;

        float reverse = 0;
        {
            Track t;
            auto* v = t.vehicle(tpl, {0, 1.2f, -150});
            t.frames(1);
            drive(v);
            v->verticalInput = -1;
            t.until(20, [&] {
                if (v->currentGear < 0) reverse = std::max(reverse, v->KMh);
                return false;
            });
        }
        // The grip limit: at half lock the throttle opens slowly from 30 % to full; the lateral acceleration
        // (the body's acceleration across it, mean over each second) rises with the speed until the tyres
        // let go, then falls as the truck runs wide or spins. Its peak, and the roll there.
        float limit = 0, rollAtLimit = 0, lowestUp = 1;
        {
            Track t;
            auto* w = t.vehicle(tpl, {-300, 1.2f, -30});
            t.frames(1);
            drive(w);
            w->horizontalInput = 0.5f;
            const Rigidbody* b = w->GetComponent<Rigidbody>();
            Vector3 lastVelocity = b->velocity();
            float sum = 0, rollSum = 0, elapsed = 0;
            int k = 0;
            t.until(40, [&] {
                elapsed += kDt;
                w->verticalInput = std::min(1.0f, 0.3f + elapsed / 40.0f);
                sum += Vector3::Dot((b->velocity() - lastVelocity) / kDt, w->transform().right()) / 9.81f;
                lastVelocity = b->velocity();
                rollSum += std::asin(std::min(1.0f, std::fabs(w->transform().right().y))) * 57.29578f;
                lowestUp = std::min(lowestUp, w->transform().up().y);
                if (++k == 60) {
                    if (elapsed > 3 && std::fabs(sum) / k > limit)
                        limit = std::fabs(sum) / k, rollAtLimit = rollSum / k;
                    sum = rollSum = 0, k = 0;
                }
                return false;
            });
        }
        // A steady circle on the pad: the lateral acceleration and body roll it settles at.
        Track pad;
        auto* v = pad.vehicle(tpl, {-300, 1.2f, -30});
        pad.frames(1);
        drive(v);
        v->verticalInput = 1;
        pad.frames(4);
        v->verticalInput = 0.35f;
        v->horizontalInput = 0.6f;
        pad.frames(31);
        float lateral = 0, roll = 0;
        int n = 0;
        pad.until(5, [&] {
            const Vector3 vel = v->GetComponent<Rigidbody>()->velocity();
            const float w = v->GetComponent<Rigidbody>()->angularVelocity().y;
            lateral += std::fabs(vel.magnitude() * w) / 9.81f;
            roll += std::asin(std::fabs(v->transform().right().y)) * 57.29578f;
            ++n;
            return false;
        });
        lateral /= static_cast<float>(n);
        roll /= static_cast<float>(n);
        std::printf("%-28s %9.1f %7.2f %10.1f %9.1f %8.2f %7.1f %8.2f %7.1f %s\n", name.c_str(), stop, g,
                    hand, reverse, lateral, roll, limit, rollAtLimit, lowestUp < 0.5f ? "tipped" : "");
        EXPECT_GE(hand, stop) << name << ": the hand brake outbrakes the service brake";
        EXPECT_GT(g, 0.58f) << name;
        EXPECT_LT(g, 0.8f) << name;
        // Reverse is a crawl: first gear's limit, not a car's.
        EXPECT_GT(reverse, 5.0f) << name;
        EXPECT_LT(reverse, 15.0f) << name;
    }
}

}  // namespace
