#include "game/world/FloatingOrigin.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficManager.h"

namespace game {

void FloatingOrigin::onPhysicsStep() {
    engine::Vector3 p = transform().position();
    p.y = 0;
    if (p.magnitude() <= threshold) return;
    struct Motion {
        engine::Rigidbody* body;
        engine::Vector3 v, w;
    };
    std::vector<Motion> motions;
    for (engine::Transform* t : objects) {
        if (!t || !runtime().isAlive(t->gameObject())) continue;
        for (engine::Rigidbody* b : t->gameObject()->GetComponentsInChildren<engine::Rigidbody>(true))
            motions.push_back({b, b->velocity(), b->angularVelocity()});
    }
    for (engine::Transform* t : objects)
        if (t && runtime().isAlive(t->gameObject())) t->setPosition(t->position() - p);
    // The bodies take their new places at once, still moving as they were.
    for (const Motion& m : motions) {
        m.body->setVelocity(m.v);
        m.body->setAngularVelocity(m.w);
    }
    // The traffic's lanes are points of the world, and its cars are objects of their own.
    for (engine::TrafficManager* traffic : runtime().FindObjectsOfType<engine::TrafficManager>())
        traffic->shiftOrigin(-p);
    ++shifts;
}

}  // namespace game
