// The base of every component. The runtime calls the hooks in the frame order of the engine contract:
//   create (once, when the object first becomes active — also for a disabled component), enable, start (once,
//   before the first physics-step or frame hook), physics step, frame, after-frame, disable, destroy, and the
//   trigger/collision hooks (delivered to disabled components too).
// A component declares its reflected fields with RV_DESCRIBE and RV_BASE(engine::Component), and names its
// type with RV_COMPONENT so scene files and --watch can address it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {

class Collider;
struct Collision;
class Runtime;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    Runtime& runtime() const { return gameObject_->runtime(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }
    bool isDestroyed() const { return destroyed_; }
    bool isCreated() const { return created_; }

    // The one way a component reports its own misconfiguration (a missing neighbour, an unset field):
    // "object path: problem" goes to the log and the component switches itself off; the scene goes on.
    void switchOffForSetUp(const std::string& problem);

    virtual const TypeInfo& type() const = 0;
    const std::string& typeName() const;

    // Hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider*) {}
    virtual void onTriggerStay(Collider*) {}
    virtual void onTriggerExit(Collider*) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onGui() {}

    // Timed sequences (stopped when the object is switched off or destroyed, or the scene unloads).
    void StartCoroutine(Coroutine c, std::string name = {});
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();
    int runningCoroutines() const;

    // Delayed and repeating calls: they keep running while the object is switched off and end when the
    // component is destroyed, cancels them, or the scene unloads.
    void Invoke(std::function<void()> fn, float delay, std::string name = {});
    void InvokeRepeating(std::function<void()> fn, float delay, float repeatRate, std::string name = {});
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Convenience for game code.
    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return gameObject_->GetComponentInParent<T>();
    }
    const std::string& tag() const { return gameObject_->tag; }
    bool CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

  private:
    friend class Runtime;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    uint8_t hooks_ = 0xFF;        // the per-frame hooks this component's type overrides (Runtime::Hook)
};

RV_DESCRIBE(Component) {
    b.property(
        "enabled", [](const Component& c) { return c.enabled(); },
        [](Component& c, bool v) { c.setEnabled(v); });
}

}  // namespace engine

// Inside a component class: names its reflected type.
#define RV_COMPONENT(T)                               \
  public:                                             \
    const ::engine::TypeInfo& type() const override { \
        return ::engine::typeOf<T>();                 \
    }

RV_EXTERN_TYPE(engine::Component)
