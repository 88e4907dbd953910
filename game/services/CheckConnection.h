// A connection watcher: once per frame while enabled it shows its button group (`Botoes`) when the
// device can reach the network and hides it when it cannot, so offers that need the network are only
// offered online. While disabled the group keeps its last state. The dealership switches its watchers
// on and off with the vehicle on show.
//
// The watcher stays with the scene that holds it: the group it controls belongs to that scene, and a
// watcher carried into the next scene would only pile up beside the new scene's own watchers and reach
// for buttons that are gone.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class CheckConnection : public engine::Component {
    RV_COMPONENT(CheckConnection)
  public:
    bool Conected = false;
    bool NotConected = false;
    engine::GameObject* Botoes = nullptr;

    void onFrame() override;
};
RV_DESCRIBE(CheckConnection) {
    RV_BASE(engine::Component);
    RV_FIELD(Conected);
    RV_FIELD(NotConected);
    RV_FIELD(Botoes);
}

}  // namespace game
