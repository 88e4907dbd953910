/*
 * Forwards settings to the engine's quality settings, render globals, audio listener and clock. It
 * holds no state of its own, so a getter reports what is in force now, including values that a
 * quality level has just changed.
 */
#include "game/ui/GraphicsOutput.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/Screen.h"

namespace game::graphics {

namespace {
engine::QualitySettings& quality() {
    return engine::RenderGlobals::quality();
}
}  // namespace

int qualityLevel() {
    return quality().getQualityLevel();
}
int qualityLevelCount() {
    return quality().levelCount();
}
bool setQualityLevel(int level) {
    return quality().setQualityLevel(level);
}

int shadowQuality() {
    return static_cast<int>(quality().shadows());
}
void setShadowQuality(int q) {
    // Clamping before the cast keeps the enum within 0 to 2, so 5 becomes 2.
    quality().setShadows(static_cast<engine::ShadowQuality>(std::clamp(q, 0, 2)));
}
int antiAliasing() {
    return quality().antiAliasing();
}
void setAntiAliasing(int samples) {
    quality().setAntiAliasing(samples);
}
int anisotropicFiltering() {
    return static_cast<int>(quality().anisotropicFiltering());
}
void setAnisotropicFiltering(int value) {
    quality().setAnisotropicFiltering(static_cast<engine::AnisotropicFiltering>(std::clamp(value, 0, 2)));
}

int screenWidth() {
    return engine::Screen::width();
}
int screenHeight() {
    return engine::Screen::height();
}
void setRenderScale(float scale) {
    // A scale of 0.1 is raised to 0.25, and anything above 1 becomes 1.
    quality().setResolutionScale(std::clamp(scale, 0.25f, 1.0f));
}
float renderScale() {
    return quality().current().resolutionScale;
}

bool fog() {
    return engine::RenderGlobals::settings().fog;
}
void setFog(bool on) {
    engine::RenderGlobals::settings().fog = on;
}

void setListeningVolume(float volume) {
    engine::AudioListener::volume = std::clamp(volume, 0.0f, 1.0f);
}

void setSound(bool on, float volume) {
    // Off overwrites the volume with 0, so the caller has to remember the level to return to, as
    // PauseMenu does in volume_.
    engine::AudioListener::masterVolume = on ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
float soundVolume() {
    return engine::AudioListener::masterVolume;
}

void setTargetFrameRate(int fps) {
    // Without a current runtime the request is dropped.
    if (auto* rt = engine::Runtime::currentOrNull()) rt->time().targetFrameRate = fps;
}

}  // namespace game::graphics
