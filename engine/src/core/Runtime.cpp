/*
 * Keeps the game's world running: the clock, the objects and components with their hooks, timed
 * work, lookup by name or tag, and scene changes. Control runs through frame, which advances time,
 * takes the fixed steps, runs starts, frame hooks and timed work, and only then carries out queued
 * destroys and a pending scene change. Hooks may create, disable or destroy things in the middle
 * of a pass, so removal has stages: flag, move to a graveyard, compact the lists, free at scene
 * unload. One Runtime exists at a time, and the static Time functions reach it through a global
 * pointer.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Internal.h"
#include "engine/core/Address.h"
#include "engine/core/LiveVersion.h"
#include "engine/store/PrefStore.h"

namespace engine {

namespace {
// Objects may be built on a loading thread while the game runs.
std::atomic<uint64_t> liveVersion_{1};
}  // namespace

// Relaxed order makes the count itself atomic but publishes nothing else: a thread that sees a new
// value cannot assume it also sees the objects behind it.
uint64_t liveVersion() {
    return liveVersion_.load(std::memory_order_relaxed);
}

void bumpLiveVersion() {
    liveVersion_.fetch_add(1, std::memory_order_relaxed);
}

namespace {
// Not owned. The constructor sets it and the destructor clears it.
Runtime* g_current = nullptr;
}

Runtime& Runtime::current() {
    assert(g_current && "no runtime");
    return *g_current;
}
Runtime* Runtime::currentOrNull() {
    return g_current;
}

// ---- the clock as game code reads it
float Time::deltaTime() {
    auto& t = Runtime::current().time();
    // Movement code can use the same call in both hooks. With a step of 0.02 and a frame of 0.05
    // at scale 1, onPhysicsStep reads 0.02 and onFrame reads 0.05.
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Runtime::current().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Runtime::current().time().fixedDeltaTime;
}
void Time::setFixedDeltaTime(float v) {
    // Zero, negative and NaN values are ignored, because the step loop in frame subtracts this
    // amount and needs it to make progress. That loop copies the value first, so a change made in
    // a hook alters the stepping from the next frame.
    if (v > 0) Runtime::current().time().fixedDeltaTime = v;
}
float Time::timeScale() {
    return Runtime::current().time().timeScale;
}
void Time::setTimeScale(float v) {
    // Held to 0..100, so -3 becomes 0 and 250 becomes 100. At 0 game time stands still while the
    // unscaled clock runs on.
    Runtime::current().time().timeScale = v < 0 ? 0 : (v > 100 ? 100 : v);
}
float Time::time() {
    auto& t = Runtime::current().time();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() {
    return static_cast<float>(Runtime::current().time().unscaledTime);
}
float Time::realtimeSinceStartup() {
    // The sum of the frame deltas, so it does not move between two reads in the same frame.
    return static_cast<float>(Runtime::current().time().unscaledTime);
}
int Time::frameCount() {
    return static_cast<int>(Runtime::current().time().frameCount);
}

namespace {
// The clock as a static record for --watch/--set ("static:Time.timeScale").
struct TimeStatics {};
RV_DESCRIBE(TimeStatics) {
    // Writes go through the Time setter, so a value from --set gets the same limits as one from
    // game code.
    b.property(
        "timeScale", [](const TimeStatics&) { return Time::timeScale(); },
        [](TimeStatics&, float v) { Time::setTimeScale(v); });
    b.property(
        "fixedDeltaTime", [](const TimeStatics&) { return Time::fixedDeltaTime(); },
        [](TimeStatics&, float v) { Time::setFixedDeltaTime(v); });
    // The empty setter makes this read-only: a write is accepted and dropped. The two properties
    // below and Scene.name do the same.
    b.property(
        "time", [](const TimeStatics&) { return Time::time(); }, [](TimeStatics&, float) {});
    b.property(
        "deltaTime", [](const TimeStatics&) { return Time::deltaTime(); }, [](TimeStatics&, float) {});
    b.property(
        "frameCount", [](const TimeStatics&) { return Time::frameCount(); }, [](TimeStatics&, int) {});
}
TimeStatics g_timeStatics;

// The scene in force as a static record ("static:Scene.name"), so a run that moves between scenes can
// tell where it is.
struct SceneStatics {};
RV_DESCRIBE(SceneStatics) {
    b.property(
        "name", [](const SceneStatics&) { return Runtime::current().activeSceneName(); },
        [](SceneStatics&, const std::string&) {});
}
SceneStatics g_sceneStatics;
}  // namespace

// ---------------------------------------------------------------------------------------------------------

Runtime::Runtime(Options options) : options_(std::move(options)), random_(options_.seed) {
    assert(!g_current && "only one runtime at a time");
    g_current = this;
    // An option of zero or less falls back to 0.02 s, which is 50 steps per second.
    time_.fixedDeltaTime = options_.fixedDeltaTime > 0 ? options_.fixedDeltaTime : 0.02f;
    types_.registerStatic("Time", &g_timeStatics);
    types_.registerStatic("Scene", &g_sceneStatics);
}

Runtime::~Runtime() {
    // Shut down as a scene unload that takes the survivors too.
    std::vector<GameObject*> roots;
    // With the member list emptied first, unregisterRoot inside destroyNow cannot disturb the loop
    // over the roots.
    roots.swap(roots_);
    for (GameObject* r : roots) destroyNow(r);
    // destroyNow only marks coroutines dead. Their frames are not freed on their own, so each
    // remaining handle is destroyed here.
    for (auto& e : coroutines_)
        if (e.handle) e.handle.destroy();
    coroutines_.clear();
    invokes_.clear();
    systems_.clear();
    // Comes after the destroy hooks so that preferences they write are still saved.
    if (prefs_) prefs_->commit();
    // Cleared late because the hooks above may call Runtime::current(). Member destructors, the
    // graveyards' included, run after this and can no longer use it.
    g_current = nullptr;
}

PrefStore& Runtime::prefs() {
    if (!prefs_) prefs_ = PrefStore::openInMemory();
    return *prefs_;
}

void Runtime::setPrefs(std::unique_ptr<PrefStore> store) {
    prefs_ = std::move(store);
    // The counter is an index into the store's message list, so it restarts with a new store. What
    // that store already has to say is logged at once.
    prefsMessagesLogged_ = 0;
    logPrefsMessages(Log::Level::Warning);
}

// The store reports a failure that repeats every frame once; only what it has not said before is logged.
void Runtime::logPrefsMessages(Log::Level level) {
    if (!prefs_) return;
    const auto& messages = prefs_->messages();
    for (; prefsMessagesLogged_ < messages.size(); ++prefsMessagesLogged_)
        log_.write(level, messages[prefsMessagesLogged_]);
}

// ---- objects

GameObject* Runtime::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = owned.get();
    objects_.emplace(o->id(), std::move(owned));
    livePtrs_.insert(o);
    bumpLiveVersion();
    o->inScene_ = true;
    registerRoot(o);
    // Without a parent the activation is worked out here; with one it is left to SetParent.
    if (parent)
        o->transform_.SetParent(parent, false);
    else
        onActivationChanged(o);
    return o;
}

// Skips the inScene_ flag and the root list, so activation changes and added components run no
// hooks and the searches over roots do not reach the object. It can still be found through
// objectById and isAlive.
GameObject* Runtime::createDetached(std::string name) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = owned.get();
    objects_.emplace(o->id(), std::move(owned));
    livePtrs_.insert(o);
    bumpLiveVersion();
    return o;
}

void Runtime::registerRoot(GameObject* o) {
    if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}

void Runtime::unregisterRoot(GameObject* o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
}

GameObject* Runtime::objectById(uint64_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() || it->second->destroyed_ ? nullptr : it->second.get();
}

bool Runtime::isAlive(const GameObject* o) const {
    // The pointer is looked up in the live set before it is read, so a caller may pass one whose
    // object has already been freed.
    return o && livePtrs_.contains(o) && !o->destroyed_;
}

void Runtime::Destroy(GameObject* object, float delay) {
    // A repeated call is ignored, so the first delay stands: Destroy(o, 5) followed by Destroy(o,
    // 0) still takes effect after 5 s of game time.
    if (!object || !livePtrs_.contains(object) || object->destroyed_ || object->destroyQueued_) return;
    object->destroyQueued_ = true;
    destroyQueue_.push_back({object, time_.time + std::max(0.0f, delay)});
}

void Runtime::Destroy(Component* component) {
    // Reads the component without a lookup first, so the pointer must still be allocated.
    // Destroyed components stay so until the next scene unload.
    if (!component || component->destroyed_ || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    componentDestroyQueue_.push_back(component);
}

// ---- activation

void Runtime::onActivationChanged(GameObject* o) {
    if (!o->inScene_ || o->destroyed_) return;
    Transform* p = o->transform_.parent();
    // A root counts as having an active parent, so its own switch alone decides.
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    propagateActive(o, parentActive);
}

void Runtime::propagateActive(GameObject* o, bool parentActive) {
    bool now = parentActive && o->activeSelf_;
    // Descendants depend on this object only through activeInHierarchy_, so when that is unchanged
    // the whole subtree can be skipped. A child switched off by itself stays off when its parent
    // comes on.
    if (now == o->activeInHierarchy_) return;
    o->activeInHierarchy_ = now;
    if (now) {
        // Indexed, with the size read each time, because a hook may add components and reallocate
        // the vector.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!o->activeInHierarchy_) break;  // a hook switched the object off again
            if (c->destroyed_) continue;
            // A component added while its object was inactive has had no onCreate yet; it gets it
            // on first activation.
            if (!c->created_) createComponent(c);
            enableIfNeeded(c);
        }
    } else {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enabledCalled_) {
                // Cleared before the hook so that a nested change cannot send onDisable twice.
                // Only components that received onEnable get here.
                c->enabledCalled_ = false;
                c->onDisable();
            }
        }
        // Switching an object off ends its coroutines for good. Its delayed calls are left alone
        // and keep firing.
        stopCoroutinesOfObject(o);
    }
    // A copy, since hooks below may reparent or destroy children. The active flag is read again
    // for each child because a hook may have changed it.
    std::vector<Transform*> children = o->transform_.children();
    for (Transform* c : children) propagateActive(c->gameObject(), o->activeInHierarchy_);
}

#if defined(__GNUC__) && !defined(__clang__)
namespace {
// A component that overrides no hook: where its virtual calls land is where "not overridden" lands.
class PlainComponent final : public Component {
  public:
    const TypeInfo& type() const override { return typeOf<Component>(); }
};
}  // namespace
#endif

uint8_t Runtime::overriddenHooks(Component* c) {
#if defined(__GNUC__) && !defined(__clang__)
    // Most components override one or two of the per-frame hooks; the frame loop skips the empty ones
    // instead of calling each of them on every component, every frame. GCC can tell which function a
    // virtual call would reach; elsewhere every hook is called.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
    using Fn = void (*)(Component*);
    static PlainComponent plain;
    uint8_t hooks = 0;
    auto check = [&](void (Component::*hook)(), Hook bit) {
        // The cast yields the address the virtual call would reach. A class that overrides only
        // onFrame differs from plain in that one address and gets FrameHook alone; an override
        // inherited from a base class between them counts too.
        if (reinterpret_cast<Fn>(c->*hook) != reinterpret_cast<Fn>(static_cast<Component&>(plain).*hook))
            hooks |= bit;
    };
#pragma GCC diagnostic pop
    check(&Component::onPhysicsStep, PhysicsStepHook);
    check(&Component::onFrame, FrameHook);
    check(&Component::onAfterFrame, AfterFrameHook);
    check(&Component::onGui, GuiHook);
    return hooks;
#else
    (void)c;
    // With every bit set the component joins all four hook lists, and hooks it does not override
    // run as empty calls.
    return 0xFF;
#endif
}

void Runtime::createComponent(Component* c) {
    c->hooks_ = overriddenHooks(c);
    // Set before onCreate so that an activation change made inside the hook does not create the
    // component a second time.
    c->created_ = true;
    live_.add(c);
    for (Hook bit : {PhysicsStepHook, FrameHook, AfterFrameHook, GuiHook})
        if (c->hooks_ & bit) withHook_[hookSlot(bit)].push_back(c);
    // Runs last, when the component is already in the lists, so anything the hook looks up or
    // switches finds it registered.
    c->onCreate();
}

void Runtime::enableIfNeeded(Component* c) {
    // These tests let callers ask freely: onEnable runs only on a real change from off to on, and
    // enabledCalled_ remembers that an onDisable is owed.
    if (c->destroyed_ || !c->enabled_ || c->enabledCalled_ || !c->gameObject_->activeInHierarchy_) return;
    c->enabledCalled_ = true;
    c->onEnable();
    // onStart runs once in a component's life. Switching off and on again before the queue is
    // flushed does not add a second entry.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void Runtime::componentAdded(GameObject* o, Component* c) {
    // On an object outside the scene nothing happens. In the scene but inactive, the component is
    // only recorded, and propagateActive creates it later.
    if (!o->inScene_) return;
    inScene_.add(c);
    if (!o->activeInHierarchy_) return;
    createComponent(c);
    enableIfNeeded(c);
}

void Runtime::componentEnabledChanged(Component* c) {
    // A component not yet created is skipped, because its enabled flag is read when activation
    // creates it.
    if (!c->created_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
    if (c->enabled_) {
        enableIfNeeded(c);
    } else if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
}

void Runtime::flushStarts() {
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        // onStart may queue more components. They land in the emptied member list, and the outer
        // loop starts them in this same flush.
        batch.swap(startQueue_);
        for (Component* c : batch) {
            // Cleared before the tests, so a component that is switched off right now is queued
            // again at its next enable instead of losing its onStart.
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->onStart();
        }
    }
}

// ---- destroying

void Runtime::destroyNow(GameObject* o) {
    if (o->destroyed_) return;
    bumpLiveVersion();
    // Switch the tree off first so every enabled component sees its disable, then destroy bottom-up.
    if (o->inScene_ && o->activeInHierarchy_) {
        bool wasActive = o->activeSelf_;
        // While this is false, a hook that merely causes activation to be worked out again cannot
        // bring the object back on. The real value is restored afterwards.
        o->activeSelf_ = false;
        propagateActive(o, false);
        o->activeSelf_ = wasActive;
    }
    // Copied because each child detaches itself from this list as it goes.
    std::vector<Transform*> children = o->transform_.children();
    for (Transform* c : children) destroyNow(c->gameObject());
    for (auto& c : o->components_) {
        if (c->destroyed_) continue;
        // Flagged before onDestroy so that a Destroy call on the same component from within the
        // hook does nothing.
        c->destroyed_ = true;
        if (c->created_) c->onDestroy();
        cancelInvokes(c.get(), nullptr);
        stopCoroutines(c.get(), nullptr);
    }
    o->destroyed_ = true;
    liveDirty_ = true;
    // Must be read before the detach below, after which every object looks like a root.
    bool wasRoot = o->transform_.parent() == nullptr;
    o->transform_.detachFromParent();
    if (wasRoot) unregisterRoot(o);
    livePtrs_.erase(o);
    auto it = objects_.find(o->id());
    if (it != objects_.end()) {
        // Moved, not freed: hook lists, the start queue and coroutine entries still hold raw
        // pointers and read destroyed_ through them. unloadScene frees it.
        graveyard_.push_back(std::move(it->second));
        objects_.erase(it);
    }
}

void Runtime::destroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    bumpLiveVersion();
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
    c->destroyed_ = true;
    if (c->created_) c->onDestroy();
    cancelInvokes(c, nullptr);
    stopCoroutines(c, nullptr);
    liveDirty_ = true;
    auto& comps = c->gameObject_->components_;
    // The object drops the component now, but its memory goes to the graveyard for the same reason
    // as in destroyNow.
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            componentGraveyard_.push_back(std::move(*it));
            comps.erase(it);
            break;
        }
}

void Runtime::processDestroys() {
    // Destroy hooks may queue more destroys; take them in the same pass.
    for (int guard = 0; guard < 16 && (!componentDestroyQueue_.empty() || !destroyQueue_.empty()); ++guard) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) destroyComponentNow(c);
        std::vector<std::pair<GameObject*, double>> due, later;
        // The small margin absorbs rounding in summed time. A delay of 0 is due in the same frame
        // it was asked for.
        for (auto& e : destroyQueue_) (e.second <= time_.time + 1e-9 ? due : later).push_back(e);
        destroyQueue_ = std::move(later);
        // An earlier entry may have taken this object with it, as when a parent and its child are
        // both queued.
        for (auto& [o, at] : due)
            if (livePtrs_.contains(o)) destroyNow(o);
        // Delayed entries keep the queue non-empty, so without this the loop would go round again
        // with nothing to do.
        if (due.empty() && comps.empty()) break;
    }
}

// Shifts the lists that the hook passes walk by index, so it must run between passes, never from a
// hook.
void Runtime::compact() {
    if (!liveDirty_) return;
    live_.compact();
    inScene_.compact();
    for (auto& list : withHook_)
        list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->destroyed_; }),
                   list.end());
    startQueue_.erase(
        std::remove_if(startQueue_.begin(), startQueue_.end(), [](Component* c) { return c->destroyed_; }),
        startQueue_.end());
    liveDirty_ = false;
}

// ---- timed sequences and delayed calls

void Runtime::startCoroutine(Component* owner, Coroutine c, std::string name) {
    // From here the handle belongs to the runtime, and each way out must either store it or
    // destroy it.
    Coroutine::Handle h = c.release();
    if (!h) return;
    if (!owner->gameObject_ || !owner->gameObject_->activeInHierarchy_ || owner->destroyed_) {
        log_.warning("A timed sequence on \"" +
                     (owner->gameObject_ ? owner->gameObject_->name : std::string("?")) +
                     "\" could not start: its object is switched off.");
        h.destroy();
        return;
    }
    coroutines_.push_back({owner, h, std::move(name), 0, 0, false, false});
    size_t index = coroutines_.size() - 1;
    // Runs the sequence at once up to its first suspension, so it may already be finished when
    // this returns.
    resumeCoroutine(index);
}

void Runtime::resumeCoroutine(size_t index) {
    Coroutine::Handle h = coroutines_[index].handle;
    // Keeps reapCoroutines from destroying a frame that is still executing.
    coroutines_[index].running = true;
    h.resume();
    // The vector may have grown while the sequence ran.
    CoroutineEntry& e = coroutines_[index];
    e.running = false;
    // The sequence may have stopped itself or destroyed its owner while running, which sets dead
    // without finishing it.
    if (h.done() || e.dead) {
        e.dead = true;
        return;
    }
    float wait = h.promise().waitSeconds;
    // Both limits must pass. Suspended at time 2.0 in frame 10 with a wait of 0.5, it resumes no
    // sooner than time 2.5; with no wait it resumes in frame 11.
    e.resumeAt = time_.time + (wait > 0 ? wait : 0);
    e.notBeforeFrame = time_.frameCount + 1;
}

// Only marks entries. Erasing here would shift the indexes runTimedWork is using, and a sequence
// may be stopping itself. A null name stops all of the owner's sequences.
void Runtime::stopCoroutines(Component* owner, const std::string* name) {
    for (auto& e : coroutines_)
        if (!e.dead && e.owner == owner && (!name || e.name == *name)) e.dead = true;
}

void Runtime::stopCoroutinesOfObject(GameObject* object) {
    for (auto& e : coroutines_)
        if (!e.dead && e.owner->gameObject_ == object) e.dead = true;
}

int Runtime::coroutinesOf(const Component* owner) const {
    int n = 0;
    for (auto& e : coroutines_) n += !e.dead && e.owner == owner;
    return n;
}

int Runtime::coroutineCount() const {
    int n = 0;
    for (auto& e : coroutines_) n += !e.dead;
    return n;
}

void Runtime::addInvoke(Component* owner, std::function<void()> fn, float delay, float repeat,
                        std::string name) {
    if (owner->destroyed_) return;
    // Never runs before the next frame, even with no delay. A repeat of zero or less means a
    // single call.
    invokes_.push_back({owner, std::move(fn), std::move(name), time_.time + std::max(0.0f, delay), repeat,
                        time_.frameCount + 1, false});
}

void Runtime::cancelInvokes(Component* owner, const std::string* name) {
    for (auto& e : invokes_)
        if (e.owner == owner && (!name || e.name == *name)) e.dead = true;
}

bool Runtime::isInvoking(const Component* owner, const std::string& name) const {
    // An empty name asks about any pending call of the owner.
    for (auto& e : invokes_)
        if (!e.dead && e.owner == owner && (name.empty() || e.name == name)) return true;
    return false;
}

void Runtime::runTimedWork() {
    // Calls added during the pass wait for a later one. Nothing is erased until the loop ends, so
    // indexes stay valid.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].dead || invokes_[i].notBeforeFrame > time_.frameCount ||
            invokes_[i].at > time_.time + 1e-9)
            continue;
        std::function<void()> fn = invokes_[i].fn;  // the list may grow while it runs
        if (invokes_[i].repeat > 0) {
            // Counted from the due time, not from now, to keep the rhythm. Due at 1.0 with repeat
            // 0.5, a run at 1.2 moves it to 1.5; a run at 2.3 finds 1.5 already past and sets 2.8,
            // so missed turns are dropped.
            invokes_[i].at += invokes_[i].repeat;
            if (invokes_[i].at <= time_.time) invokes_[i].at = time_.time + invokes_[i].repeat;
        } else {
            // Marked before the call, so isInvoking no longer counts it and the function may
            // schedule itself anew.
            invokes_[i].dead = true;
        }
        fn();
    }
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.dead; }),
        invokes_.end());

    n = coroutines_.size();
    for (size_t i = 0; i < n; ++i) {
        CoroutineEntry& e = coroutines_[i];
        if (e.dead || e.notBeforeFrame > time_.frameCount || e.resumeAt > time_.time + 1e-9) continue;
        resumeCoroutine(i);
    }
    reapCoroutines();
}

void Runtime::reapCoroutines() {
    // Destroying handles and erasing entries are separate passes; an entry that is still running
    // keeps both until a later call.
    for (auto& e : coroutines_)
        if (e.dead && !e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    coroutines_.erase(
        std::remove_if(coroutines_.begin(), coroutines_.end(),
                       [](const CoroutineEntry& e) { return e.dead && !e.running && !e.handle; }),
        coroutines_.end());
}

// ---- the frame

void Runtime::frame(float deltaTime) {
    // Written as a negated test so that NaN becomes 0 as well as negative values.
    if (!(deltaTime >= 0)) deltaTime = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = deltaTime;
    time_.unscaledTime += deltaTime;
    // The cap applies before the scale, and only to game time. With a maximum of 0.1 and scale 2,
    // a 0.5 s frame adds 0.5 to unscaled time and 0.2 to game time.
    time_.deltaTime = std::min(deltaTime, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    // A hook of every started, live, active and enabled component whose type overrides it, in creation
    // order; components created during the pass wait for the next one.
    const auto eachLive = [this](Hook bit, auto&& hook) {
        const std::vector<Component*>& list = withHook_[hookSlot(bit)];
        // The count is fixed first, and elements are fetched by index because a hook may grow the
        // list.
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) hook(*c);
        }
    };

    for (auto& s : systems_) s->onFrameBegin();

    physicsAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // Time left over carries into the next frame: 0.05 s at a step of 0.02 gives two steps and
    // leaves 0.01. The margin lets a sum that rounding left just short still count as a full step.
    while (physicsAccumulator_ + 1e-7 >= step && steps < time_.maxStepsPerFrame) {
        physicsAccumulator_ -= step;
        ++steps;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        // Inside the loop so that onStart comes before a component's first onPhysicsStep.
        flushStarts();
        eachLive(PhysicsStepHook, [](Component& c) { c.onPhysicsStep(); });
        for (auto& s : systems_) s->onPhysicsStep(static_cast<float>(step));
        time_.inFixedStep = false;
    }
    // Drops the backlog after a slow frame so it does not burden the next ones. With a cap of 5
    // and steps of 0.02, 0.3 s runs five steps and cuts the remaining 0.2 to 0.02.
    if (steps == time_.maxStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, step);

    // Needed again: a short frame may take no fixed step, and the last step may have created
    // components.
    flushStarts();
    eachLive(FrameHook, [](Component& c) { c.onFrame(); });
    // Between the two hooks, so onAfterFrame sees what coroutines and delayed calls have changed.
    runTimedWork();
    eachLive(AfterFrameHook, [](Component& c) { c.onAfterFrame(); });
    processDestroys();
    if (!pendingScene_.empty()) {
        std::string name;
        // Taken out before loading, so a LoadScene call made during the load is kept for the next
        // frame.
        name.swap(pendingScene_);
        loadSceneNow(name);
    }
    compact();
    reapCoroutines();
    // Changes from the whole frame are committed together, and the result sets the level for any
    // new messages.
    if (prefs_ && prefs_->hasPendingChanges())
        logPrefsMessages(prefs_->commit() ? Log::Level::Warning : Log::Level::Error);
    for (auto& s : systems_) s->onFrameEnd();
}

// Not part of frame. It applies the same tests as the other hooks, and a component created by
// onGui waits for the next draw.
void Runtime::drawGui() {
    const std::vector<Component*>& list = withHook_[hookSlot(GuiHook)];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) c->onGui();
    }
}

// ---- finding

GameObject* Runtime::findByPath(std::string_view path, bool includeInactive) const {
    if (path.size() > 2 && path.substr(0, 2) == "//") {
        // "//Name" or "//Name/Child/...": the first object of that name in creation order, wherever it sits.
        path.remove_prefix(2);
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        GameObject* first = nullptr;
        for (GameObject* r : roots_)
            r->visit(true, [&](const GameObject& o) {
                if (o.name == name && (!first || o.id() < first->id())) first = const_cast<GameObject*>(&o);
                // Goes on after a match, since a later root may hold an object with a lower id.
                return true;
            });
        if (!first) return nullptr;
        Transform* t = &first->transform_;
        if (slash != std::string_view::npos) t = t->Find(path.substr(slash + 1));
        if (!t) return nullptr;
        GameObject* o = t->gameObject();
        // Activity is tested last: if the first object of that name leads to an inactive one, the
        // result is null even when a later namesake is active.
        return includeInactive || o->activeInHierarchy_ ? o : nullptr;
    }
    // The leading slash is optional: "/Player/Gun" and "Player/Gun" both start at a root named
    // Player.
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::vector<Transform*> roots;
    roots.reserve(roots_.size());
    for (GameObject* r : roots_) roots.push_back(&r->transform_);
    Transform* t = findChildIndexed(roots, first);
    if (t && slash != std::string_view::npos) t = t->Find(path.substr(slash + 1));
    if (!t) return nullptr;
    GameObject* o = t->gameObject();
    return includeInactive || o->activeInHierarchy_ ? o : nullptr;
}

GameObject* Runtime::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return findByPath(nameOrPath, false);
    // Breadth of the scene in creation order of roots, depth-first below each.
    GameObject* found = nullptr;
    for (GameObject* r : roots_) {
        r->visit(false, [&](const GameObject& o) {
            if (!found && o.name == nameOrPath) found = const_cast<GameObject*>(&o);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    // Uses the sorted list so that the result is the match with the lowest id, not the first one
    // in tree order.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        r->visit(false, [&](const GameObject& o) {
            if (o.tag == tag) out.push_back(const_cast<GameObject*>(&o));
            return true;
        });
    std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->id() < b->id(); });
    return out;
}

// ---- scenes

std::string Runtime::scenePath(const std::string& name) const {
    return options_.contentDir + "/scenes/" + name + ".json";
}
std::string Runtime::templatePath(const std::string& name) const {
    return options_.contentDir + "/templates/" + name + ".json";
}

bool Runtime::LoadScene(const std::string& name) {
    // Tested before the name becomes part of a file path.
    if (!safeAssetName(name)) {
        log_.error("No scene named \"" + name + "\".");
        return false;
    }
    // With an error code the check returns false on a file system error instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(scenePath(name), ec)) {
        log_.error("No scene named \"" + name + "\" (" + scenePath(name) + ").");
        return false;
    }
    // Only a request; frame loads it after the hooks and destroys. A second call in the same frame
    // replaces the first.
    pendingScene_ = name;
    return true;
}

void Runtime::addSceneOverride(std::string address, Json value) {
    overrides_.emplace_back(std::move(address), std::move(value));
}

// Writes each held override whose object now exists and keeps the others for another try. When
// last is set, those become errors and holding ends.
std::vector<std::string> Runtime::applyHeldSceneOverrides(bool last) {
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, Json>> still;
    for (auto& [text, value] : heldOverrides_) {
        Address a;
        std::string error;
        Address::parse(text, a, error);  // it parsed when it was held
        if (!findByPath(a.objectPath, true)) {
            if (last)
                errors.push_back("--set " + text + ": no object \"" + a.objectPath + "\" in the scene");
            else
                still.emplace_back(std::move(text), std::move(value));
            continue;
        }
        LoadContext ctx;
        ctx.file = "--set";
        ctx.objectPath = a.objectPath;
        // References in the value are paths, bound against the live scene.
        a.write(*this, nullptr, value, ctx);
        if (!ctx.fixups.empty()) resolveFixupsNow(ctx, 0);
        for (auto& e : ctx.errors) errors.push_back(e);
    }
    heldOverrides_ = std::move(still);
    if (last) holdMissingOverrides_ = false;
    return errors;
}

// Frees memory and shifts the hook lists, so it must run outside any hook. The flag is read on
// roots only, so children share their root's fate.
void Runtime::unloadScene() {
    std::vector<GameObject*> roots = roots_;
    // The survivors stay listed; the rest leave the list before they go, so destroying each one does not
    // search and shift a list as long as the scene.
    std::erase_if(roots_, [](const GameObject* r) { return !r->dontDestroyOnLoad_; });
    for (GameObject* r : roots)
        if (!r->dontDestroyOnLoad_) destroyNow(r);
    // Must precede the freeing below: a new object could reuse a freed address, and a stale entry
    // would then destroy it.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [this](auto& e) { return !livePtrs_.contains(e.first); }),
                        destroyQueue_.end());
    for (auto& s : systems_) s->onSceneUnloaded();
    // Reads destroyed_ through pointers to graveyard components, so it has to come before the
    // graveyards are cleared.
    compact();
    reapCoroutines();
    // Cleared before the objects, so a component's owner still exists while the component is
    // freed.
    componentGraveyard_.clear();
    graveyard_.clear();
}

}  // namespace engine
