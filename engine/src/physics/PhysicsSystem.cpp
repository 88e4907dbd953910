/*
 * Runs the physics step for 3D and 2D components and reports 3D contacts to them. Components
 * register themselves in per-kind lists; onPhysicsStep pushes their state into the sim worlds,
 * steps them, copies body poses back to the transforms and finally calls deliver. deliver drains
 * the events of the 3D world and calls the matching handler on the objects of both sides, finding
 * the components through the owner that each sim collider carries.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/sim/Body.h"
#include "engine/physics/sim/Collider.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& r) {
    r.registerComponent<PhysicMaterial>("PhysicMaterial");
    r.registerComponent<Rigidbody>("Rigidbody");
    r.registerComponent<BoxCollider>("BoxCollider");
    r.registerComponent<SphereCollider>("SphereCollider");
    r.registerComponent<CapsuleCollider>("CapsuleCollider");
    r.registerComponent<MeshCollider>("MeshCollider");
    r.registerComponent<WheelCollider>("WheelCollider");
    r.registerComponent<Terrain>("Terrain");
    r.registerComponent<ConfigurableJoint>("ConfigurableJoint");
    r.registerComponent<Rigidbody2D>("Rigidbody2D");
    // Collider has no registration of its own in this list, so its name is written straight into
    // its TypeInfo.
    const_cast<TypeInfo&>(typeOf<Collider>()).name = "Collider";
}

// ---- the system

PhysicsSystem& PhysicsSystem::of(Runtime& rt) {
    // Adds the system on the first request, so callers never have to check for it.
    if (auto* s = rt.system<PhysicsSystem>()) return *s;
    return rt.addSystem(std::make_unique<PhysicsSystem>());
}

PhysicsSystem& PhysicsSystem::get() {
    return of(Runtime::current());
}

// Entries are non-owning and unique; a duplicate would be pushed and written back twice per step.
// Removing something that is not listed is harmless.
void PhysicsSystem::add(Rigidbody* b) {
    if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
}
void PhysicsSystem::remove(Rigidbody* b) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
}
void PhysicsSystem::add(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
void PhysicsSystem::remove(Collider* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}
void PhysicsSystem::add(ConfigurableJoint* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}
void PhysicsSystem::remove(ConfigurableJoint* j) {
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

// The 2D world is made on first request, so a program that never asks for it pays nothing for it.
sim::PhysicsWorld2D& PhysicsSystem::world2D() {
    if (!world2D_) world2D_ = std::make_unique<sim::PhysicsWorld2D>();
    return *world2D_;
}
void PhysicsSystem::add(Rigidbody2D* b) {
    if (std::find(bodies2D_.begin(), bodies2D_.end(), b) == bodies2D_.end()) bodies2D_.push_back(b);
}
void PhysicsSystem::remove(Rigidbody2D* b) {
    bodies2D_.erase(std::remove(bodies2D_.begin(), bodies2D_.end(), b), bodies2D_.end());
}

void PhysicsSystem::reattachBelow(Rigidbody* b) {
    for (Collider* c : colliders_)
        if (c->transform().IsChildOf(&b->transform())) c->reattach();
}

void PhysicsSystem::onPhysicsStep(float dt) {
    // Bodies are brought up to date before the colliders and joints that are placed against them,
    // and all of it before the step.
    for (Rigidbody* b : bodies_) {
        b->pushSettings();
        b->syncFromTransform();
    }
    for (Collider* c : colliders_) c->pushToSim();
    for (ConfigurableJoint* j : joints_) j->pushToSim();
    world_.step(dt);
    for (Rigidbody* b : bodies_) b->writeToTransform();
    // Tests the pointer instead of calling world2D(), which would create the world. The 2D step is
    // skipped when no 2D body is registered.
    if (world2D_ && !bodies2D_.empty()) {
        // 2D bodies push settings only; there is no separate transform sync as for the 3D ones.
        for (Rigidbody2D* b : bodies2D_) b->pushSettings();
        world2D_->step(dt);
        for (Rigidbody2D* b : bodies2D_) b->writeToTransform();
    }
    // Comes last, when the transforms hold the new poses and no component list is being walked, so
    // handlers may enable, disable or destroy components.
    deliver();
}

namespace {

Collider* componentOf(const sim::EventSide& s) {
    return Collider::of(s.owner);
}

// The objects whose components hear about a collider's contacts: its own and its body's.
void listeners(Collider* c, std::vector<GameObject*>& out) {
    out.clear();
    if (!c || !c->gameObject()) return;
    out.push_back(c->gameObject());
    // Skips the body's object when it is the collider's own, so its components hear each contact
    // once.
    if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject())
        out.push_back(rb->gameObject());
}

template <class F>
void each(const std::vector<GameObject*>& objects, F&& f) {
    for (GameObject* o : objects) {
        size_t n = o->components().size();
        // The index is checked against both the starting count and the current one: components
        // added by a handler wait for the next event, and a list that shrinks is not overrun.
        for (size_t i = 0; i < n && i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->isCreated() && !c->isDestroyed()) f(c);
        }
    }
}

Collision makeCollision(const sim::PhysicsEvent& e, bool fromA) {
    const sim::EventSide& other = fromA ? e.b : e.a;
    Collision col;
    col.collider = componentOf(other);
    col.rigidbody = col.collider ? col.collider->attachedRigidbody() : nullptr;
    col.gameObject = col.collider ? col.collider->gameObject() : nullptr;
    // Event data is written from side a's view. For side b a velocity of (2, 0, 0) turns into (-2,
    // 0, 0).
    col.relativeVelocity = fromA ? e.relativeVelocity : -e.relativeVelocity;
    for (const sim::ContactPoint& p : e.contacts) {
        Collider* a = p.thisCollider ? Collider::of(p.thisCollider->owner) : nullptr;
        Collider* b = p.otherCollider ? Collider::of(p.otherCollider->owner) : nullptr;
        // For side b the two colliders trade places, so thisCollider is the receiver's own in both
        // cases; the normal is reversed to match.
        ContactPoint cp = p.withColliders(fromA ? a : b, fromA ? b : a);
        if (!fromA) cp.normal = -p.normal;
        col.contacts.push_back(cp);
    }
    return col;
}

}  // namespace

void PhysicsSystem::deliver() {
    std::vector<sim::PhysicsEvent> events = world_.drainEvents();
    std::vector<GameObject*> objs;
    for (const sim::PhysicsEvent& e : events) {
        // Side 0 tells a about b, side 1 tells b about a.
        for (int side = 0; side < 2; ++side) {
            const sim::EventSide& me = side == 0 ? e.a : e.b;
            const sim::EventSide& other = side == 0 ? e.b : e.a;
            // Checked before the owner is looked up, so a destroyed side gets no callbacks.
            if (me.destroyed || !me.owner) continue;
            Collider* mine = componentOf(me);
            // A handler called earlier in this loop may have destroyed the component since the
            // event was recorded.
            if (mine->isDestroyed()) continue;
            listeners(mine, objs);
            Collider* theirs = componentOf(other);
            switch (e.type) {
                case sim::PhysicsEventType::TriggerEnter:
                    each(objs, [&](Component* c) { c->onTriggerEnter(theirs); });
                    break;
                case sim::PhysicsEventType::TriggerStay:
                    each(objs, [&](Component* c) { c->onTriggerStay(theirs); });
                    break;
                case sim::PhysicsEventType::TriggerExit:
                    each(objs, [&](Component* c) { c->onTriggerExit(theirs); });
                    break;
                case sim::PhysicsEventType::CollisionEnter: {
                    Collision col = makeCollision(e, side == 0);
                    each(objs, [&](Component* c) { c->onCollisionEnter(col); });
                    break;
                }
                case sim::PhysicsEventType::CollisionStay: {
                    Collision col = makeCollision(e, side == 0);
                    each(objs, [&](Component* c) { c->onCollisionStay(col); });
                    break;
                }
                case sim::PhysicsEventType::CollisionExit: {
                    Collision col = makeCollision(e, side == 0);
                    each(objs, [&](Component* c) { c->onCollisionExit(col); });
                    break;
                }
            }
        }
    }
}

}  // namespace engine
