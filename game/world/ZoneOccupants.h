// The colliders of one tag inside a trigger volume. A vehicle touches a volume with several colliders,
// so "inside" means at least one of them is: leaving with one while another is still in keeps it true.
// A collider switched off or destroyed while inside stops counting.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/physics/Collider.h"

namespace game {

class ZoneOccupants {
  public:
    // True when the collider carries `tag` and was not already counted.
    bool enter(engine::Collider* other, std::string_view tag);
    void exit(engine::Collider* other);
    // Drops colliders that are gone or switched off; true while any is left.
    bool any(engine::Runtime& rt);

  private:
    struct Inside {
        engine::Collider* collider;
        uint64_t objectId;
    };
    std::vector<Inside> inside_;
};

}  // namespace game
