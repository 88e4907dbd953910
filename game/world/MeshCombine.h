// Merges the meshes of an object and everything below it into one mesh on the object when the scene
// starts, so a prop made of many parts draws as one: the parts' objects are switched off and the object's
// own filter gets the merged mesh, its vertices in the object's own space (so the object's transform
// places it once, not twice). A merge past 65 535 vertices uses 32-bit indices.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MeshCombine : public engine::Component {
    RV_COMPONENT(MeshCombine)
  public:
    void onStart() override;
};
RV_DESCRIBE(MeshCombine) {
    RV_BASE(engine::Component);
}

}  // namespace game
