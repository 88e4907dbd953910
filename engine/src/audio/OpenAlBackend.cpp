/*
 * Plays the voices of the audio model through OpenAL sources, frame by frame. open() gets a device
 * and makes its context current, then the constructor fixes the listener and looks for optional
 * extensions. A frame is beginFrame, one render for each voice to be heard, then endFrame: the
 * first clears the touched marks, render sets them, and endFrame stops and recycles the voices
 * left unmarked. Sources return to a free list, while buffers and distortion slots stay cached
 * until the destructor. Failures are queued as messages for takeMessages.
 */
#include "OpenAlBackend.h"

#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Copies the pointer's bytes because standard C++ does not guarantee a cast from void* to a
// function pointer. A name the library does not know leaves fn null, which loadEffects tests for.
template <class F>
void loadProc(F& fn, const char* name) {
    void* p = alGetProcAddress(name);
    static_assert(sizeof(fn) == sizeof(p));
    std::memcpy(&fn, &p, sizeof(fn));
}

// The engine's axes (z ahead) to OpenAL's (z behind).
void toAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Points standard error at /dev/null while it lives. Probing for a device, OpenAL Soft and the ALSA library
// under it print their own diagnostics there; a machine without a sound card gets one line from the game
// instead of a screenful of theirs.
class QuietStandardError {
  public:
    QuietStandardError() {
        // Text buffered before this point still belongs on the real standard error.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, since it could not be put back
        // otherwise. The extra descriptor can be closed afterwards because STDERR_FILENO refers to
        // the same open file.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        // Flushed before the switch back, so that text buffered during the quiet period ends in
        // /dev/null too.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string& error) {
    // Its later warnings (a device lost while playing) would go to the player's terminal too; they are not
    // the player's business. An explicit setting wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = nullptr;
    {
        QuietStandardError quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        error = "no sound device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context that exists but cannot be made current is destroyed before its device is closed.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device refused a mixing context";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    // Distances and attenuation are applied by the model; the device only pans and mixes.
    alDistanceModel(AL_NONE);
    alDopplerFactor(1.0f);
    alListener3f(AL_POSITION, 0, 0, 0);
    alListener3f(AL_VELOCITY, 0, 0, 0);
    // The first three numbers are the facing direction, the last three the up direction. The
    // listener looks along -z, which is where toAl puts the engine's +z: (1, 2, 3) becomes (1, 2,
    // -3).
    const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.0f);
    // Extension queries and the calls above act on the current context, so open() must have set it
    // before constructing.
    radius_ = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
    if (alcIsExtensionPresent(device_, "ALC_EXT_EFX") == ALC_TRUE) loadEffects();
    // Drops any error left by the setup, so that it is not blamed on a later call.
    alGetError();
}

void OpenAlBackend::loadEffects() {
    loadProc(alGenFilters_, "alGenFilters");
    loadProc(alDeleteFilters_, "alDeleteFilters");
    loadProc(alFilteri_, "alFilteri");
    loadProc(alFilterf_, "alFilterf");
    loadProc(alGenEffects_, "alGenEffects");
    loadProc(alDeleteEffects_, "alDeleteEffects");
    loadProc(alEffecti_, "alEffecti");
    loadProc(alEffectf_, "alEffectf");
    loadProc(alGenAuxiliaryEffectSlots_, "alGenAuxiliaryEffectSlots");
    loadProc(alDeleteAuxiliaryEffectSlots_, "alDeleteAuxiliaryEffectSlots");
    loadProc(alAuxiliaryEffectSloti_, "alAuxiliaryEffectSloti");
    loadProc(alAuxiliaryEffectSlotf_, "alAuxiliaryEffectSlotf");
    // All or nothing: one missing function leaves efx_ false, and the other methods then stay away
    // from these pointers.
    efx_ = alGenFilters_ && alDeleteFilters_ && alFilteri_ && alFilterf_ && alGenEffects_ &&
           alDeleteEffects_ && alEffecti_ && alEffectf_ && alGenAuxiliaryEffectSlots_ &&
           alDeleteAuxiliaryEffectSlots_ && alAuxiliaryEffectSloti_ && alAuxiliaryEffectSlotf_;
}

OpenAlBackend::~OpenAlBackend() {
    alcMakeContextCurrent(context_);
    // A source must let go of its buffer before that buffer can be deleted, hence the stop and the
    // detach. A nonzero filter exists only if efx_ was true, so the delete function is loaded when
    // it is needed here.
    auto release = [this](VoiceState& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        if (v.filter) alDeleteFilters_(1, &v.filter);
    };
    // Sources go first, playing and free ones alike, because buffers and effect slots cannot be
    // deleted while a source still uses them.
    for (auto& [id, v] : voices_) release(v);
    for (auto& v : free_) release(v);
    for (auto& [level, es] : distortionSlots_) {
        alDeleteAuxiliaryEffectSlots_(1, &es.second);
        alDeleteEffects_(1, &es.first);
    }
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
    // The context must not be current when it is destroyed, and the device can be closed only
    // after its context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlBackend::note(const std::string& message) {
    // said_ is never emptied, so a failure that repeats each frame is reported once in the life of
    // the backend, even after takeMessages has cleared messages_.
    if (std::find(said_.begin(), said_.end(), message) != said_.end()) return;
    said_.push_back(message);
    messages_.push_back(message);
}

std::vector<std::string> OpenAlBackend::takeMessages() {
    std::vector<std::string> out;
    out.swap(messages_);
    return out;
}

ALuint OpenAlBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip, bool mono) {
    // A clip that is mono already drops the flag, so positional and plain uses of it share one
    // buffer.
    mono = mono && clip->channels() > 1;
    // The key is built before the surround case below changes mono, so the next request with the
    // same arguments finds the entry.
    const BufferKey key{clip.get(), mono};
    if (auto it = buffers_.find(key); it != buffers_.end()) return it->second.id;
    ALenum format = 0;
    const int channels = mono ? 1 : clip->channels();
    if (channels == 1) format = AL_FORMAT_MONO16;
    if (channels == 2) format = AL_FORMAT_STEREO16;
    if (format == 0) {
        // Surround files are heard as their mono mix.
        mono = true;
        format = AL_FORMAT_MONO16;
    }
    const std::vector<int16_t> pcm = mono ? clip->toMonoInt16() : clip->toInt16();
    // Clears older errors, so that the check below speaks only of this buffer.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        if (id) alDeleteBuffers(1, &id);
        note("the sound device could not take the clip \"" + clip->name() + "\"");
        // Zero means no buffer. The failure is not cached, so a later call for the clip tries
        // again.
        return 0;
    }
    buffers_[key] = Buffer{clip, id};
    return id;
}

ALuint OpenAlBackend::distortionSlot(float level) {
    // Levels are rounded to steps of 0.05 so that voices with similar levels share a slot: 0.33
    // gives 6.6, rounded to 7, and an effect level of 0.35. Anything below 0.025 rounds to 0 and
    // gets no slot.
    const int q = static_cast<int>(std::lround(level * 20.0f));
    if (q <= 0) return 0;
    if (auto it = distortionSlots_.find(q); it != distortionSlots_.end()) return it->second.second;
    alGetError();
    ALuint effect = 0, slot = 0;
    alGenEffects_(1, &effect);
    alEffecti_(effect, AL_EFFECT_TYPE, AL_EFFECT_DISTORTION);
    alEffectf_(effect, AL_DISTORTION_EDGE, static_cast<float>(q) / 20.0f);
    alEffectf_(effect, AL_DISTORTION_GAIN, 0.5f);
    alGenAuxiliaryEffectSlots_(1, &slot);
    alAuxiliaryEffectSloti_(slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    // The send carries the distorted copy at the filter's level; the dry path is ducked to match.
    alAuxiliaryEffectSlotf_(slot, AL_EFFECTSLOT_GAIN, static_cast<float>(q) / 20.0f);
    if (alGetError() != AL_NO_ERROR) {
        if (slot) alDeleteAuxiliaryEffectSlots_(1, &slot);
        if (effect) alDeleteEffects_(1, &effect);
        note("the sound device has no distortion effect; distortion filters are not heard");
        // The failure is cached as slot 0, so later calls for this level return at once without
        // trying the device again.
        distortionSlots_[q] = {0, 0};
        return 0;
    }
    distortionSlots_[q] = {effect, slot};
    return slot;
}

void OpenAlBackend::beginFrame() {
    for (auto& [id, v] : voices_) v.touched = false;
}

void OpenAlBackend::render(const AudioSource::Voice& voice, const SourceMix& mix, bool paused) {
    auto it = voices_.find(voice.id);
    if (it == voices_.end()) {
        VoiceState v;
        if (!free_.empty()) {
            // A recycled voice brings its source and filter along, so nothing has to be generated.
            v = free_.back();
            free_.pop_back();
        } else {
            alGetError();
            alGenSources(1, &v.source);
            if (alGetError() != AL_NO_ERROR) {
                note("the sound device has no free voices; some sounds are not heard");
                // Nothing was entered in voices_, so the next render of this voice tries again
                // from the start.
                return;
            }
            if (efx_) alGenFilters_(1, &v.filter);
        }
        // OpenAL positions only mono buffers, so a voice with any spatial blend gets the mono mix.
        // The choice is made when the voice starts and is kept while it plays.
        const ALuint buffer = bufferFor(voice.clip, mix.spatialBlend > 0);
        if (buffer == 0) {
            free_.push_back(v);
            return;
        }
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        // The offset refers to the attached buffer, so it is set after AL_BUFFER.
        alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(voice.position));
        it = voices_.emplace(voice.id, v).first;
        it->second.paused = true;  // started below
    }
    VoiceState& v = it->second;
    v.touched = true;

    const ALuint s = v.source;
    alSourcei(s, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_GAIN, std::clamp(mix.gain * voice.volumeScale, 0.0f, 1.0f));
    alSourcef(s, AL_PITCH, std::clamp(mix.pitch, 0.0f, 10.0f));
    ALfloat p[3], vel[3];
    toAl(mix.direction, p);
    toAl(mix.velocity, vel);
    alSourcefv(s, AL_POSITION, p);
    alSourcefv(s, AL_VELOCITY, vel);
    // A partly positional sound is spread around the listener instead of coming from one point.
    if (radius_)
        alSourcef(s, AL_SOURCE_RADIUS, mix.direction.magnitude() > 0 ? 1.0f - mix.spatialBlend : 0.0f);

    if (efx_ && v.filter) {
        alFilteri_(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        // Full distortion halves the dry path: 0.6 leaves a gain of 0.7.
        alFilterf_(v.filter, AL_LOWPASS_GAIN, 1.0f - 0.5f * mix.distortion);
        alFilterf_(v.filter, AL_LOWPASS_GAINHF, std::clamp(mix.lowpassGain, 0.0f, 1.0f));
        // OpenAL copies the filter's settings when it is attached, so it is attached again after
        // each change.
        alSourcei(s, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
        const ALuint slot = mix.distortion > 0 ? distortionSlot(mix.distortion) : 0;
        alSource3i(s, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot), 0, AL_FILTER_NULL);
    }

    // Play and pause are issued only on a change, because playing a source that is already playing
    // restarts it from the beginning.
    if (paused && !v.paused) alSourcePause(s);
    if (!paused && v.paused) alSourcePlay(s);
    v.paused = paused;
}

void OpenAlBackend::endFrame() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.touched) {
            ++it;
            continue;
        }
        alSourceStop(it->second.source);
        // The source must be stopped before its buffer can be detached. Clearing the send as well
        // keeps a recycled source from feeding the distortion slot of its former voice.
        alSourcei(it->second.source, AL_BUFFER, 0);
        if (efx_) alSource3i(it->second.source, AL_AUXILIARY_SEND_FILTER, 0, 0, AL_FILTER_NULL);
        free_.push_back(it->second);
        it = voices_.erase(it);
    }
    alGetError();
}

}  // namespace engine
