// A one-line text entry (a player's name, an image address). Pressing it focuses it; typed text goes to the
// focused field (Backspace removes the last character, Return ends the edit); losing focus or Return runs
// onEndEdit with the text. `characterLimit` 0 means no limit; limits count characters, not bytes.
#pragma once

#include <string>

#include "engine/input/Selectable.h"
#include "engine/input/Text.h"
#include "engine/input/UiEvent.h"

namespace engine {

class InputField : public Selectable {
    RV_COMPONENT(InputField)
  public:
    std::string text;
    int characterLimit = 0;
    Text* textComponent = nullptr;  // shows the text, optional
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    bool isFocused() const { return focused_; }
    void SetTextWithoutNotify(const std::string& t);
    // Typing: appends as far as the limit allows; runs onValueChanged when the text changed.
    void appendText(const std::string& utf8);
    void backspace();
    void DeactivateInputField();

    void OnSelect(PointerEventData& e) override;
    void OnDeselect(PointerEventData& e) override;
    void onCreate() override;
    void onDisable() override;

  private:
    void changed();
    bool focused_ = false;
};
RV_DESCRIBE(InputField) {
    RV_BASE(Selectable);
    RV_FIELD(text);
    RV_FIELD(characterLimit);
    RV_FIELD(textComponent);
    RV_EVENT(onValueChanged);
    RV_EVENT(onEndEdit);
    RV_OP(SetTextWithoutNotify);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::InputField)
