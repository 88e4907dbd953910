// A charging zone: when a vehicle's collider tagged "Pedagio" enters, it takes `DinheiroDescontar`
// from the balance, shows the charge notice for `TempoCanvas` seconds and sounds the siren; the panel
// `CanvasExemplo` stands while the vehicle is inside. One charge per vehicle per pass, however many
// "Pedagio" colliders it carries. Overlapping notices share one panel: the first to end hides it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/road/VehiclePasses.h"

namespace game {

class Pedagio_Multa : public engine::Component {
    RV_COMPONENT(Pedagio_Multa)
  public:
    bool ToDentro = false;
    engine::GameObject* Canvas1 = nullptr;
    engine::GameObject* CanvasExemplo = nullptr;
    engine::AudioSource* Sirene = nullptr;
    float TempoCanvas = 3.0f;
    float DinheiroDescontar = 0.0f;

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
    void onFrame() override;

  private:
    engine::Coroutine charge();
    VehiclePasses passes_;
};
RV_DESCRIBE(Pedagio_Multa) {
    RV_BASE(engine::Component);
    RV_FIELD(ToDentro);
    RV_FIELD(Canvas1);
    RV_FIELD(CanvasExemplo);
    RV_FIELD(Sirene);
    RV_FIELD(TempoCanvas);
    RV_FIELD(DinheiroDescontar);
}

}  // namespace game
