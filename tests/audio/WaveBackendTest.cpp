// What the device really plays, checked through OpenAL Soft's wave-file output: a positional source is
// louder in the ear facing it and sounds higher with a higher pitch; with no device the game goes on
// silently and says so once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

extern char** environ;

namespace {

// Runs the probe with `args`; returns its exit code, and what it printed in `output`.
int runProbe(const std::vector<std::string>& args, std::string* output = nullptr) {
    const std::string outFile =
        std::filesystem::temp_directory_path() / ("rodovia-probe-out-" + std::to_string(::getpid()));
    std::vector<std::string> all = {WAVE_PROBE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, WAVE_PROBE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) {
        std::FILE* f = std::fopen(outFile.c_str(), "r");
        char buf[4096];
        size_t n = 0;
        while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0) output->append(buf, n);
        if (f) std::fclose(f);
    }
    std::remove(outFile.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

struct Heard {
    double left = 0, right = 0;  // RMS
    double crossingsPerSecond = 0;
};

Heard listen(float x, float pitch) {
    const std::string wav =
        std::filesystem::temp_directory_path() / ("rodovia-heard-" + std::to_string(::getpid()) + ".wav");
    const int rc = runProbe({wav, std::to_string(x), std::to_string(pitch), "0.6"});
    EXPECT_EQ(rc, 0) << "probe failed (3: the wave device did not open)";
    auto r = engine::AudioClip::loadWav(wav);
    std::remove(wav.c_str());
    EXPECT_TRUE(r) << r.error;
    Heard h;
    if (!r || r.clip->channels() != 2) return h;
    const auto& s = r.clip->samples();
    const size_t frames = r.clip->frames();
    // Skip the start, where the device was still warming up.
    const size_t from = frames / 4;
    // Zero crossings with hysteresis, so the device's near-silent tail does not count; the rate is
    // taken between the first and the last crossing.
    constexpr float kThreshold = 0.01f;
    int crossings = 0, sign = 0;
    size_t first = 0, last = 0;
    for (size_t f = from; f < frames; ++f) {
        const float l = s[2 * f], rr = s[2 * f + 1];
        h.left += l * l;
        h.right += rr * rr;
        const float mono = l + rr;
        const int now = mono > kThreshold ? 1 : mono < -kThreshold ? -1 : 0;
        if (now != 0 && now != sign) {
            if (sign != 0) {
                if (crossings == 0) first = f;
                last = f;
                ++crossings;
            }
            sign = now;
        }
    }
    const double n = static_cast<double>(frames - from);
    h.left = std::sqrt(h.left / n);
    h.right = std::sqrt(h.right / n);
    if (crossings > 1)
        h.crossingsPerSecond = (crossings - 1) / (static_cast<double>(last - first) / r.clip->sampleRate());
    return h;
}

TEST(WaveDevice, APositionalSourceIsLouderInTheEarFacingIt) {
    const Heard right = listen(5, 1), left = listen(-5, 1);
    EXPECT_GT(right.right, 0.01) << "the tone was heard";
    EXPECT_GT(right.right, 2 * right.left);
    EXPECT_GT(left.left, 2 * left.right);
    // A 440 Hz tone crosses zero 880 times a second.
    EXPECT_NEAR(right.crossingsPerSecond, 880, 10);
}

TEST(WaveDevice, AHigherPitchSoundsHigher) {
    const Heard normal = listen(5, 1), doubled = listen(5, 2);
    ASSERT_GT(normal.crossingsPerSecond, 0);
    EXPECT_NEAR(doubled.crossingsPerSecond / normal.crossingsPerSecond, 2.0, 0.03);
}

TEST(WaveDevice, WithNoDeviceTheGameRunsSilentlyAndSaysSoOnce) {
    std::string output;
    EXPECT_EQ(runProbe({"--no-device"}, &output), 0) << output;
    EXPECT_NE(output.find("no sound device; the game runs silently"), std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

}  // namespace
