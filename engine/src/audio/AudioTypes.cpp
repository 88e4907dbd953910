/*
 * Registers the audio components with the type registry under the names used to look them up, and
 * the listener's static settings under the same name as its component.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioDistortionFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSoundSynth.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAudioTypes(TypeRegistry& registry) {
    registry.registerComponent<AudioSource>("AudioSource");
    registry.registerComponent<AudioListener>("AudioListener");
    registry.registerComponent<AudioLowPassFilter>("AudioLowPassFilter");
    registry.registerComponent<AudioDistortionFilter>("AudioDistortionFilter");
    registry.registerComponent<EngineSoundSynth>("EngineSoundSynth");
    // The registry is given a pointer, so the object is static and outlives this call.
    static AudioListenerStatics statics;
    registry.registerStatic("AudioListener", &statics);
}

}  // namespace engine
