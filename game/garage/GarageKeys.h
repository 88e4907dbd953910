// The preference-store keys of the garage: the vehicle the player drives and the colour chosen per
// vehicle.
#pragma once

#include <string>

namespace game::keys {

// The catalogue index (0 … 10) of the vehicle the driving scenes put on the road and paint.
inline constexpr const char* TruckID = "TruckID";

// "TruckColor0", "TruckColor1", …: the colour index chosen for vehicle `id`.
inline std::string truckColor(int id) {
    return "TruckColor" + std::to_string(id);
}

}  // namespace game::keys
