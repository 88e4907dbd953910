// Shared set-up for the audio tests: a runtime with the audio types, and tones made in code.
#pragma once

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Runtime.h"

namespace audio_test {

// Makes a mono sine at half of full scale. One second at the default rate is 44100 samples.
inline std::shared_ptr<const engine::AudioClip> tone(const std::string& name, float seconds,
                                                     float frequency = 440, int rate = 44100) {
    std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f *
               static_cast<float>(std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
    return std::make_shared<const engine::AudioClip>(name, rate, 1, std::move(s));
}

// The clip library and the listener volume are not held by the runtime, so the constructor adds
// the tones and sets the volume to 1 each time.
struct AudioRuntime {
    engine::Runtime rt{engine::Runtime::Options{}};
    AudioRuntime() {
        // Tests never need a real sound card.
        setenv("ALSOFT_DRIVERS", "null", 0);
        rt.log().echo = false;
        engine::registerAudioTypes(rt.types());
        engine::AudioListener::volume = 1;
        engine::ClipLibrary::add(tone("tone1s", 1.0f));
        engine::ClipLibrary::add(tone("tone2s", 2.0f, 220));
    }
    // The component wakes before `clip` is set, so nothing plays until the test calls Play or
    // switches the source off and on.
    engine::AudioSource* source(const std::string& name, const std::string& clip, bool loop = false) {
        auto* o = rt.CreateGameObject(name);
        auto* s = o->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    void run(float seconds, float dt = 0.02f) {
        // Rounded, not cut off: 0.5 / 0.02 may come out just under 25 in floats, and cutting would
        // lose a frame.
        const long frames = std::lround(seconds / dt);
        for (long i = 0; i < frames; ++i) rt.frame(dt);
    }
};

}  // namespace audio_test
