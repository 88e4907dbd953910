// The preference-store keys of the settings screen. "SomLigado" and "VolumeGeral" are the player's sound
// switch and volume; the others are the graphics choices and the turbo whistle.
#pragma once

namespace game::keys {

inline constexpr const char* quality = "quality";
inline constexpr const char* shadow = "shadow";
inline constexpr const char* antialiasing = "antialiasing";
inline constexpr const char* anisotropic = "anisotropic";
inline constexpr const char* resolution = "resolution";
inline constexpr const char* ResDefaultX = "ResDefaultX";
inline constexpr const char* ResDefaultY = "ResDefaultY";
inline constexpr const char* PenteTurbina = "PenteTurbina";
inline constexpr const char* SomLigado = "SomLigado";
inline constexpr const char* VolumeGeral = "VolumeGeral";

}  // namespace game::keys
