/*
 * Keeps an editable string and mirrors it into an optional text component. Typing and deleting go
 * through changed(), which updates the display before raising onValueChanged; SetTextWithoutNotify
 * skips the event. Selection gives focus, and deselecting, disabling or Return ends it through
 * DeactivateInputField.
 */
#include "engine/input/InputField.h"

#include "Utf8.h"

namespace engine {

void InputField::SetTextWithoutNotify(const std::string& t) {
    text = t;
    if (textComponent && !textComponent->isDestroyed()) textComponent->text = text;
}

void InputField::appendText(const std::string& typed) {
    std::string before = text;
    utf8::append(text, typed, characterLimit);
    // Typing that adds nothing, for instance at the character limit, raises no event.
    if (text != before) changed();
}

void InputField::backspace() {
    if (text.empty()) return;
    utf8::popBack(text);
    changed();
}

void InputField::changed() {
    if (textComponent && !textComponent->isDestroyed()) textComponent->text = text;
    onValueChanged.Invoke(*this, "onValueChanged", text);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls this again returns at once.
    focused_ = false;
    onEndEdit.Invoke(*this, "onEndEdit", text);
}

void InputField::OnSelect(PointerEventData& e) {
    Selectable::OnSelect(e);
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect(PointerEventData& e) {
    Selectable::OnDeselect(e);
    DeactivateInputField();
}

void InputField::onCreate() {
    if (textComponent && !textComponent->isDestroyed()) textComponent->text = text;
}

void InputField::onDisable() {
    Selectable::onDisable();
    DeactivateInputField();
}

}  // namespace engine

RV_DEFINE_TYPE(engine::InputField)
