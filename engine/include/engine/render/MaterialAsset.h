// One material shared by several renderers (MeshRenderer.sharedMaterials points at the object that
// holds it), so a script that changes its colour changes every renderer that uses it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/MaterialRecord.h"

namespace engine {

class MaterialAsset : public Component {
    RV_COMPONENT(MaterialAsset)
  public:
    MaterialRecord material;

    // Built on first use from `material` (a Standard white material when the record is empty).
    const std::shared_ptr<Material>& sharedMaterial();
    void setSharedMaterial(std::shared_ptr<Material> m) { built_ = std::move(m); }
    // Builds again from the record (after changing it by address).
    void Rebuild();

    void onCreate() override;

  private:
    std::shared_ptr<Material> built_;
};

RV_DESCRIBE(MaterialAsset) {
    RV_BASE(Component);
    RV_FIELD(material);
    RV_OP(Rebuild);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::MaterialAsset)
