/*
 * Keeps a scene object's layer, its own active flag and the components it owns, and names its
 * place in the transform tree. Activation, component and parent changes are stored on the object
 * first and then reported to the runtime, so the runtime sees the new state. The runtime is held
 * by reference and must outlive the object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/LiveVersion.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string n)
    : name(std::move(n)), runtime_(runtime), transform_(this), id_(runtime.nextObjectId()) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

void GameObject::setLayerRecursively(int layer) {
    setLayer(layer);
    for (Transform* c : transform_.children()) c->gameObject()->setLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    runtime_.onActivationChanged(this);
}

void GameObject::DontDestroyOnLoad() {
    GameObject* root = transform_.root()->gameObject();
    root->dontDestroyOnLoad_ = true;
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
    // The plain pointer has to be taken before the move below empties c.
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    bumpLiveVersion();
    runtime_.componentAdded(this, raw);
    return raw;
}

bool GameObject::isComponentDestroyed(const Component* c) {
    return c->isDestroyed();
}

// index counts from 1 and skips destroyed components: with 2, the first match lowers it to 1 and
// the second to 0. Zero or less finds nothing.
Component* GameObject::componentOfType(const TypeInfo& type, int index) const {
    if (!type.isInstance) return nullptr;
    for (auto& c : components_)
        if (!c->isDestroyed() && type.isInstance(c.get()) && --index == 0) return c.get();
    return nullptr;
}

Component* GameObject::componentByTypeName(std::string_view typeName, int index) const {
    const TypeInfo* t = runtime_.types().component(typeName);
    return t ? componentOfType(*t, index) : nullptr;
}

std::string GameObject::path() const {
    std::string out;
    for (const Transform* t = &transform_; t; t = t->parent()) {
        std::string part = t->gameObject()->name;
        const std::vector<Transform*>* siblings = nullptr;
        std::vector<Transform*> roots;
        if (t->parent()) {
            siblings = &t->parent()->children();
        } else {
            for (GameObject* r : runtime_.rootObjects()) roots.push_back(&r->transform());
            siblings = &roots;
        }
        // Of three siblings named Wheel, the third becomes "Wheel#3" and the first stays plain.
        int index = 1;
        for (Transform* s : *siblings) {
            if (s == t) break;
            if (s->gameObject()->name == part) ++index;
        }
        if (index > 1) part += "#" + std::to_string(index);
        out = out.empty() ? part : part + "/" + out;
    }
    return out;
}

void GameObject::updateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
}

// wasRoot is the state before the move. A move between two parents leaves the root list alone, but
// the activation is still reported.
void GameObject::onParentChanged(bool wasRoot) {
    if (!inScene_ || destroyed_) return;
    bool isRoot = transform_.parent() == nullptr;
    if (wasRoot && !isRoot) runtime_.unregisterRoot(this);
    if (!wasRoot && isRoot) runtime_.registerRoot(this);
    runtime_.onActivationChanged(this);
}

}  // namespace engine
