/*
 * Forwards a component's coroutines, timed calls and enabled state to the Runtime, which does the
 * work. The component passes itself as the owner, so stopping and cancelling concern its own
 * entries.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

// Needs an attached game object, whose path goes into the log.
void Component::switchOffForSetUp(const std::string& problem) {
    runtime().log().error(gameObject()->path() + ": " + problem);
    setEnabled(false);
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // The flag is already changed when the runtime is told. Without a game object only the flag is
    // kept.
    if (gameObject_) gameObject_->runtime().componentEnabledChanged(this);
}

const std::string& Component::typeName() const {
    return type().name;
}

void Component::StartCoroutine(Coroutine c, std::string name) {
    runtime().startCoroutine(this, std::move(c), std::move(name));
}
void Component::StopCoroutine(const std::string& name) {
    runtime().stopCoroutines(this, &name);
}
void Component::StopAllCoroutines() {
    // A null name stands for all of them, here and in CancelInvoke.
    runtime().stopCoroutines(this, nullptr);
}
int Component::runningCoroutines() const {
    return runtime().coroutinesOf(this);
}

void Component::Invoke(std::function<void()> fn, float delay, std::string name) {
    runtime().addInvoke(this, std::move(fn), delay, 0.0f, std::move(name));
}
void Component::InvokeRepeating(std::function<void()> fn, float delay, float repeatRate, std::string name) {
    // Invoke passes 0 for a single call, so a rate of zero or less becomes 0.0001 to remain
    // repeating.
    runtime().addInvoke(this, std::move(fn), delay, repeatRate > 0 ? repeatRate : 0.0001f, std::move(name));
}
void Component::CancelInvoke(const std::string& name) {
    runtime().cancelInvokes(this, &name);
}
void Component::CancelInvoke() {
    runtime().cancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return runtime().isInvoking(this, name);
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Component)
