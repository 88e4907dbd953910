// Lightning over the rain: after a dark pause the flash object shows, a moment later one of the thunder
// clips rolls on this object's sound source, then the flash goes out and the next pause begins. The loop
// runs while the component is enabled and starts over from the dark pause each time it is enabled.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace game {

class Lightning : public engine::Component {
    RV_COMPONENT(Lightning)
  public:
    float offMin = 8;  // s of dark between flashes
    float offMax = 25;
    float onMin = 0.1f;  // s the flash stays after the thunder
    float onMax = 0.4f;
    engine::GameObject* lightning = nullptr;
    std::vector<std::string> Thunder;  // clip names

    void onEnable() override;
    void onDisable() override;

  private:
    engine::Coroutine Loop();
};

RV_DESCRIBE(Lightning) {
    RV_BASE(engine::Component);
    RV_FIELD(offMin);
    RV_FIELD(offMax);
    RV_FIELD(onMin);
    RV_FIELD(onMax);
    RV_FIELD(lightning);
    RV_FIELD(Thunder);
}

}  // namespace game
