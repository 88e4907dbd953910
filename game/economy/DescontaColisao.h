// The collision counter: a trigger volume around the player's truck that adds one to the stored count
// of collisions with traffic ("Colisoes") each time a traffic car enters it, unless `Wait` is on. No
// money is taken. Traffic cars are recognised by the tag "Traffic" or, as the traffic package tags
// them, "TrafficCar".
//
// `Caminhão`, `TempoTexto`, `Notificação` and `BuzinaCar` are scene data kept for the scene files; no
// rule reads them.
#pragma once

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace game {

class DescontaColisão : public engine::Component {
    RV_COMPONENT(DescontaColisão)
  public:
    bool Wait = false;  // while on, collisions are not counted
    engine::GameObject* Caminhão = nullptr;
    float TempoTexto = 0.0f;
    engine::AudioSource* Notificação = nullptr;
    engine::AudioSource* BuzinaCar = nullptr;
    int Colisoes = 0;  // the running count, as stored

    static bool isTrafficTag(std::string_view tag);

    void onStart() override;
    void onTriggerEnter(engine::Collider* other) override;
};
RV_DESCRIBE(DescontaColisão) {
    RV_BASE(engine::Component);
    RV_FIELD(Wait);
    RV_FIELD(Caminhão);
    RV_FIELD(TempoTexto);
    RV_FIELD(Notificação);
    RV_FIELD(BuzinaCar);
    RV_FIELD(Colisoes);
}

}  // namespace game
