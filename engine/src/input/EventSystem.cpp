/*
 * Turns pointer samples into handler calls on scene objects. For each sample, process() first
 * offers it to the open dropdown list; if the list does not take it, processPointer() finds the
 * topmost object under it and sends the enter, exit, press, click and drag events. State that must
 * last between samples sits in one PointerEventData per pointer id, next to the selection and the
 * open dropdown. Handlers run in the middle of these steps and may destroy objects or change the
 * selection, so stored object pointers are checked with alive() at the points where that matters.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/input/Canvas.h"
#include "engine/input/Dropdown.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/Graphic.h"
#include "engine/input/Input.h"
#include "engine/input/InputField.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Selectable.h"

namespace engine {

namespace {

bool live(const Component* c) {
    return !c->isDestroyed() && c->isActiveAndEnabled();
}

// The object itself or its nearest parent with a live component implementing H.
template <class H>
GameObject* handlerObject(GameObject* start) {
    for (GameObject* o = start; o;
         o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
        for (auto& c : o->components())
            if (live(c.get()) && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

// Runs `f` on every live H of `o`. The list is copied first: a handler may add components.
template <class H, class F>
bool execute(GameObject* o, F&& f) {
    if (!o) return false;
    std::vector<Component*> list;
    for (auto& c : o->components()) list.push_back(c.get());
    bool any = false;
    // Liveness is tested right before each call, since an earlier handler may have disabled a
    // later component in the list.
    for (Component* c : list)
        if (live(c))
            if (auto* h = dynamic_cast<H*>(c)) {
                f(*h);
                any = true;
            }
    return any;
}

// The event goes to the nearest object with a live handler and stops there. That object is
// returned so that the caller can remember who took it.
template <class H, class F>
GameObject* executeHierarchy(GameObject* start, F&& f) {
    GameObject* o = handlerObject<H>(start);
    if (o) execute<H>(o, f);
    return o;
}

// A Graphic can opt out through raycastTarget, but a live Selectable on the same object takes
// pointers regardless.
bool takesPointers(const GameObject* o) {
    for (auto& c : o->components()) {
        if (!live(c.get())) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const Selectable*>(c.get())) return true;
    }
    return false;
}

bool contains(const GameObject* o, Vector2 p) {
    if (auto* r = o->GetComponent<RectTransform>()) return r->RectangleContainsScreenPoint(p);
    // A canvas object without a rectangle covers the screen.
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Input::screenWidth()) &&
           p.y <= static_cast<float>(Input::screenHeight());
}

// Adds parents before their children and siblings in order, so later entries lie on top. An
// inactive object cuts off its whole subtree, while an active one without a rectangle, graphic or
// canvas is skipped but its children are still visited.
void collect(GameObject* o, std::vector<GameObject*>& out) {
    if (!o->activeInHierarchy()) return;
    if (o->GetComponent<RectTransform>() || o->GetComponent<Graphic>() || o->GetComponent<Canvas>())
        out.push_back(o);
    for (Transform* c : o->transform().children()) collect(c->gameObject(), out);
}

GameObject* parentOf(GameObject* o) {
    return o && o->transform().parent() ? o->transform().parent()->gameObject() : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    Input* in = Input::instance();
    return in ? &in->eventSystem() : nullptr;
}

// Asks the runtime about the pointer instead of reading through it, because a stored object may be
// gone by now.
bool EventSystem::alive(GameObject* o) const {
    return o && input_.runtime().isAlive(o);
}

GameObject* EventSystem::currentSelectedGameObject() const {
    return alive(selected_) ? selected_ : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // A selection that has died is dropped here without OnDeselect.
    if (!alive(selected_)) selected_ = nullptr;
    if (object && !alive(object)) object = nullptr;
    if (object == selected_) return;
    PointerEventData data;
    GameObject* old = selected_;
    // Set first: a handler may select again.
    selected_ = object;
    if (old) {
        std::vector<Component*> list;
        for (auto& c : old->components()) list.push_back(c.get());
        // Deselection reaches hidden widgets too, so a switched-off joystick stops dragging.
        for (Component* c : list)
            if (!c->isDestroyed())
                if (auto* h = dynamic_cast<IDeselectHandler*>(c)) h->OnDeselect(data);
    }
    // If an OnDeselect handler selected something else, this object is no longer the selection and
    // must not get OnSelect.
    if (object && selected_ == object)
        execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && alive(it->second.pointerCurrentRaycast);
}

std::vector<Canvas*> EventSystem::canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : input_.runtime().FindObjectsOfType<Canvas>())
        if (c->isRootCanvas()) out.push_back(c);
    // The sort is stable, so canvases with equal sortingOrder keep the order in which the runtime
    // listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<GameObject*> EventSystem::drawOrder() const {
    std::vector<GameObject*> out;
    for (Canvas* c : canvases()) collect(c->gameObject(), out);
    return out;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<GameObject*> order = drawOrder();
    std::vector<GameObject*> hits;
    // Walking the draw order backwards puts the topmost hit first.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (takesPointers(*it) && contains(*it, p)) hits.push_back(*it);
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 p) const {
    std::vector<GameObject*> order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (takesPointers(*it) && contains(*it, p)) return *it;
    return nullptr;
}

Dropdown* EventSystem::expandedDropdown() const {
    // expandedObject_ is kept beside expanded_ so that the owner can be checked before the
    // dropdown is used.
    return expanded_ && alive(expandedObject_) ? expanded_ : nullptr;
}

void EventSystem::setExpandedDropdown(Dropdown* d) {
    Dropdown* old = expandedDropdown();
    // Both fields change before old->Hide() runs. Hide clears the registration only if it still
    // names that dropdown, so the new one stays registered.
    expanded_ = d;
    expandedObject_ = d ? d->gameObject() : nullptr;
    if (old && old != d) old->Hide();
}

InputField* EventSystem::focusedInputField() const {
    GameObject* s = currentSelectedGameObject();
    if (!s) return nullptr;
    auto* f = s->GetComponent<InputField>();
    return f && f->isFocused() ? f : nullptr;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// Forgets the state without calling handlers: no exit, deselect or end-drag events are sent.
void EventSystem::reset() {
    pointers_.clear();
    listPresses_.clear();
    selected_ = nullptr;
    expanded_ = nullptr;
    expandedObject_ = nullptr;
}

void EventSystem::process(const std::vector<PointerSample>& pointers) {
    for (const PointerSample& p : pointers) {
        if (processDropdown(p)) {
            // A lifted finger loses its entry, whichever path took the sample. The mouse keeps its
            // entry, because it goes on hovering after a release.
            if (p.released && p.id != Input::kMousePointerId) pointers_.erase(p.id);
            continue;
        }
        processPointer(p);
        if (p.released && p.id != Input::kMousePointerId) pointers_.erase(p.id);
    }
}

bool EventSystem::processDropdown(const PointerSample& p) {
    Dropdown* open = expandedDropdown();
    // A list that was closed or disabled since the last sample no longer takes presses.
    if (open && (!open->expanded() || !open->isActiveAndEnabled())) open = nullptr;
    if (!open) expanded_ = nullptr, expandedObject_ = nullptr;
    if (p.pressed && open) {
        int item = open->itemAt(p.position);
        // Stored even when it is -1, so that the later samples of this pointer are swallowed up to
        // its release and do not reach the widgets beneath.
        listPresses_[p.id] = item;
        // A press outside the list closes it (the press on the widget itself too) and goes no further.
        if (item < 0) open->Hide();
        return true;
    }
    auto it = listPresses_.find(p.id);
    // A pointer that did not press while the list was open passes through, so hovering goes on as
    // usual.
    if (it == listPresses_.end()) return false;
    if (p.released) {
        int item = it->second;
        listPresses_.erase(it);
        // The choice counts only if press and release hit the same item; sliding from item 1 to
        // item 2 picks nothing and leaves the list open.
        if (open && item >= 0 && open->itemAt(p.position) == item) {
            open->SetValue(item);
            open->Hide();
        }
    }
    return true;
}

void EventSystem::enterExit(PointerEventData& d, GameObject* newEnter) {
    if (!alive(d.pointerEnter)) d.pointerEnter = nullptr;
    if (d.pointerEnter == newEnter) return;
    // Objects above both keep the pointer; only the branches below the common parent change.
    std::vector<GameObject*> newChain;
    for (GameObject* o = newEnter; o; o = parentOf(o)) newChain.push_back(o);
    GameObject* common = nullptr;
    for (GameObject* o = d.pointerEnter; o && !common; o = parentOf(o))
        if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) common = o;
    // Moving from child A to child B of one panel sends exit to A and enter to B, and nothing to
    // the panel. Both loops run from the innermost object outwards. pointerEnter changes between
    // them, so exit handlers still see the old object and enter handlers the new one.
    for (GameObject* o = d.pointerEnter; o && o != common; o = parentOf(o))
        execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    d.pointerEnter = newEnter;
    for (GameObject* o : newChain) {
        if (o == common) break;
        execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

// Handles one sample in a fixed order: press, release, hover, drag. A sample that is both pressed
// and released runs through both blocks, so a quick tap can still click.
void EventSystem::processPointer(const PointerSample& p) {
    PointerEventData& d = pointers_[p.id];
    d.pointerId = p.id;
    d.position = p.position;
    d.delta = p.delta;
    d.used = false;
    // The data outlives the sample, so objects that died since the last one are cleared before a
    // handler can see them.
    for (GameObject** slot : {&d.pointerPress, &d.rawPointerPress, &d.pointerDrag, &d.pointerPressRaycast})
        if (!alive(*slot)) *slot = nullptr;

    GameObject* hit = Raycast(p.position);
    d.pointerCurrentRaycast = hit;
    const bool finger = p.id != Input::kMousePointerId;

    if (p.pressed) {
        d.eligibleForClick = true;
        // With no movement, the OnDrag step further down does not run on the press itself.
        d.delta = {};
        d.dragging = false;
        // Set before OnInitializePotentialDrag, whose handler may clear it to begin dragging
        // without the minimum distance.
        d.useDragThreshold = true;
        d.pressPosition = p.position;
        d.pointerPressRaycast = hit;
        enterExit(d, hit);
        // Pressing anything but the selection deselects it; a selectable then selects itself on the press.
        if (handlerObject<ISelectHandler>(hit) != currentSelectedGameObject()) SetSelectedGameObject(nullptr);
        GameObject* press =
            executeHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // With no press handler around, the click handler's object becomes pointerPress, or
        // release() would find nothing to click.
        if (!press) press = handlerObject<IPointerClickHandler>(hit);
        // The press handler may have destroyed its own object.
        d.pointerPress = alive(press) ? press : nullptr;
        d.rawPointerPress = hit;
        // Looked up separately from the press, so a parent can be dragged by pressing a child of
        // it.
        d.pointerDrag = handlerObject<IDragHandler>(hit);
        if (d.pointerDrag)
            execute<IInitializePotentialDragHandler>(
                d.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
    if (p.released) {
        // Up, click and drop come before the exit events of a lifted finger.
        release(d, hit);
        enterExit(d, finger ? nullptr : hit);
        if (finger) d.pointerCurrentRaycast = nullptr;
        return;
    }
    // The mouse hovers; a finger is only over something while it touches.
    if (!finger || p.held) enterExit(d, hit);
    if (!p.held || !alive(d.pointerDrag)) return;
    if (!d.dragging) {
        float threshold = input_.settings.dragThreshold;
        // With a threshold of 10, a press at (0, 0) begins to drag at (6, 8), which is exactly 10
        // away.
        if (!d.useDragThreshold || Vector2::Distance(d.pressPosition, p.position) >= threshold) {
            execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
    }
    if (d.dragging && d.delta.sqrMagnitude() > 0 && alive(d.pointerDrag)) {
        // A drag that leaves the pressed widget is no click on it.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            // The pressed widget gets its up event now, and clearing pointerPress keeps release()
            // from sending a second one. When one object is both pressed and dragged, this branch
            // is skipped and it can still be clicked at the end.
            execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
        execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::release(PointerEventData& d, GameObject* hit) {
    execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* click = handlerObject<IPointerClickHandler>(hit);
    // A click needs press and release to lead to the same object. Releasing over another child of
    // the pressed widget still counts if the search upwards from there ends at that widget.
    if (d.pointerPress && d.pointerPress == click && d.eligibleForClick)
        execute<IPointerClickHandler>(d.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (alive(d.pointerDrag) && d.dragging) {
        executeHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(d); });
        // Checked again because an OnDrop handler may destroy the dragged object.
        if (alive(d.pointerDrag))
            execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // The mouse entry lives on, so the finished gesture must be wiped before the next sample.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
}

}  // namespace engine
