// audio_wave_probe OUT.wav X PITCH SECONDS: plays a 440 Hz tone from a source at (X, 0, 0) to a listener
// at the origin facing +z, through OpenAL Soft's wave-file device, writing what was heard to OUT.wav.
// audio_wave_probe --no-device: asks for a device that cannot open and prints the warnings logged.
// Runs as its own process because the device is chosen once per process.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/ClipLibrary.h"

using namespace engine;

namespace {

void writeConfig(const std::string& path, const std::string& waveFile) {
    std::ofstream c(path);
    c << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\nhrtf = false\n"
      << "stereo-mode = speakers\n[wave]\nfile = " << waveFile << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string conf = "/tmp/rodovia-wave-probe-" + std::to_string(::getpid()) + ".conf";
    const bool noDevice = argc == 2 && std::string(argv[1]) == "--no-device";
    if (!noDevice && argc != 5) {
        std::fprintf(stderr, "usage: audio_wave_probe OUT.wav X PITCH SECONDS | --no-device\n");
        return 2;
    }
    // An empty file name keeps the wave device from opening.
    writeConfig(conf, noDevice ? "" : argv[1]);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    int rc = 0;
    {
        Runtime rt{Runtime::Options{}};
        rt.log().echo = false;
        AudioSystem& audio = AudioSystem::install(rt, true);
        if (noDevice) {
            for (int i = 0; i < 3; ++i) rt.frame(0.02f);
            for (const auto& e : rt.log().entries()) std::printf("%s\n", e.message.c_str());
            std::remove(conf.c_str());
            return audio.hasDevice() ? 1 : 0;
        }
        if (!audio.hasDevice()) {
            std::remove(conf.c_str());
            return 3;
        }
        std::vector<float> s(44100);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = 0.5f * static_cast<float>(
                              std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / 44100));
        ClipLibrary::add(std::make_shared<const AudioClip>("probe_tone", 44100, 1, std::move(s)));
        rt.CreateGameObject("Ears")->AddComponent<AudioListener>();
        auto* src = rt.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        src->transform().setPosition({std::strtof(argv[2], nullptr), 0, 0});
        src->spatialBlend = 1;
        src->loop = true;
        src->pitch = std::strtof(argv[3], nullptr);
        src->clip = "probe_tone";
        src->Play();
        const double seconds = std::strtod(argv[4], nullptr);
        const auto start = std::chrono::steady_clock::now();
        // The wave device mixes in real time, so the frames follow the wall clock.
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
            rt.frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        if (rt.log().count(Log::Level::Warning) > 0) rc = 4;
    }
    std::remove(conf.c_str());
    return rc;
}
