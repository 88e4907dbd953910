// A typewriter effect for a menu text: when created it takes the text of `txt` as `story`, empties the
// widget and types the story back one character every 0.25 s (game time), so ten letters take 2.5 s.
#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Text.h"

namespace game {

class AnimText : public engine::Component {
    RV_COMPONENT(AnimText)
  public:
    engine::Text* txt = nullptr;
    std::string story;

    static constexpr float kSecondsPerCharacter = 0.25f;

    void onCreate() override;

  private:
    engine::Coroutine PlayText();
};
RV_DESCRIBE(AnimText) {
    RV_BASE(engine::Component);
    RV_FIELD(txt);
    RV_FIELD(story);
}

}  // namespace game
