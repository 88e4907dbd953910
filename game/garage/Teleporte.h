// A teleport zone: whatever enters its box is sent to one of its destinations, picked at random, with an
// optional sound. A zone that removes itself after its first use (`destruirAoColidir`) serves one entry,
// stops drawing and is gone five seconds later.
//
// A vehicle is moved whole: the zone moves the body the entering collider belongs to (the vehicle's
// root), never a collider's own child object, which would tear that part off the vehicle. A body is moved
// once per physics step, however many of its colliders entered in that step.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace game {

class Teleporte : public engine::Component {
    RV_COMPONENT(Teleporte)
  public:
    std::vector<engine::Transform*> destinos;
    std::string audioTeleporte;  // a clip name; empty for none
    bool destruirAoColidir = false;
    engine::AudioSource* emissorDeSom = nullptr;
    bool rotinaIniciada = false;

    void onCreate() override;
    void onTriggerEnter(engine::Collider* other) override;

  private:
    engine::Coroutine remover();
    uint64_t lastMovedId_ = 0;
    double lastMovedAt_ = -1.0;
};
RV_DESCRIBE(Teleporte) {
    RV_BASE(engine::Component);
    RV_FIELD(destinos);
    RV_FIELD(audioTeleporte);
    RV_FIELD(destruirAoColidir);
    RV_FIELD(emissorDeSom);
    RV_FIELD(rotinaIniciada);
}

}  // namespace game
