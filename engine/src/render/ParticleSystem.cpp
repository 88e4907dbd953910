/*
 * Simulates a cone-shaped particle emitter and hands its live particles to the renderer as a
 * batch. Each frame Simulate ages and moves what is in live_, drops what has expired, then emits
 * new particles while the system plays. playing_ and paused_ are never both set: stopping ends
 * emission but lets live particles run out, while pausing freezes them too. Positions are kept in
 * world or local space as simulationSpace says, and fill() converts local ones to world space.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
// A frame longer than this is simulated in pieces so fast particles do not jump.
constexpr float kMaxStep = 0.1f;
}  // namespace

ParticleSystem::ParticleSystem() {
    material.shader.clear();
}

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : family(withChildren)) {
        // Only a start from the stopped state rewinds the clock; resuming from a pause carries on
        // where it was.
        if (!p->playing_ && !p->paused_) {
            p->time_ = 0;
            p->emitCarry_ = 0;
        }
        p->playing_ = true;
        p->paused_ = false;
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* p : family(withChildren)) {
        p->playing_ = false;
        p->paused_ = false;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : family(withChildren))
        if (p->playing_) {
            p->playing_ = false;
            p->paused_ = true;
        }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : family(withChildren)) p->live_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count > 0) spawn(count);
}

void ParticleSystem::onCreate() {
    random_.InitState(runtime().random().next());
    auto fix = [&](float& v, float lo, const char* field, float fallback) {
        // Written as !(v >= lo) so that NaN, which fails every comparison, is caught as well.
        if (!(v >= lo) || !std::isfinite(v)) {
            runtime().log().error(gameObject()->path() + ": ParticleSystem." + field + ": " +
                                  std::to_string(v) + " is out of range (using " + std::to_string(fallback) +
                                  ")");
            v = fallback;
        }
    };
    // The lower limit also keeps the fmod by duration in Simulate away from zero.
    fix(duration, 0.01f, "duration", 5.0f);
    fix(startLifetime, 0.0f, "startLifetime", 5.0f);
    fix(emission.rateOverTime, 0.0f, "emission.rateOverTime", 10.0f);
    if (maxParticles < 0) {
        runtime().log().error(gameObject()->path() + ": ParticleSystem.maxParticles: " +
                              std::to_string(maxParticles) + " is below 0 (using 0)");
        maxParticles = 0;
    }
    // Built now so that material errors are logged at creation, not at the first draw.
    builtMaterial();
}

void ParticleSystem::onEnable() {
    // playOnAwake counts once; enabling the component again later does not restart it.
    if (!awoken_) {
        awoken_ = true;
        if (playOnAwake) Play(false);
    }
}

void ParticleSystem::onFrame() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::spawn(int count) {
    // With maxParticles 100 and 95 alive, a request for 10 adds 5; the rest are dropped, not
    // postponed.
    count = std::min(count, maxParticles - static_cast<int>(live_.size()));
    if (count <= 0) return;
    const bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    const Transform& t = transform();
    Quaternion rot = t.rotation();
    Vector3 origin = t.position();
    // Held to 89 degrees because the tangent grows without bound towards 90.
    float tanAngle = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        // A point on the cone's base disc and a direction that opens with the cone.
        float a = random_.Range(0.0f, 360.0f) * Mathf::Deg2Rad;
        // The square root spreads points evenly over the disc: a value of 0.25 gives radius 0.5,
        // and that inner circle holds a quarter of the area. Without it they would crowd the
        // centre.
        float r = std::sqrt(random_.value());
        Vector3 disc{std::cos(a) * r, std::sin(a) * r, 0.0f};
        Vector3 localPos = disc * shapeRadius;
        // A point at the centre flies straight along z and one on the rim leans by the full angle:
        // at 45 degrees the rim direction is one part outwards to one part forwards.
        Vector3 localDir = Vector3{disc.x * tanAngle, disc.y * tanAngle, 1.0f}.normalized();
        Live p;
        // Keeps the division by lifetime in Simulate away from zero.
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.color = startColor;
        p.rotation = random_.Range(0.0f, 360.0f);
        // World particles take the emitter's pose once, here, and do not follow it afterwards;
        // local ones get it in fill() and move along with the object.
        if (world) {
            p.position = origin + rot * localPos;
            p.velocity = rot * localDir * startSpeed;
        } else {
            p.position = localPos;
            p.velocity = localDir * startSpeed;
        }
        live_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // The negated test also turns away a NaN time step.
    if (!(dt > 0) || paused_) return;
    while (dt > 0) {
        // A dt of 0.25 runs as steps of about 0.1, 0.1 and 0.05.
        float step = std::min(dt, kMaxStep);
        dt -= step;
        // Age and move what is out.
        Vector3 gravity{0, -kGravity * gravityModifier * step, 0};
        // Gravity points down in the world, so for local particles it is turned into the emitter's
        // frame.
        if (simulationSpace == ParticleSystemSimulationSpace::Local && gameObject())
            gravity = transform().InverseTransformDirection(gravity);
        for (Live& p : live_) {
            p.age += step;
            p.velocity = p.velocity + gravity;
            p.position = p.position + p.velocity * step;
            float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            // endColor multiplies startColor rather than replacing it: a red of 0.8 with an end
            // value of 0.5 fades to 0.4.
            p.color = Color::Lerp(startColor,
                                  Color{startColor.r * endColor.r, startColor.g * endColor.g,
                                        startColor.b * endColor.b, startColor.a * endColor.a},
                                  u);
            p.size = startSize * Mathf::Lerp(1.0f, endSize, u);
        }
        std::erase_if(live_, [](const Live& p) { return p.age >= p.lifetime; });
        // Emit for this step.
        if (playing_) {
            bool emitting = looping || time_ < duration;
            if (emitting && emission.enabled && emission.rateOverTime > 0) {
                // The fraction left over is carried to the next step. At rate 10 and steps of
                // 0.016 each adds 0.16, so the seventh reaches 1.12, emits one particle and keeps
                // 0.12.
                emitCarry_ += emission.rateOverTime * step;
                int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                spawn(n);
            }
            time_ += step;
            if (looping && time_ >= duration) {
                // Keeps the overshoot, so loops do not drift: 5.03 with a duration of 5 goes on
                // from 0.03.
                time_ = std::fmod(time_, duration);
            } else if (!looping && time_ >= duration) {
                // A one-shot counts as playing until its last particle is gone.
                time_ = duration;
                if (live_.empty()) playing_ = false;
            }
        }
    }
}

// Builds once even if that fails, so an error is logged a single time and not on every draw.
const Material* ParticleSystem::builtMaterial() const {
    if (!built_) {
        built_ = true;
        std::string error;
        material_ = material.build(gameObject() ? runtime().options().contentDir : std::string(), error);
        if (!error.empty() && gameObject())
            runtime().log().error(gameObject()->path() + ": ParticleSystem.material: " + error);
    }
    return material_.get();
}

void ParticleSystem::fill(ParticleBatch& out) const {
    out.material = builtMaterial();
    out.layer = gameObject()->layer();
    out.particles.clear();
    out.particles.reserve(live_.size());
    const bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
    Matrix4x4 m = local ? transform().localToWorldMatrix() : Matrix4x4::identity();
    for (const Live& p : live_) {
        Vector3 stretch;
        // The stretch follows the velocity in world space; with velocityScale at 0 it keeps its
        // default value.
        if (velocityScale > 0) stretch = (local ? m.MultiplyVector(p.velocity) : p.velocity) * velocityScale;
        out.particles.push_back(
            {local ? m.MultiplyPoint3x4(p.position) : p.position, p.size, p.color, p.rotation, stretch});
    }
}

}  // namespace engine

RV_DEFINE_TYPE(engine::ParticleSystem)
