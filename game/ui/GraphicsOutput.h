// What the settings screens change in the running renderer and mixer, in one small place: the quality
// level and its single values (shadows, anti-aliasing, anisotropic filtering), the render resolution as a
// fraction of the window, the scene-wide fog, the player's sound switch and volume, the frame-rate target.
// Menus call these and never the render or audio modules directly, so the renderer can change how a value
// is carried out without touching the menus.
#pragma once

namespace game::graphics {

int qualityLevel();
int qualityLevelCount();
// Applies the level's own values; false for a level that does not exist.
bool setQualityLevel(int level);

int shadowQuality();  // 0 off, 1 hard only, 2 hard and soft
void setShadowQuality(int quality);
int antiAliasing();  // multisample count 0, 2, 4 or 8
void setAntiAliasing(int samples);
int anisotropicFiltering();  // 0 off, 1 on, 2 forced on
void setAnisotropicFiltering(int value);

int screenWidth();
int screenHeight();
// The scene is drawn at this fraction of the window's size (0.25 … 1) and scaled up to fill it.
void setRenderScale(float scale);
float renderScale();

bool fog();
void setFog(bool on);

// The listening volume of the active camera (0 … 1); every vehicle camera switch sets it again.
void setListeningVolume(float volume);

// The player's own sound setting, apart from the per-camera listening volume the vehicle cameras set.
void setSound(bool on, float volume);
float soundVolume();  // what is heard now: 0 when the sound is off

void setTargetFrameRate(int fps);

}  // namespace game::graphics
