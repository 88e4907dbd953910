// Quality preset buttons that only choose the quality level (nothing is stored).
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class GraficosMenu : public engine::Component {
    RV_COMPONENT(GraficosMenu)
  public:
    void VeryLow();
    void Low();
    void Medium();
    void High();
    void Ultra();
    void VeryUltra();
};
RV_DESCRIBE(GraficosMenu) {
    RV_BASE(engine::Component);
    RV_OP(VeryLow);
    RV_OP(Low);
    RV_OP(Medium);
    RV_OP(High);
    RV_OP(Ultra);
    RV_OP(VeryUltra);
}

}  // namespace game
