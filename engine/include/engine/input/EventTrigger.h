// Pointer events of a widget handed to functions, for code that handles a graphic it does not own (the
// on-screen steering wheel listens to down, drag and up this way). Scene data binds entries to operations.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/UiEvent.h"

namespace engine {

// Turns twelve separate pointer and selection callbacks into one path: each override of
// EventTrigger passes its event to fire() with the matching EventTriggerType. That value is what
// ties an event to its reactions, both the entries filled from scene data and the functions added
// in code. The event data travels by reference all the way.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    InitializePotentialDrag,
    BeginDrag,
    EndDrag,
    Select,
    Deselect
};
// A new event needs a line here as well as an enumerator, an interface base and a forwarding
// override in EventTrigger.
RV_DESCRIBE_ENUM(EventTriggerType) {
    RV_VALUE(PointerEnter);
    RV_VALUE(PointerExit);
    RV_VALUE(PointerDown);
    RV_VALUE(PointerUp);
    RV_VALUE(PointerClick);
    RV_VALUE(Drag);
    RV_VALUE(Drop);
    RV_VALUE(InitializePotentialDrag);
    RV_VALUE(BeginDrag);
    RV_VALUE(EndDrag);
    RV_VALUE(Select);
    RV_VALUE(Deselect);
}

// One event and the bindings to run for it; an entry whose eventID is never set stands for a
// click.
struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    std::vector<EventBinding> bindings;
};
RV_DESCRIBE(EventTriggerEntry) {
    RV_FIELD(eventID);
    RV_FIELD(bindings);
}

// It implements every handler interface, so an event searching for the nearest handler stops at
// this object even when no entry or listener wants it, and handlers on parents are not reached.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
    RV_COMPONENT(EventTrigger)
  public:
    using Callback = std::function<void(PointerEventData&)>;
    std::vector<EventTriggerEntry> triggers;

    // Listeners run after the entry's scene-data bindings, in the order they were added.
    void AddListener(EventTriggerType type, Callback fn);
    void RemoveAllListeners();

    void OnPointerEnter(PointerEventData& e) override { fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { fire(EventTriggerType::PointerClick, e); }
    // Passing e by reference lets a listener's change, such as switching off the drag threshold,
    // reach the caller.
    void OnInitializePotentialDrag(PointerEventData& e) override {
        fire(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { fire(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { fire(EventTriggerType::Drop, e); }
    void OnSelect(PointerEventData& e) override { fire(EventTriggerType::Select, e); }
    void OnDeselect(PointerEventData& e) override { fire(EventTriggerType::Deselect, e); }

  private:
    void fire(EventTriggerType type, PointerEventData& e);
    // A list of pairs lets one type have several listeners and keeps the order across types:
    // adding Drag, PointerUp, Drag gives three elements.
    std::vector<std::pair<EventTriggerType, Callback>> listeners_;
};
// Only triggers is described; listeners_ holds functions, which code has to add at run time.
RV_DESCRIBE(EventTrigger) {
    RV_BASE(Component);
    RV_FIELD(triggers);
}

}  // namespace engine
