/*
 * Lists tagged colliders between enter and exit; any() first prunes the list against the objects
 * still alive.
 */
#include "game/world/ZoneOccupants.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace game {

bool ZoneOccupants::enter(engine::Collider* other, std::string_view tag) {
    if (!other || !other->gameObject()->CompareTag(tag)) return false;
    for (const Inside& i : inside_)
        if (i.collider == other) return false;
    inside_.push_back({other, other->gameObject()->id()});
    return true;
}

void ZoneOccupants::exit(engine::Collider* other) {
    std::erase_if(inside_, [other](const Inside& i) { return i.collider == other; });
}

bool ZoneOccupants::any(engine::Runtime& rt) {
    // The stored pointer may be stale, so it is only compared with the components of the object
    // found by id, and dereferenced once one matches.
    std::erase_if(inside_, [&rt](const Inside& i) {
        engine::GameObject* o = rt.objectById(i.objectId);
        if (!o) return true;
        for (const auto& c : o->components())
            if (c.get() == i.collider) return !i.collider->isActiveAndEnabled();
        return true;
    });
    return !inside_.empty();
}

}  // namespace game
