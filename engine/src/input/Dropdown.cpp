/*
 * Keeps a chosen index into options, mirrors it in captionText and opens or closes a list of
 * items. Both setters end in set(), which clamps the index and raises onValueChanged only on
 * request. Show and Hide report to the EventSystem, which tracks the open dropdown and uses itemAt
 * to turn presses into choices.
 */
#include "engine/input/Dropdown.h"

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransform.h"

namespace engine {

void Dropdown::SetValue(int index) {
    set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    // Stored unclamped for now; onCreate passes it through set().
    if (!isCreated()) {
        value_ = index;
        return;
    }
    set(index, false);
}

bool Dropdown::set(int index, bool notify) {
    int last = static_cast<int>(options.size()) - 1;
    index = last < 0 ? 0 : Mathf::Clamp(index, 0, last);
    if (index == value_) {
        updateCaption();
        return false;
    }
    value_ = index;
    updateCaption();
    if (notify) onValueChanged.Invoke(*this, "onValueChanged", index);
    return true;
}

void Dropdown::updateCaption() {
    if (captionText && !captionText->isDestroyed() && value_ >= 0 &&
        value_ < static_cast<int>(options.size()))
        captionText->text = options[static_cast<size_t>(value_)];
}

void Dropdown::Show() {
    if (!IsInteractable() || options.empty()) return;
    expanded_ = true;
    if (EventSystem* es = EventSystem::current()) es->setExpandedDropdown(this);
}

void Dropdown::Hide() {
    if (!expanded_) return;
    // Cleared before the call below, because setExpandedDropdown calls Hide on this dropdown again
    // and that call must return at once.
    expanded_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->expandedDropdown() == this)
        es->setExpandedDropdown(nullptr);
}

Rect Dropdown::itemScreenRect(int index) const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return {};
    Rect r = rt->screenRect();
    float n = static_cast<float>(options.size());
    float i = static_cast<float>(index);
    // Below the widget, unless the list would leave the screen there and fits above.
    bool above =
        r.y - n * r.height < 0 && r.y + r.height + n * r.height <= static_cast<float>(Input::screenHeight());
    // Item 0 is the top one. With r.y 100, height 20 and 3 items, the list below puts items 0 and
    // 2 at y 80 and 40, the list above at 160 and 120.
    float y = above ? r.y + r.height + (n - 1 - i) * r.height : r.y - (i + 1) * r.height;
    return {r.x, y, r.width, r.height};
}

int Dropdown::itemAt(Vector2 p) const {
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        Rect r = itemScreenRect(i);
        if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) return i;
    }
    return -1;
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::onCreate() {
    int v = value_;
    // No clamped index equals -1, so set() is sure to store the clamped value.
    value_ = -1;
    set(v, false);
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    Hide();
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Dropdown)
