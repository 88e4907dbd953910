// A sound clip in memory: interleaved float samples in -1…1 at a sample rate, with one or more channels.
// Clips are read from RIFF/WAVE files (8/16/24/32-bit PCM and 32/64-bit float, plain or extensible headers)
// and written as 16-bit PCM by the sound generator. A damaged or unsupported file gives an error naming
// the file and what is wrong; it never crashes and never yields a half-read clip.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

struct [[nodiscard]] ClipLoadResult {
    std::shared_ptr<const AudioClip> clip;
    std::string error;  // empty on success
    explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
  public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 384000;

    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Interleaved, frames() * channels() values.
    const std::vector<float>& samples() const { return samples_; }
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
    // 16-bit copies for playback devices; the mono one averages the channels.
    std::vector<int16_t> toInt16() const;
    std::vector<int16_t> toMonoInt16() const;

    // `name` defaults to the file's stem.
    static ClipLoadResult loadWav(const std::string& path, std::string name = {});
    // `what` names the data in error messages (a path, usually).
    static ClipLoadResult parseWav(std::span<const uint8_t> bytes, const std::string& name,
                                   const std::string& what);
    // 16-bit PCM. Returns an error message, empty on success.
    [[nodiscard]] std::string saveWav(const std::string& path) const;
    std::vector<uint8_t> encodeWav16() const;

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace engine
