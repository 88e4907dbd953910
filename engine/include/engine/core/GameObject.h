// Scene objects: a name, a tag, a layer (0–31), an active flag, a transform and components.
// Objects are created and destroyed through the Runtime; destroying is deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

class Component;
class Runtime;
class TypeInfo;

class GameObject {
  public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Runtime& runtime() const { return runtime_; }
    uint64_t id() const { return id_; }

    int layer() const { return layer_; }
    void setLayer(int layer);
    // Sets the layer of this object and every descendant, active or not.
    void setLayerRecursively(int layer);
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Survives scene loads (only meaningful on root objects; a child's root is moved up).
    void DontDestroyOnLoad();
    bool survivesSceneLoad() const { return dontDestroyOnLoad_; }
    bool isDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        addComponent(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isComponentDestroyed(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isComponentDestroyed(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first in child order, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // By reflected type name; `index` 1-based among components of that type.
    Component* componentByTypeName(std::string_view typeName, int index = 1) const;
    Component* componentOfType(const TypeInfo& type, int index = 1) const;

    // Object path from the scene root ("A/B/C").
    std::string path() const;

  private:
    friend class Runtime;
    friend class Transform;
    friend class SceneBuilder;
    template <class F>
    void visit(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy_) return;
        if (!f(*this)) return;
        for (Transform* c : transform_.children()) {
            c->gameObject()->visit(includeInactive, f);
        }
    }
    static bool isComponentDestroyed(const Component* c);
    void updateActiveInHierarchy(bool parentActive);
    void onParentChanged(bool wasRoot);

    Runtime& runtime_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t id_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dontDestroyOnLoad_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool inScene_ = false;  // part of the live tree (false while a scene file or template is being built)
};

}  // namespace engine
