// An OBJ map shipped with the game (the example map of the custom-map scene), built under its object when
// the object is created, with the same parts and markers a map the player loads gets. Switching the
// object off hides the whole map.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/MaterialAsset.h"

namespace game {

class ObjMapModel : public engine::Component {
    RV_COMPONENT(ObjMapModel)
  public:
    std::string file;  // relative to the content folder, e.g. "maps/sample.obj"
    engine::MaterialAsset* minimapMaterial = nullptr;

    // The built map's root (a child of this object), or null until built or when the file did not load.
    engine::GameObject* model() const { return model_; }

    void onCreate() override;

  private:
    engine::GameObject* model_ = nullptr;
};

RV_DESCRIBE(ObjMapModel) {
    RV_BASE(engine::Component);
    RV_FIELD(file);
    RV_FIELD(minimapMaterial);
}

}  // namespace game
