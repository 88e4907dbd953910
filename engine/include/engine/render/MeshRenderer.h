// Draws its object's MeshFilter mesh: submesh i with material i. The materials are the records in
// `materials` (each renderer its own copy) followed by the shared materials of the MaterialAsset
// objects in `sharedMaterials`, so several renderers can show one material whose colour a script
// changes. Submeshes without a material are not drawn; a renderer with no material at all draws in
// plain white "Standard".
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MaterialRecord.h"

namespace engine {

class MeshRenderer : public Component {
    RV_COMPONENT(MeshRenderer)
  public:
    std::vector<MaterialRecord> materials;
    std::vector<MaterialAsset*> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    // The materials in force (built on first use).
    const std::vector<std::shared_ptr<Material>>& getMaterials() const;
    void setMaterials(std::vector<std::shared_ptr<Material>> list);
    int materialCount() const { return static_cast<int>(getMaterials().size()); }
    // The first material as it is (possibly shared), or null.
    Material* sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    // The first material, made this renderer's own if it was shared.
    Material* material();
    // Material i made this renderer's own if it was shared (null when out of range).
    Material* materialAt(int index);

    // The mesh's bounds in world space (empty at the object's position without a mesh).
    Bounds bounds() const;

    // Builds the materials again from the records (after changing them by address).
    void RebuildMaterials();
    void onCreate() override;

  private:
    void ensureBuilt() const;
    mutable bool built_ = false;
    mutable std::vector<std::shared_ptr<Material>> list_;
    std::vector<bool> own_;  // per entry: this renderer's copy
};

RV_DESCRIBE(MeshRenderer) {
    RV_BASE(Component);
    RV_FIELD(materials);
    RV_FIELD(sharedMaterials);
    RV_FIELD(castShadows);
    RV_FIELD(receiveShadows);
    RV_OP(RebuildMaterials);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::MeshRenderer)
