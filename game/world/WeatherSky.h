// The sky and the ambient light follow the weather's light: each look names a light (the sun, the moon,
// the overcast light) with the ambient light, sky colours and stars that go with it, and the first look
// whose light is on decides the scene's. So a weather preset that switches the sun off for the moon also
// darkens the sky and the shadows' fill, with no list of its own to keep in step. Particles that draw
// unlit (the rain's streaks) can take the same light: their colour is their own times the look's ambient
// plus its light, so the drops that shine against a grey afternoon are dim at night.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace game {

struct SkyLook {
    engine::Light* light = nullptr;
    engine::Color ambientLight{0.35f, 0.38f, 0.42f, 1};
    engine::Color skyTopColor{0.28f, 0.48f, 0.80f, 1};
    engine::Color skyHorizonColor{0.72f, 0.80f, 0.88f, 1};
    engine::Color groundColor{0.37f, 0.35f, 0.33f, 1};
    float stars = 0;  // 0…1
};

RV_DESCRIBE(SkyLook) {
    RV_FIELD(light);
    RV_FIELD(ambientLight);
    RV_FIELD(skyTopColor);
    RV_FIELD(skyHorizonColor);
    RV_FIELD(groundColor);
    RV_FIELD(stars);
}

class WeatherSky : public engine::Component {
    RV_COMPONENT(WeatherSky)
  public:
    std::vector<SkyLook> looks;
    std::vector<engine::ParticleSystem*> litParticles;

    // The look in force (-1 when no look's light is on: the scene's settings stay as they are).
    int current() const { return current_; }
    void onFrame() override;
    void onStart() override;

  private:
    int current_ = -1;
    std::vector<engine::Color> ownColours_;  // the lit particles' start colours as the scene gave them
};

RV_DESCRIBE(WeatherSky) {
    RV_BASE(engine::Component);
    RV_FIELD(looks);
    RV_FIELD(litParticles);
    b.property(
        "current", [](const WeatherSky& s) { return s.current(); }, [](WeatherSky&, int) {});
}

}  // namespace game
