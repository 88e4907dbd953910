// A start-up adjustment: when created, it asks for as many frames per second as the machine gives (999).
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class ApllicationSet : public engine::Component {
    RV_COMPONENT(ApllicationSet)
  public:
    void onCreate() override;
};
RV_DESCRIBE(ApllicationSet) {
    RV_BASE(engine::Component);
}

}  // namespace game
