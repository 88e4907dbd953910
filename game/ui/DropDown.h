// The simpler settings menu's three drop-downs, wired when it starts: `Graficos` picks quality level 0 … 3
// ("Baixo", "Medio", "Alto", "Ultra"), `Som` turns the listening volume up (0) or mutes it (1), `Sombra`
// gives the sun (`DirectionalLight`) soft shadows (0) or none (1). Nothing is stored. The listening volume
// is the one every vehicle camera switch sets again, so a later camera change undoes a mute chosen here.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Dropdown.h"

namespace game {

class DropDown : public engine::Component {
    RV_COMPONENT(DropDown)
  public:
    engine::Dropdown* Graficos = nullptr;
    engine::Dropdown* Som = nullptr;
    engine::Dropdown* Sombra = nullptr;
    engine::GameObject* DirectionalLight = nullptr;

    void GraficosChanged(int value);
    void SomChanged(int value);
    void SombraChanged(int value);

    void onStart() override;
};
RV_DESCRIBE(DropDown) {
    RV_BASE(engine::Component);
    RV_FIELD(Graficos);
    RV_FIELD(Som);
    RV_FIELD(Sombra);
    RV_FIELD(DirectionalLight);
    RV_OP(GraficosChanged);
    RV_OP(SomChanged);
    RV_OP(SombraChanged);
}

}  // namespace game
