// The tags the toll plazas and gates compare. Which objects carry them is scene data: the player's
// vehicle is "Player" (some of its marker boxes "dirt" or "spawn"); the traffic package tags its cars
// "TrafficCar", "Trozoba" or "Slaporra".
#pragma once

#include <array>
#include <string_view>

#include "engine/physics/Collider.h"

namespace game::toll {

using Tags = std::array<std::string_view, 3>;

inline bool tagged(const engine::Collider* c, const Tags& tags) {
    if (!c) return false;
    for (std::string_view t : tags)
        if (c->gameObject()->CompareTag(t)) return true;
    return false;
}

inline constexpr Tags kPlayerLane{"dirt", "Player", "spawn"};
inline constexpr Tags kBoothExit{"Trozoba", "Player", "TrafficCar"};
inline constexpr Tags kTrafficLane{"Trozoba", "TrafficCar", "Slaporra"};

inline constexpr float kToll = 80.0f;

}  // namespace game::toll
