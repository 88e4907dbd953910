/*
 * Resolves the materials a mesh is drawn with, from inline descriptions first and material assets
 * after them. The list is built at creation or on first access and kept until it is set or
 * rebuilt. own_ runs parallel to list_ and tells whether a slot's material belongs to this
 * renderer alone, which decides if it must be copied before it is edited.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::ensureBuilt() const {
    if (built_) return;
    built_ = true;
    auto* self = const_cast<MeshRenderer*>(this);
    self->list_.clear();
    self->own_.clear();
    std::string contentDir = gameObject() ? runtime().options().contentDir : std::string();
    for (size_t i = 0; i < materials.size(); ++i) {
        std::string error;
        std::shared_ptr<Material> m = materials[i].build(contentDir, error);
        // A description that yields no material still fills its slot, so the inline materials
        // after it keep their index.
        if (!m) {
            error += (error.empty() ? "" : "; ") +
                     std::string("a mesh material needs a shader (using \"Standard\")");
            m = std::make_shared<Material>(Shader::standard());
        }
        // Also logs problems from a build that did return a material.
        if (!error.empty() && gameObject())
            runtime().log().error(gameObject()->path() + ": MeshRenderer.materials[" + std::to_string(i) +
                                  "]: " + error);
        self->list_.push_back(std::move(m));
        self->own_.push_back(true);
    }
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (!sharedMaterials[i]) {
            if (gameObject())
                runtime().log().warning(gameObject()->path() + ": MeshRenderer.sharedMaterials[" +
                                        std::to_string(i) + "]: no material asset (entry skipped)");
            // Skipping closes the gap: with no inline materials, assets A, none, B end up as A in
            // slot 0 and B in slot 1.
            continue;
        }
        self->list_.push_back(sharedMaterials[i]->sharedMaterial());
        self->own_.push_back(false);
    }
    // A build therefore always leaves at least one material; only setMaterials can leave the list
    // empty.
    if (self->list_.empty()) {
        self->list_.push_back(std::make_shared<Material>(Shader::standard()));
        self->own_.push_back(true);
    }
}

void MeshRenderer::onCreate() {
    ensureBuilt();
}

void MeshRenderer::RebuildMaterials() {
    built_ = false;
    ensureBuilt();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::getMaterials() const {
    ensureBuilt();
    return list_;
}

void MeshRenderer::setMaterials(std::vector<std::shared_ptr<Material>> list) {
    built_ = true;
    list_.clear();
    for (auto& m : list)
        if (m) list_.push_back(std::move(m));
    // Materials passed in may be in use elsewhere, so each slot counts as shared and is copied
    // when materialAt() first asks for it.
    own_.assign(list_.size(), false);
}

Material* MeshRenderer::sharedMaterial() const {
    const auto& l = getMaterials();
    return l.empty() ? nullptr : l.front().get();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    // Builds first, or a later lazy build would overwrite the material set here.
    ensureBuilt();
    if (!m) return;
    if (list_.empty()) {
        list_.push_back(std::move(m));
        own_.push_back(false);
    } else {
        list_[0] = std::move(m);
        own_[0] = false;
    }
}

Material* MeshRenderer::materialAt(int index) {
    ensureBuilt();
    if (index < 0 || index >= static_cast<int>(list_.size())) return nullptr;
    auto i = static_cast<size_t>(index);
    // Copy on first write: the slot is swapped for a private copy, so edits do not show on other
    // objects using the same material.
    if (!own_[i]) {
        list_[i] = std::make_shared<Material>(*list_[i]);
        own_[i] = true;
    }
    return list_[i].get();
}

Material* MeshRenderer::material() {
    return materialAt(0);
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    const Mesh* m = f ? f->sharedMesh() : nullptr;
    // Without a mesh the bounds collapse to the object's position.
    if (!m) return {transform().position(), {}};
    return m->bounds().transformed(transform().localToWorldMatrix());
}

}  // namespace engine

RV_DEFINE_TYPE(engine::MeshRenderer)
