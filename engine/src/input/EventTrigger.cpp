/*
 * Passes a fired pointer event first to the bindings of matching triggers entries, then to
 * callbacks added in code.
 */
#include "engine/input/EventTrigger.h"

namespace engine {

void EventTrigger::AddListener(EventTriggerType type, Callback fn) {
    listeners_.emplace_back(type, std::move(fn));
}

void EventTrigger::RemoveAllListeners() {
    listeners_.clear();
}

void EventTrigger::fire(EventTriggerType type, PointerEventData& e) {
    for (const EventTriggerEntry& entry : triggers)
        if (entry.eventID == type && !entry.bindings.empty()) {
            std::vector<EventBinding> snapshot = entry.bindings;
            detail::runBindings(*this, "triggers", snapshot, Json());
        }
    // Iterating over a copy lets a callback add or clear listeners during the loop.
    auto snapshot = listeners_;
    for (auto& [t, fn] : snapshot)
        if (t == type && fn) fn(e);
}

}  // namespace engine
