// The trailer yard: three parked trailers (logs, box, double) with their joints already on them (switched
// off while parked); the yard's buttons hitch the chosen one to the truck, raise its legs, close its bay
// and the workshop.
// Nothing here unhitches a trailer.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Button.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/economy/OffCanvas.h"
#include "game/economy/PayoutSupport.h"

namespace game {

class EscolhaCarreta : public engine::Component {
    RV_COMPONENT(EscolhaCarreta)
  public:
    engine::Button* Tora = nullptr;
    engine::Button* Bau = nullptr;
    engine::Button* BiTrem = nullptr;
    engine::Rigidbody* Caminhao = nullptr;
    engine::ConfigurableJoint* CarretaTora = nullptr;
    engine::ConfigurableJoint* CarretaBau = nullptr;
    engine::ConfigurableJoint* CarretaBiTrem = nullptr;
    engine::GameObject* PéBaixoTora = nullptr;
    engine::GameObject* PéBaixoBau = nullptr;
    engine::GameObject* PéBaixoBiTrem = nullptr;
    engine::GameObject* PéBaixoBiTrem1 = nullptr;
    engine::GameObject* PéAltoTora = nullptr;
    engine::GameObject* PéAltoBau = nullptr;
    engine::GameObject* PéAltoBiTrem = nullptr;
    engine::GameObject* PéAltoBiTrem1 = nullptr;
    OffCanvas* CT = nullptr;
    OffCanvas* CB = nullptr;
    OffCanvas* CG = nullptr;
    engine::GameObject* Icone3D = nullptr;
    OffCanvas* Oficina = nullptr;

    void AtivaTora();
    void AtivaBau();
    void AtivaBTrem();

    void onStart() override;
    void onDestroy() override;

  private:
    void choose(engine::ConfigurableJoint* joint, std::initializer_list<engine::GameObject*> high,
                std::initializer_list<engine::GameObject*> low, OffCanvas* bay, engine::Button* pressed);
    std::vector<payout::Wiring> wiring_;
};
RV_DESCRIBE(EscolhaCarreta) {
    RV_BASE(engine::Component);
    RV_FIELD(Tora);
    RV_FIELD(Bau);
    RV_FIELD(BiTrem);
    RV_FIELD(Caminhao);
    RV_FIELD(CarretaTora);
    RV_FIELD(CarretaBau);
    RV_FIELD(CarretaBiTrem);
    RV_FIELD(PéBaixoTora);
    RV_FIELD(PéBaixoBau);
    RV_FIELD(PéBaixoBiTrem);
    RV_FIELD(PéBaixoBiTrem1);
    RV_FIELD(PéAltoTora);
    RV_FIELD(PéAltoBau);
    RV_FIELD(PéAltoBiTrem);
    RV_FIELD(PéAltoBiTrem1);
    RV_FIELD(CT);
    RV_FIELD(CB);
    RV_FIELD(CG);
    RV_FIELD(Icone3D);
    RV_FIELD(Oficina);
    RV_OP(AtivaTora);
    RV_OP(AtivaBau);
    RV_OP(AtivaBTrem);
}

}  // namespace game
