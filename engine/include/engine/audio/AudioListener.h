// The ears of the scene, on the camera object. Only one listener hears at a time: the one enabled most
// recently among those switched on, so activating a camera moves the hearing to it and switching it off
// hands it back to the previous one. `AudioListener::volume` scales everything heard (0…1); it is
// process-wide, and scripts reach it as "static:AudioListener.volume". The cameras set it as they switch;
// `masterVolume` is the player's own setting on top of it, which no camera touches.
// Filters (AudioLowPassFilter, AudioDistortionFilter) on the listener's object apply to every sound.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class Runtime;

class AudioListener : public Component {
    RV_COMPONENT(AudioListener)
  public:
    static float volume;
    static float masterVolume;

    // The listener that hears now, or null.
    static AudioListener* active(const Runtime& runtime);
    // `volume` × `masterVolume` made safe for mixing: NaN reads 0, and each is kept within 0…1.
    static float effectiveVolume();

    void onEnable() override;

  private:
    uint64_t enableOrder_ = 0;
};

RV_DESCRIBE(AudioListener) {
    RV_BASE(engine::Component);
}

// Stands for the static settings in the type registry.
struct AudioListenerStatics {};
RV_DESCRIBE(AudioListenerStatics) {
    b.property(
        "volume", [](const AudioListenerStatics&) { return AudioListener::volume; },
        [](AudioListenerStatics&, float v) { AudioListener::volume = v; });
    b.property(
        "masterVolume", [](const AudioListenerStatics&) { return AudioListener::masterVolume; },
        [](AudioListenerStatics&, float v) { AudioListener::masterVolume = v; });
}

}  // namespace engine
