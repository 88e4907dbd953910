/*
 * Drives a vehicle's particle systems in two phases. Set-up puts the smoke systems into their
 * starting state and hangs dust copies under the wheels; the frame pass then switches emission
 * from the vehicle's life, engine, speed, pedal and ground contact. Exhaust and dust systems are
 * set playing once and use emission as their gate. The phases share each dust kind's
 * wheelDustList, which set-up fills and the frame pass pairs by index with wheelColliderList, so
 * set-up has to come first.
 */
#include "game/presentation/VehicleParticles.h"

#include <cmath>
#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/SurfaceMatch.h"

namespace game {

using engine::GameObject;
using engine::ParticleSystem;

namespace {

ParticleSystem* systemOf(GameObject* o) {
    if (!o || !engine::Runtime::current().isAlive(o)) return nullptr;
    return o->GetComponent<ParticleSystem>();
}

// Switching off leaves the rate as it was; a null system is ignored.
void emit(ParticleSystem* p, bool on, float rate) {
    if (!p) return;
    p->emission.enabled = on;
    if (on) p->emission.rateOverTime = rate;
}

}  // namespace

VehicleParticles::VehicleParticles()
    : VehiclePresentationPart("VehicleParticles", Seat::NextToVehicle, "no smoke or dust.") {}

void VehicleParticles::setUpParticles(RodoVehicleController& v) {
    if (&v == vehicle_) DisableParticles();
}
void VehicleParticles::particles(RodoVehicleController& v) {
    if (&v == vehicle_) ParticlesEmitter();
}

void VehicleParticles::DisableParticles() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    for (GameObject* o : v._particles.damageSmoke) {
        ParticleSystem* p = systemOf(o);
        if (!p) continue;
        // Damage smoke starts fully stopped, and ParticlesEmitter plays it again once the
        // vehicle's life falls below half.
        p->playOnAwake = false;
        p->Stop(true);
        p->emission.rateOverTime = 1;
        p->emission.enabled = false;
    }
    for (ExhaustSmokeClass& e : v._particles.exhaustSmoke) {
        ParticleSystem* p = systemOf(e.smoke);
        if (!p) continue;
        p->emission.rateOverTime = 1;
        p->startSpeed = 1.5f;
        p->playOnAwake = true;
        p->Play(true);
        if (!v.enableParticlesOnStart) p->emission.enabled = false;
    }

    GameObject* dust = v.wheelDustParticle;
    if (!dust || !runtime().isAlive(dust) || v._groundParticles.empty()) return;
    // This order decides the order of wheelDustList, and ParticlesEmitter matches entry j with
    // wheelColliderList[j]. Reordering the wheels here alone would put dust under the wrong wheel.
    std::vector<WheelClass*> wheels = {&v._wheels.rightFrontWheel, &v._wheels.leftFrontWheel,
                                       &v._wheels.rightRearWheel, &v._wheels.leftRearWheel};
    for (WheelClass& w : v._wheels.extraWheels) wheels.push_back(&w);
    for (DustParticleClass& kind : v._groundParticles) {
        for (WheelClass* w : wheels) {
            if (!w->wheelCollider) continue;
            GameObject* copy = runtime().Instantiate(dust, &w->wheelCollider->transform());
            if (!copy) continue;
            copy->name = dust->name;
            copy->transform().setLocalPosition({0, -w->wheelCollider->radius, 0});
            if (!copy->activeSelf()) copy->SetActive(true);
            // The list is not cleared first, so each call of DisableParticles appends a further
            // set of copies.
            kind.wheelDustList.push_back(copy);
            ParticleSystem* p = systemOf(copy);
            if (!p) continue;
            p->emission.rateOverTime = 1;
            engine::Color c = kind.particleColor;
            // Zero alpha would make the dust invisible, so such a colour is taken as opaque.
            if (c.a == 0) c.a = 1;
            p->startColor = c;
            p->playOnAwake = false;
            if (!p->isPlaying()) p->Play(true);
            p->emission.enabled = false;
        }
    }
}

void VehicleParticles::ParticlesEmitter() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    // The same objects every frame: their look-ups are kept while nothing comes or goes.
    lookups_.begin();
    const auto systemIn = [this](GameObject* o) { return lookups_.component(o); };
    if (v.enableParticlesOnStart) {
        if (v.enableDamageOnStart) {
            // The share of life left: 200 of 500 gives 0.4 and a thin rate of 1, 100 of 500 gives
            // 0.2 and a rate of 50, and 0.5 or more gives no smoke. A damageSupported of zero
            // counts as undamaged, which also avoids the division.
            const float h = v._damage.damageSupported > 0 ? v.vehicleLife / v._damage.damageSupported : 1.0f;
            for (GameObject* o : v._particles.damageSmoke) {
                ParticleSystem* p = systemIn(o);
                if (!p) continue;
                if (h < 0.5f) {
                    if (!p->isPlaying()) p->Play(true);
                    emit(p, true, h > 0.3f ? 1.0f : 50.0f);
                } else {
                    p->emission.enabled = false;
                }
            }
        }
        for (ExhaustSmokeClass& e : v._particles.exhaustSmoke) {
            ParticleSystem* p = systemIn(e.smoke);
            if (!p) continue;
            if (v.theEngineIsRunning && v.KMh < e.criticalVelocity) {
                p->emission.enabled = true;
                // With the pedal pressed at 40 km/h the smoke leaves at 6.5; with the pedal
                // released it stays at the idle 1.5.
                p->startSpeed = std::fabs(v.verticalInput) > 0.05f ? v.KMh * 0.1f + 2.5f : 1.5f;
            } else {
                p->emission.enabled = false;
            }
        }
    }

    // Dust does not depend on enableParticlesOnStart, which gates only the smoke above.
    if (!v.wheelDustParticle || v._groundParticles.empty()) return;
    engine::WheelHit hit;
    size_t slots = 0;
    for (DustParticleClass& kind : v._groundParticles) {
        const size_t n = std::min(kind.wheelDustList.size(), v.wheelColliderList.size());
        for (size_t j = 0; j < n; ++j) {
            // The slot is taken before the skip below, so a missing system or collider does not
            // shift the remembered places of the later wheels.
            const size_t slot = slots++;
            ParticleSystem* p = systemIn(kind.wheelDustList[j]);
            engine::WheelCollider* wc = v.wheelColliderList[j];
            if (!p || !wc) continue;
            const bool contact = wc->GetGroundHit(hit);
            if (contact && wc->isGrounded()) placeDust(slot, p->transform(), hit.point);
            // Contact is tested first because hit is reused between wheels and may still hold the
            // previous wheel's ground.
            p->emission.enabled =
                contact && v.KMh > kind.criticalVelocity &&
                SurfaceMatches(v, hit, kind.groundTag, kind.physicMaterial, kind.terrainTextureIndices);
        }
    }
}

// A new entry holds a null dust pointer, so the first call for a slot always moves the object.
void VehicleParticles::placeDust(size_t index, engine::Transform& dust, const engine::Vector3& point) {
    if (index >= dustPlaces_.size()) dustPlaces_.resize(index + 1);
    DustPlace& last = dustPlaces_[index];
    // A wheel standing still: the same point on an unchanged object would leave it where it is (moving
    // it takes its parent's inverse, worked out again whenever the wheel moves).
    if (last.dust == &dust && last.stamp == dust.worldStamp() &&
        std::memcmp(&last.point, &point, sizeof point) == 0)
        return;
    dust.setPosition(point);
    last = {&dust, dust.worldStamp(), point};
}

}  // namespace game
