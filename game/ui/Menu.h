// A plain scene button: ChangeScene(name) loads that scene at the end of the frame, at normal speed.
#pragma once

#include <string>

#include "engine/core/Runtime.h"

namespace game {

class Menu : public engine::Component {
    RV_COMPONENT(Menu)
  public:
    void ChangeScene(std::string name);
};
RV_DESCRIBE(Menu) {
    RV_BASE(engine::Component);
    RV_OP(ChangeScene);
}

}  // namespace game
