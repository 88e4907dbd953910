// Renders the audio model with OpenAL Soft: one AL source per playing voice, positioned relative to a
// listener fixed at the origin (all spatial work is done by AudioSystem, so the device mixes exactly
// what the model says), EFX low-pass and distortion where the device has the extension.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

class OpenAlBackend {
  public:
    // Null (and `error` set) when there is no device or no context.
    static std::unique_ptr<OpenAlBackend> open(std::string& error);
    ~OpenAlBackend();
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    bool hasEffects() const { return efx_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // Messages worth logging once (out of sources, AL errors).
    std::vector<std::string> takeMessages();

    void beginFrame();
    void render(const AudioSource::Voice& voice, const SourceMix& mix, bool paused);
    // Stops and recycles the voices not rendered since beginFrame.
    void endFrame();

  private:
    OpenAlBackend(ALCdevice* device, ALCcontext* context);
    struct VoiceState {
        ALuint source = 0;
        ALuint filter = 0;
        bool paused = false;
        bool touched = false;
    };
    struct BufferKey {
        const AudioClip* clip;
        bool mono;
        bool operator<(const BufferKey& o) const { return clip != o.clip ? clip < o.clip : mono < o.mono; }
    };
    struct Buffer {
        std::shared_ptr<const AudioClip> clip;  // keeps the key's pointer valid
        ALuint id = 0;
    };
    void loadEffects();
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip, bool mono);
    ALuint distortionSlot(float level);
    void note(const std::string& message);

    ALCdevice* device_;
    ALCcontext* context_;
    bool efx_ = false;
    bool radius_ = false;
    std::unordered_map<uint64_t, VoiceState> voices_;
    std::vector<VoiceState> free_;
    std::map<BufferKey, Buffer> buffers_;
    std::map<int, std::pair<ALuint, ALuint>> distortionSlots_;  // quantised level -> (effect, slot)
    std::vector<std::string> messages_;
    std::vector<std::string> said_;

    LPALGENFILTERS alGenFilters_ = nullptr;
    LPALDELETEFILTERS alDeleteFilters_ = nullptr;
    LPALFILTERI alFilteri_ = nullptr;
    LPALFILTERF alFilterf_ = nullptr;
    LPALGENEFFECTS alGenEffects_ = nullptr;
    LPALDELETEEFFECTS alDeleteEffects_ = nullptr;
    LPALEFFECTI alEffecti_ = nullptr;
    LPALEFFECTF alEffectf_ = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS alGenAuxiliaryEffectSlots_ = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS alDeleteAuxiliaryEffectSlots_ = nullptr;
    LPALAUXILIARYEFFECTSLOTI alAuxiliaryEffectSloti_ = nullptr;
    LPALAUXILIARYEFFECTSLOTF alAuxiliaryEffectSlotf_ = nullptr;
};

}  // namespace engine
