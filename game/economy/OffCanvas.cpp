/*
 * Keeps a list of the player's colliders in the volume and reduces it to one flag, which onFrame()
 * copies to the panel. The list is pruned on exit and again each frame, so a collider that
 * vanishes without an exit call cannot hold the panel open.
 */
#include "game/economy/OffCanvas.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace game {

namespace {
constexpr const char* kPlayerTag = "Player";
}

void OffCanvas::onTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kPlayerTag)) return;
    for (const Inside& i : inside_)
        if (i.collider == other) return;
    inside_.push_back({other, other->gameObject()->id()});
    ToDentro = true;
}

void OffCanvas::onTriggerExit(engine::Collider* other) {
    std::erase_if(inside_, [other](const Inside& i) { return i.collider == other; });
    forgetGone();
    ToDentro = !inside_.empty();
}

// Finds the object by id and compares addresses first; the collider pointer is followed only after
// it turns up among that object's present components.
void OffCanvas::forgetGone() {
    engine::Runtime& rt = runtime();
    std::erase_if(inside_, [&rt](const Inside& i) {
        engine::GameObject* o = rt.objectById(i.objectId);
        if (!o) return true;
        for (const auto& c : o->components())
            if (c.get() == i.collider) return !i.collider->isActiveAndEnabled();
        return true;
    });
}

void OffCanvas::onFrame() {
    if (!inside_.empty()) {
        forgetGone();
        if (inside_.empty()) ToDentro = false;
    }
    if (Canvas1 && !Canvas1->isDestroyed() && Canvas1->activeSelf() != ToDentro) Canvas1->SetActive(ToDentro);
}

}  // namespace game

RV_DEFINE_TYPE(game::OffCanvas)
