/*
 * Static query front end over the current physics system's world. Each call goes straight to the
 * simulation, and sim colliders in the results are mapped back to their components through the
 * owner pointer that Collider::onEnable sets.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/sim/Collider.h"

namespace engine {

namespace {
// A hit without a sim collider keeps its point, normal and distance but gets a null component.
RaycastHit convert(const sim::RaycastHit& h) {
    RaycastHit r;
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    r.collider = h.collider ? Collider::of(h.collider->owner) : nullptr;
    return r;
}
// Looked up on every call, so no query holds on to a world from an earlier system.
sim::PhysicsWorld& world() {
    return PhysicsSystem::get().world();
}
}  // namespace

// Reads the collider when called, so it gives the body attached now, not the one at the time of
// the hit.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Vector3 Physics::gravity() {
    return world().gravity();
}
void Physics::setGravity(const Vector3& g) {
    world().setGravity(g);
}

bool Physics::Raycast(const Vector3& o, const Vector3& d, RaycastHit& hit, float maxDistance, uint32_t mask,
                      QueryTriggerInteraction q) {
    sim::RaycastHit h;
    // On a miss the caller's hit is left as it was.
    if (!world().raycast(o, d, h, maxDistance, mask, q)) return false;
    hit = convert(h);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& o, const Vector3& d, float maxDistance,
                                            uint32_t mask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    // Hits keep the order in which the world returns them.
    for (const sim::RaycastHit& h : world().raycastAll(o, d, maxDistance, mask, q)) out.push_back(convert(h));
    return out;
}

bool Physics::Linecast(const Vector3& a, const Vector3& b, RaycastHit& hit, uint32_t mask,
                       QueryTriggerInteraction q) {
    sim::RaycastHit h;
    if (!world().linecast(a, b, h, mask, q)) return false;
    hit = convert(h);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& c, float r, uint32_t mask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    for (sim::Collider* s : world().overlapSphere(c, r, mask, q))
        if (s->owner) out.push_back(Collider::of(s->owner));
    return out;
}

bool Physics::CheckSphere(const Vector3& c, float r, uint32_t mask, QueryTriggerInteraction q) {
    return world().checkSphere(c, r, mask, q);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    world().ignoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return world().getIgnoreLayerCollision(a, b);
}

}  // namespace engine
