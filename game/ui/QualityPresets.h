// The six quality presets the simpler graphics menus offer, from very low to very ultra. They use the
// quality levels 0, 1, 2, 3, 5 and 6 (level 4 has no preset).
#pragma once

namespace game::presets {

inline constexpr int kVeryLow = 0;
inline constexpr int kLow = 1;
inline constexpr int kMedium = 2;
inline constexpr int kHigh = 3;
inline constexpr int kUltra = 5;
inline constexpr int kVeryUltra = 6;

}  // namespace game::presets
