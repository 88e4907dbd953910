// A widget event (a click, a changed value) and who hears it: first the bindings declared in scene data, in
// file order, then the listeners code added, in the order they were added. Each binding names an object
// path and an operation ("Component.Operation", or "GameObject.SetActive"); when a binding gives no
// arguments and the operation takes one, the event's value is passed (a slider's new value, a toggle's
// state). A binding that cannot run logs a warning naming the widget and the binding, and the rest still run.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct EventBinding {
    std::string target;  // object path from the scene root
    std::string call;    // "Component.Operation"
    Json args = Json::array();
};
RV_DESCRIBE(EventBinding) {
    RV_FIELD(target);
    RV_FIELD(call);
    RV_FIELD(args);
}

namespace detail {
// Runs the bindings of `owner`'s event `eventName`; `value` is the event's argument (null for none).
void runBindings(Component& owner, const char* eventName, const std::vector<EventBinding>& bindings,
                 const Json& value);
template <class V>
Json eventValue(const V& v) {
    return Json(v);
}
}  // namespace detail

template <class... A>
class UiEvent {
  public:
    using Listener = std::function<void(A...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.emplace_back(++lastId_, std::move(fn));
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    // Removes the listeners code added; the scene-data bindings stay.
    void RemoveAllListeners() { listeners_.clear(); }
    // Makes `fn` the only thing the event does (scene-data bindings included).
    void ReplaceAllListeners(Listener fn) {
        bindings.clear();
        listeners_.clear();
        AddListener(std::move(fn));
    }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Listeners added or removed while the event runs take effect from the next one.
    void Invoke(Component& owner, const char* eventName, A... args) {
        if (!bindings.empty()) {
            Json value;
            if constexpr (sizeof...(A) == 1) value = detail::eventValue(args...);
            std::vector<EventBinding> snapshot = bindings;
            detail::runBindings(owner, eventName, snapshot, value);
        }
        auto snapshot = listeners_;
        for (auto& l : snapshot)
            if (l.second) l.second(args...);
    }

    std::vector<EventBinding> bindings;

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace engine

// Reflects a UiEvent member as its list of scene-data bindings.
#define RV_EVENT(x)                                                                                       \
    b.property(                                                                                           \
        #x, [](const std::remove_reference_t<decltype(b)>::Type& o) { return o.x.bindings; },             \
        [](std::remove_reference_t<decltype(b)>::Type& o, const std::vector<::engine::EventBinding>& v) { \
            o.x.bindings = v;                                                                             \
        })

RV_EXTERN_TYPE(engine::EventBinding)
