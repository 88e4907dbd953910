/*
 * Groups trigger events by vehicle so that a caller can act once per pass. Each collider is
 * resolved to one object whose id keys passes_; enter and exit then maintain that vehicle's list
 * of colliders inside and the time it was last there.
 */
#include "game/road/VehiclePasses.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

namespace {

// The joint that holds `body` as a trailer, or null.
engine::ConfigurableJoint* couplingOf(engine::Runtime& rt, const engine::Rigidbody* body) {
    if (!body) return nullptr;
    // This walks every joint in the scene, so controllerOf tries the cheaper parent lookup first.
    for (engine::ConfigurableJoint* j : rt.FindObjectsOfType<engine::ConfigurableJoint>())
        if (j->connectedBody == body && j->gameObject() != body->gameObject()) return j;
    return nullptr;
}

}  // namespace

RodoVehicleController* VehiclePasses::controllerOf(engine::Collider& c) {
    if (auto* v = c.gameObject()->GetComponentInParent<RodoVehicleController>()) return v;
    if (engine::ConfigurableJoint* j = couplingOf(c.runtime(), c.attachedRigidbody()))
        return j->gameObject()->GetComponentInParent<RodoVehicleController>();
    return nullptr;
}

engine::GameObject* VehiclePasses::vehicleOf(engine::Collider& c) {
    if (RodoVehicleController* v = controllerOf(c)) return v->gameObject();
    engine::Rigidbody* body = c.attachedRigidbody();
    // Reached when the joint's holder has no controller above it: the holder still stands for its
    // trailer.
    if (engine::ConfigurableJoint* j = couplingOf(c.runtime(), body)) return j->gameObject();
    return body ? body->gameObject() : c.gameObject();
}

void VehiclePasses::forgetGone(engine::Runtime& rt, Pass& p, float now) {
    const size_t before = p.inside.size();
    // The stored pointer may outlive its collider, so it is only compared until it turns up among
    // the components of the object found by id.
    std::erase_if(p.inside, [&rt](const Inside& i) {
        engine::GameObject* o = rt.objectById(i.objectId);
        if (!o) return true;
        for (const auto& comp : o->components())
            if (comp.get() == i.collider) return !i.collider->isActiveAndEnabled();
        return true;
    });
    if (before && p.inside.empty()) p.lastInside = now;
}

bool VehiclePasses::enter(engine::Collider& c, float now) {
    const uint64_t key = vehicleOf(c)->id();
    auto found = passes_.find(key);
    // Must be settled before passes_[key], which creates a missing entry.
    const bool fresh = found == passes_.end();
    Pass& p = passes_[key];
    if (!fresh) forgetGone(c.runtime(), p, now);
    // With the last presence at 10.0 s, an entry at 12.5 s continues the pass and one at 13.0 s
    // starts a new one.
    const bool newPass = fresh || (p.inside.empty() && now - p.lastInside >= kRearmSeconds);
    if (std::none_of(p.inside.begin(), p.inside.end(), [&c](const Inside& i) { return i.collider == &c; }))
        p.inside.push_back({&c, c.gameObject()->id()});
    p.lastInside = now;
    return newPass;
}

void VehiclePasses::exit(engine::Collider& c, float now) {
    auto found = passes_.find(vehicleOf(c)->id());
    if (found == passes_.end()) return;
    Pass& p = found->second;
    std::erase_if(p.inside, [&c](const Inside& i) { return i.collider == &c; });
    forgetGone(c.runtime(), p, now);
    // If the erase above emptied the list, forgetGone found nothing to remove and left the time
    // alone.
    if (p.inside.empty()) p.lastInside = now;
}

}  // namespace game
