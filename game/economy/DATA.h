// A second data-holder component kept from older scenes: created like DataGame (tagged "DATA", replaces
// an older holder, survives scene loads) but it loads nothing. `PersonagemAInstanciar` is scene data
// that no rule reads.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"

namespace game {

class DATA : public engine::Component {
    RV_COMPONENT(DATA)
  public:
    std::vector<engine::GameObject*> Datas;
    engine::GameObject* PersonagemAInstanciar = nullptr;

    void onCreate() override;
};
RV_DESCRIBE(DATA) {
    RV_BASE(engine::Component);
    RV_FIELD(Datas);
    RV_FIELD(PersonagemAInstanciar);
}

}  // namespace game
