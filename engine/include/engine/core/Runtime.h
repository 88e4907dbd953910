// The runtime owns the live scene and runs the frame loop in the order the whole game depends on:
//   1. input is polled (keys that went down/up this frame are latched) — systems' onFrameBegin;
//   2. 0…n physics steps from an accumulator of scaled frame time (none at time scale 0); each step runs the
//      components' physics-step hooks, then the systems' onPhysicsStep (bodies integrate, callbacks);
//   3. frame hooks;  4. timed sequences and delayed calls resume;  5. after-frame hooks;
//   6. deferred destroys, a requested scene load, the preference store commit; then systems' onFrameEnd
//      (rendering, audio, interface drawing in the window).
// There is one current runtime per process (tests create and drop them one after another).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PointerSet.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class PrefStore;

// Engine modules that take part in the frame (input, physics, audio, rendering).
class System {
  public:
    virtual ~System() = default;
    virtual void onFrameBegin() {}
    virtual void onPhysicsStep(float /*dt*/) {}
    virtual void onFrameEnd() {}
    virtual void onSceneUnloaded() {}
};

struct TimeState {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // simulated unscaled seconds since start
    double fixedTime = 0;
    float deltaTime = 0;  // scaled, this frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxStepsPerFrame = 50;  // also bounded by maximumDeltaTime
    int64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;
};

// Static-style access to the current runtime's clock, as game code expects it.
struct Time {
    static float deltaTime();  // the physics step length inside physics-step hooks
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float v);
    static float timeScale();
    static void setTimeScale(float v);
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static int frameCount();
};

class Runtime {
  public:
    struct Options {
        std::string contentDir;  // holds scenes/ and templates/
        uint64_t seed = 0;
        float fixedDeltaTime = 0.02f;
        // Background work (a map read on a worker thread) is waited for on the first frame after it
        // starts instead of being picked up whenever the thread is done: the headless runner sets it, so
        // a scenario repeats frame for frame whatever the machine's speed.
        bool waitForBackgroundWork = false;
    };
    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* currentOrNull();

    // ---- services
    TimeState& time() { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    TypeRegistry& types() { return types_; }
    const Options& options() const { return options_; }
    // The preference store; an in-memory one until setPrefs() installs a file store.
    PrefStore& prefs();
    void setPrefs(std::unique_ptr<PrefStore> store);

    template <class S>
    S* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }
    template <class S>
    S& addSystem(std::unique_ptr<S> s) {
        S& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }

    // ---- objects
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Copies a template file (content/templates/NAME.json) or a live object tree.
    GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    // ---- finding (results in creation order; inactive objects only when asked)
    // A name, or a path "A/B/C" from a root ("Name#2" is the second sibling of that name).
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* findByPath(std::string_view path, bool includeInactive = true) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : live_.of<T>())
            if (!c->destroyed_ && (includeInactive || c->isActiveAndEnabled())) return as<T>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : live_.of<T>())
            if (!c->destroyed_ && (includeInactive || c->isActiveAndEnabled())) out.push_back(as<T>(c));
        return out;
    }
    // Also components whose objects were never activated (never created), in the order they joined the
    // scene (file order for a scene load).
    template <class T>
    std::vector<T*> findAllComponents() const {
        std::vector<T*> out;
        for (Component* c : inScene_.of<T>())
            if (!c->destroyed_) out.push_back(as<T>(c));
        return out;
    }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    bool isAlive(const GameObject* o) const;

    // ---- scenes
    // Loads at the end of this frame. Returns false (and logs) when no such scene file exists.
    bool LoadScene(const std::string& name);
    // Loads now (start-up, tests). Errors are logged and returned.
    std::vector<std::string> loadSceneNow(const std::string& name);
    // Builds a scene from JSON text (tests); `file` names it in error messages.
    std::vector<std::string> loadSceneFromJson(const Json& scene, const std::string& name,
                                               const std::string& file);
    const std::string& activeSceneName() const { return sceneName_; }
    std::string scenePath(const std::string& name) const;
    std::string templatePath(const std::string& name) const;
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Scene data overrides ("Path:Component.field" = value) applied on every load before anything is created.
    void addSceneOverride(std::string address, Json value);
    const std::vector<std::pair<std::string, Json>>& sceneOverrides() const { return overrides_; }
    // Called with every scene file's data after it is read and before anything is built, so the game can
    // adjust what a scene holds from the player's choices (which vehicle they drive). Scenes built from
    // JSON handed in directly (tests) are not filtered.
    using SceneFilter = std::function<void(const std::string& name, Json& scene)>;
    void setSceneFilter(SceneFilter filter) { sceneFilter_ = std::move(filter); }
    // While holding, an override whose object the loaded file does not build (one made at start, such as
    // a vehicle's sound source) is kept back instead of being an error. applyHeldSceneOverrides writes
    // those whose objects exist now; with `last`, the rest are errors and holding ends. The errors are
    // returned, not logged.
    void holdMissingSceneOverrides(bool hold) { holdMissingOverrides_ = hold; }
    std::vector<std::string> applyHeldSceneOverrides(bool last);

    // ---- frame loop
    void frame(float deltaTime);
    // Runs the pending start hooks now (used before the first frame).
    void flushStarts();
    // Runs the immediate-mode interface hooks (the window calls this while drawing).
    void drawGui();
    int coroutineCount() const;

    // The live object with this id, or null.
    GameObject* objectById(uint64_t id) const;

  private:
    // ---- the objects' and components' own calls into the runtime
    friend class GameObject;
    friend class Component;
    void onActivationChanged(GameObject* object);
    void componentAdded(GameObject* object, Component* c);
    void componentEnabledChanged(Component* c);
    void startCoroutine(Component* owner, Coroutine c, std::string name);
    void stopCoroutines(Component* owner, const std::string* name);
    void stopCoroutinesOfObject(GameObject* object);
    int coroutinesOf(const Component* owner) const;
    void addInvoke(Component* owner, std::function<void()> fn, float delay, float repeat, std::string name);
    void cancelInvokes(Component* owner, const std::string* name);
    bool isInvoking(const Component* owner, const std::string& name) const;
    uint64_t nextObjectId() { return ++lastObjectId_; }
    // An object outside the live scene (scene files and templates are built from these, then attached).
    GameObject* createDetached(std::string name);
    void registerRoot(GameObject* o);
    void unregisterRoot(GameObject* o);

    // Per-frame hooks, as bits of Component::hooks_.
    enum Hook : uint8_t { PhysicsStepHook = 1, FrameHook = 2, AfterFrameHook = 4, GuiHook = 8 };
    static constexpr size_t kHookCount = 4;
    static constexpr size_t hookSlot(Hook bit) { return bit == 1 ? 0 : bit == 2 ? 1 : bit == 4 ? 2 : 3; }
    static uint8_t overriddenHooks(Component* c);
    struct CoroutineEntry {
        Component* owner;
        Coroutine::Handle handle;
        std::string name;
        double resumeAt;  // scaled time
        int64_t notBeforeFrame;
        bool dead = false;
        bool running = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::function<void()> fn;
        std::string name;
        double at;
        float repeat;  // <= 0: once
        int64_t notBeforeFrame;
        bool dead = false;
    };
    template <class T>
    static T* as(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    void propagateActive(GameObject* o, bool parentActive);
    void createComponent(Component* c);
    void enableIfNeeded(Component* c);
    void resumeCoroutine(size_t index);
    void reapCoroutines();
    void runTimedWork();
    void processDestroys();
    void destroyNow(GameObject* o);
    void destroyComponentNow(Component* c);
    void unloadScene();
    void attachBuiltTree(const std::vector<GameObject*>& roots);
    // A template's object tree under `parent`, not yet attached to the scene.
    GameObject* buildFromTemplate(const std::string& templateName, Transform* parent);
    void compact();
    const Json* templateJson(const std::string& name, LoadContext& ctx);
    Json saveObject(const GameObject* o, const SaveContext& ctx) const;
    static bool safeAssetName(const std::string& name);

    Options options_;
    TimeState time_;
    Log log_;
    Random random_;
    TypeRegistry types_;
    std::unique_ptr<PrefStore> prefs_;
    size_t prefsMessagesLogged_ = 0;
    void logPrefsMessages(Log::Level level);
    std::vector<std::unique_ptr<System>> systems_;

    std::vector<GameObject*> roots_;
    std::unordered_map<uint64_t, std::unique_ptr<GameObject>> objects_;  // every live object, by id
    PointerSet livePtrs_;  // every live object, by address (isAlive is asked many times a frame)
    std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed; freed on scene loads
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    mutable ComponentIndex live_;  // created components in creation order
    // Per hook bit: the created components whose type overrides that hook, in creation order, so a frame's
    // passes walk only the components that do something in them.
    std::array<std::vector<Component*>, kHookCount> withHook_;
    mutable ComponentIndex inScene_;  // components of objects in the live tree, created or not
    std::vector<Component*> startQueue_;
    std::vector<CoroutineEntry> coroutines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<std::pair<GameObject*, double>> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::pair<std::string, Json>> overrides_;
    std::vector<std::pair<std::string, Json>> heldOverrides_;
    SceneFilter sceneFilter_;
    bool holdMissingOverrides_ = false;
    std::map<std::string, Json> templateCache_;
    std::string sceneName_;
    std::string pendingScene_;
    double physicsAccumulator_ = 0;
    uint64_t lastObjectId_ = 0;
    bool quitRequested_ = false;
    bool liveDirty_ = false;
    friend class SceneBuilder;
};

}  // namespace engine
