// A zone beside the car: while anything is inside it, the truck's cameras are off and the car's are shown;
// leaving it gives the truck its cameras back and hides the car's outside cameras (the car's interior
// camera stays as it is).
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class Controlador_Uno : public engine::Component {
    RV_COMPONENT(Controlador_Uno)
  public:
    engine::GameObject* CamerasCaminhao = nullptr;
    engine::GameObject* CamerasIntCaminhao = nullptr;
    engine::GameObject* CamerasUno = nullptr;
    engine::GameObject* CameraInternaUno = nullptr;

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
};
RV_DESCRIBE(Controlador_Uno) {
    RV_BASE(engine::Component);
    RV_FIELD(CamerasCaminhao);
    RV_FIELD(CamerasIntCaminhao);
    RV_FIELD(CamerasUno);
    RV_FIELD(CameraInternaUno);
}

}  // namespace game
