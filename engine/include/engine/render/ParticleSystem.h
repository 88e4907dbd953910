// Smoke, dust, sparks and rain: particles emitted from a cone along the object's forward axis, at a
// rate per second and in bursts, each living for its start lifetime under gravity. Simulated on the
// CPU in scaled frame time (nothing moves at time scale 0) with its own random sequence seeded from
// the runtime's, so a run with the same seed looks the same every time.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/RenderFrame.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

RV_DESCRIBE_ENUM(ParticleSystemSimulationSpace) {
    RV_VALUE(Local);
    RV_VALUE(World);
}

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
};

RV_DESCRIBE(ParticleEmission) {
    RV_FIELD(enabled);
    RV_FIELD(rateOverTime);
}

class ParticleSystem : public Component {
    RV_COMPONENT(ParticleSystem)
  public:
    ParticleSystem();

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;       // s of emission per cycle
    float startLifetime = 5.0f;  // s
    float startSpeed = 5.0f;     // m/s
    float startSize = 1.0f;      // m
    Color startColor = Color::white();
    // Colour and size a particle reaches at the end of its life (multiplying the start values).
    Color endColor = Color::white();
    float endSize = 1.0f;
    float gravityModifier = 0.0f;  // × 9.81 m/s² downwards
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    ParticleEmission emission;
    float shapeAngle = 25.0f;  // half-angle of the emission cone, degrees
    float shapeRadius = 0.1f;  // m, radius of the cone's base
    // Seconds of motion each particle is drawn long, as a streak along its velocity (0 = round puffs).
    float velocityScale = 0.0f;
    MaterialRecord material;  // empty shader = soft white disc

    struct Live {
        Vector3 position;  // world or local, as simulationSpace says
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
        float rotation = 0;
    };

    void Play(bool withChildren = true);
    // Stops emitting; particles already out live on.
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && live_.empty(); }
    int particleCount() const { return static_cast<int>(live_.size()); }
    const std::vector<Live>& particles() const { return live_; }
    float time() const { return time_; }

    // Moves the simulation on by `dt` seconds (onFrame does this with the scaled frame time).
    void Simulate(float dt);
    const Material* builtMaterial() const;
    void fill(ParticleBatch& out) const;

    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

  private:
    void spawn(int count);
    std::vector<ParticleSystem*> family(bool withChildren);
    std::vector<Live> live_;
    Random random_;
    float time_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool awoken_ = false;
    mutable bool built_ = false;
    mutable std::shared_ptr<Material> material_;
};

RV_DESCRIBE(ParticleSystem) {
    RV_BASE(Component);
    RV_FIELD(playOnAwake);
    RV_FIELD(looping);
    RV_FIELD(duration);
    RV_FIELD(startLifetime);
    RV_FIELD(startSpeed);
    RV_FIELD(startSize);
    RV_FIELD(startColor);
    RV_FIELD(endColor);
    RV_FIELD(endSize);
    RV_FIELD(gravityModifier);
    RV_FIELD(simulationSpace);
    RV_FIELD(maxParticles);
    RV_FIELD(emission);
    RV_FIELD(shapeAngle);
    RV_FIELD(shapeRadius);
    RV_FIELD(velocityScale);
    RV_FIELD(material);
    b.property(
        "isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); }, [](ParticleSystem&, bool) {});
    b.property(
        "particleCount", [](const ParticleSystem& p) { return p.particleCount(); },
        [](ParticleSystem&, int) {});
    RV_OP(Play);
    RV_OP(Stop);
    RV_OP(Pause);
    RV_OP(Clear);
    RV_OP(Emit);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::ParticleSystem)
