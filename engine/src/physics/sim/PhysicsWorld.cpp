/*
 * Steps a Bullet world for the engine's bodies, wheels and joints, then turns Bullet's contact
 * manifolds into enter, stay and exit events that queue up until they are drained. A step first
 * feeds in forces, wheel loads and joint drives; during the solve, the hooks on the Bullet world
 * limit depenetration speed, apply drag and stop fast bodies at what they would pass through. A
 * broadphase filter decides by layer, trigger flag and body kind which pairs exist. Contacts and
 * queries both go from a Bullet object and child index back to a collider through Impl::resolve,
 * and collider serials give pairs and results a stable order.
 */
#include "engine/physics/sim/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "engine/src/physics/sim/PhysicsWorldImpl.h"
#include "engine/src/physics/sim/SprungMass.h"

namespace engine::sim {

// ---------------------------------------------------------------------------------------------
// Bullet hooks

namespace {
// What a fast body's swept sphere may stop at: solid things its own contacts would meet, when moving
// towards them. What the sphere already touches where it starts (the road under a low car) is the
// discrete contacts' business; stopping there would freeze the body in place.
struct CcdSweep : public btCollisionWorld::ClosestConvexResultCallback {
    // The motion is kept at full length, because addSingleResult multiplies its length by the hit
    // fraction to get a distance.
    CcdSweep(const btVector3& from, const btVector3& to, btRigidBody* me, const LayerFilter* filter)
        : ClosestConvexResultCallback(from, to), me_(me), filter_(filter), motion_(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The filter call below needs this body's own broadphase proxy, so a body without one
        // sweeps against nothing.
        if (!o || o == me_ || !me_->getBroadphaseHandle()) return false;
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        if (o->getUserIndex() != kBodyObject && o->getUserIndex() != kColliderObject) return false;
        // The same filter as for ordinary pairs, so the sweep cannot stop a body at something on a
        // layer it passes through.
        return filter_->needBroadphaseCollision(me_->getBroadphaseHandle(), proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Returning without the base call leaves the closest hit as it was, so a surface further
        // along can still be taken.
        if (n.dot(motion_) >= 0) return 1.0f;  // moving away: no tunnelling to stop
        // With a motion of 2 m, a hit at fraction 0.004 lies 0.008 m along and is skipped, while
        // one at 0.25 lies 0.5 m along and counts.
        if (r.m_hitFraction * motion_.length() < kTouchDistance) return 1.0f;  // touching at the start
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

  private:
    btRigidBody* me_;
    const LayerFilter* filter_;
    btVector3 motion_;
};
}  // namespace

// Works in three passes: settle velocities and note where the fast bodies start, let Bullet move
// everything, then sweep from the old place to the new one and pull back those that hit something.
// The start poses must be taken before the base call, which overwrites them.
void RodoviaDynamicsWorld::integrateTransforms(btScalar timeStep) {
    struct Swept {
        btRigidBody* body;
        btTransform before;
        btVector3 centre;  // of the shape's bounds, in the body's frame
    };
    std::vector<Swept> swept;
    for (Body* b : impl_->bodies) {
        if (!b->inWorld_ || b->kinematic_) continue;
        b->applyDragAndLimits(timeStep);
        // Sleeping bodies and those with no motion threshold are left out, which saves them the
        // bounds and the sweep.
        if (b->ccdMode_ != CollisionDetectionMode::Discrete && b->body_->getCcdMotionThreshold() > 0 &&
            b->body_->isActive()) {
            btVector3 mn, mx;
            // Bounds under the identity transform are in the body's own frame, so the same centre
            // can be placed with both the old and the new pose.
            b->compound_->getAabb(btTransform::getIdentity(), mn, mx);
            swept.push_back({b->body_, b->body_->getWorldTransform(), (mn + mx) * 0.5f});
        }
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    // Bullet sweeps only convex bodies; ours are compounds, so fast ones are swept here: a sphere inside
    // the shape, from the middle of its bounds (the centre of mass may lie anywhere, even at road level).
    for (const Swept& s : swept) {
        btTransform after = s.body->getWorldTransform();
        const btVector3 from = s.before * s.centre;
        const btVector3 to = after * s.centre;
        // The centre's path includes what rotation adds when the centre lies off the body's
        // origin. Motions up to the threshold are left to the discrete contacts.
        if ((to - from).length2() <= s.body->getCcdSquareMotionThreshold()) continue;
        btSphereShape sphere(s.body->getCcdSweptSphereRadius());
        CcdSweep cb(from, to, s.body, &impl_->filter);
        convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                        btTransform(btQuaternion::getIdentity(), to), cb);
        if (cb.hasHit() && cb.m_closestHitFraction < 1.0f) {
            // The origin goes back by the part of the motion after the hit: with 4 m of motion and
            // a hit at 0.25, it goes back 3 m. The new rotation stays, and the velocity is not
            // touched here.
            after.setOrigin(after.getOrigin() - (to - from) * (1.0f - cb.m_closestHitFraction));
            s.body->setWorldTransform(after);
        }
    }
}

void RodoviaDynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        // This test comes before the force flag, so even a forced update passes over fixed
        // colliders; whoever moves one has to refresh its bounds.
        if (o->isStaticObject() && o->getUserIndex() == kColliderObject) continue;
        if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
    }
}

// Limits push-out speed by making deep contacts look shallower before the solver reads them. The
// solver corrects a depth at about depth * erp / dt, so the deepest allowed distance follows from
// the speed limit.
void RodoviaDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    // Bullet uses one or the other factor depending on how it corrects penetration; the larger
    // gives the tighter bound and so covers both.
    const float erp = std::max(info.m_erp, info.m_erp2);
    const float dt = info.m_timeStep;
    int n = getDispatcher()->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = getDispatcher()->getManifoldByIndexInternal(i);
        // Stays at this huge value when neither side is a dynamic body, and the manifold is then
        // skipped. With two dynamic bodies, the lower limit holds for both.
        float limit = 1e30f;
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()}) {
            if (o->getUserIndex() != kBodyObject) continue;
            auto* rb = static_cast<Body*>(o->getUserPointer());
            if (!rb->kinematic_) limit = std::min(limit, rb->maxDepenetrationVelocity);
        }
        if (limit >= 1e29f || erp <= 0 || dt <= 0) continue;
        // A limit of 10 with dt 0.02 and erp 0.2 gives -1 m, so a contact 1.5 m deep is solved as
        // 1 m deep. A negative limit counts as zero, which takes away all push-out.
        const float minDistance = -std::max(limit, 0.0f) * dt / erp;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& p = m->getContactPoint(j);
            // The change stays in the manifold, so collectEvents reports the clamped depth as the
            // separation. The clamp is at most zero, so a clamped point still counts as touching.
            if (p.m_distance1 < minDistance) p.m_distance1 = minDistance;
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
}

namespace {
struct ObjectInfo {
    Body* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
};

// Gathers what the filter needs from either kind of object. A body's own object is not reported as
// a trigger; a collider's object takes its body from the collider, which may have none. Other
// objects keep the defaults.
ObjectInfo classify(const btCollisionObject* o) {
    ObjectInfo info;
    if (o->getUserIndex() == kBodyObject) {
        info.body = static_cast<Body*>(o->getUserPointer());
        info.layer = info.body->layer();
    } else if (o->getUserIndex() == kColliderObject) {
        auto* c = static_cast<Collider*>(o->getUserPointer());
        info.body = c->attachedRigidbody();
        info.trigger = c->isTrigger();
        info.layer = c->layer();
    }
    info.dynamic = info.body && !info.body->isKinematic();
    return info;
}
}  // namespace

// Decides whether Bullet makes a pair at all, so a refused pair gets no manifold and no events.
// The answer is kept for as long as the pair lasts, which is why changes to the layer matrix need
// refilterAll.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    // Query helpers (overlap spheres) are not registered objects.
    if (!o0 || !o1 || o0->getUserIndex() == 0 || o1->getUserIndex() == 0) return true;
    ObjectInfo a = classify(o0), b = classify(o1);
    // Keeps a trigger from meeting the body it follows. The null check matters, as two colliders
    // without a body would otherwise count as sharing one.
    if (a.body && a.body == b.body) return false;
    if (!impl->layersCollide(a.layer, b.layer)) return false;
    // A trigger needs a body on one side; solid contacts need a moving (dynamic) body.
    if (a.trigger || b.trigger) return a.body || b.body;
    // A kinematic body against a fixed collider, or against another kinematic one, therefore makes
    // no solid pair, though a trigger would still notice it.
    return a.dynamic || b.dynamic;
}

namespace {
// Friction and bounce of a contact from both colliders' materials (Bullet alone would multiply them).
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    // For a compound, the index names the child that was hit, so each part of a body can have its
    // own material.
    const Collider* c0 = PhysicsWorld::Impl::resolve(w0->getCollisionObject(), index0);
    const Collider* c1 = PhysicsWorld::Impl::resolve(w1->getCollisionObject(), index1);
    // Stands in for a collider without a material, and for a side that resolves to no collider.
    static const PhysicMaterial fallback;
    const PhysicMaterial& m0 = c0 && c0->sharedMaterial() ? *c0->sharedMaterial() : fallback;
    const PhysicMaterial& m1 = c1 && c1->sharedMaterial() ? *c1->sharedMaterial() : fallback;
    // The stronger rule wins: Maximum over Multiply over Minimum over Average.
    auto friction = std::max(m0.frictionCombine, m1.frictionCombine);
    auto bounce = std::max(m0.bounceCombine, m1.bounceCombine);
    // Bullet takes a single friction value per contact, and the dynamic friction of both materials
    // supplies it.
    cp.m_combinedFriction = PhysicMaterial::Combine(m0.dynamicFriction, m1.dynamicFriction, friction);
    cp.m_combinedRestitution = PhysicMaterial::Combine(m0.bounciness, m1.bounciness, bounce);
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl

PhysicsWorld::Impl::Impl(PhysicsWorld* o)
    : owner(o), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config, this) {
    filter.impl = this;
    // This hook is global to Bullet and so shared by every world in the process. That works
    // because combineMaterials keeps no state of any one world.
    gContactAddedCallback = &combineMaterials;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Lets updateAabbs pass over sleeping objects instead of refreshing every bound in each step.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    // All layers collide with each other until ignoreLayerCollision clears bits.
    for (auto& m : layerMasks) m = PhysicsLayers::AllLayers;
}

// Members are destroyed in reverse order of declaration, so the world goes before the dispatcher,
// broadphase, solver and config it points to. Declaring it above them would break that.
PhysicsWorld::Impl::~Impl() = default;

Body* PhysicsWorld::Impl::bodyOf(const btCollisionObject* obj) {
    if (obj->getUserIndex() == kBodyObject) return static_cast<Body*>(obj->getUserPointer());
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer())->body_;
    return nullptr;
}

// The child index matters just for bodies, whose compound holds several colliders. A collider's
// own object stands for one collider, so whatever index comes with it, such as a mesh triangle, is
// ignored.
Collider* PhysicsWorld::Impl::resolve(const btCollisionObject* obj, int childIndex) {
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() == kBodyObject) {
        return static_cast<Body*>(obj->getUserPointer())->colliderForChild(childIndex);
    }
    return nullptr;
}

// Even for a destroyed collider, the id, tag and trigger flag are read from it, so it must still
// be alive when this is called. The receiver can then tell who left without following a pointer.
EventSide PhysicsWorld::Impl::side(Collider* c, bool destroyed) const {
    EventSide s;
    s.collider = destroyed ? nullptr : c;
    s.body = destroyed ? nullptr : c->body_;
    s.owner = destroyed ? nullptr : c->owner;
    s.ownerId = c->ownerId;
    s.tag = c->tag;
    s.isTrigger = c->trigger_;
    s.destroyed = destroyed;
    return s;
}

// Contacts and relative velocity stay at their defaults, as a pair that has ended has neither.
void PhysicsWorld::Impl::emitExit(const PairState& p, bool aDestroyed, bool bDestroyed) {
    PhysicsEvent e;
    e.type = p.trigger ? PhysicsEventType::TriggerExit : PhysicsEventType::CollisionExit;
    e.a = side(p.a, aDestroyed);
    e.b = side(p.b, bDestroyed);
    owner->events_.push_back(std::move(e));
}

// Ends the collider's pairs first, then clears its pointers from the queue if it is being
// destroyed. With `destroyed` false the events keep their pointers, since the collider lives on.
void PhysicsWorld::Impl::forgetCollider(Collider* c, bool destroyed) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.a == c || it->second.b == c) {
            emitExit(it->second, destroyed && it->second.a == c, destroyed && it->second.b == c);
            // erase returns the next entry, which keeps the loop valid while pairs are taken out.
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    if (!destroyed) return;
    // Events not yet drained must not point at the collider any more.
    for (PhysicsEvent& e : owner->events_) {
        for (EventSide* s : {&e.a, &e.b}) {
            if (s->collider == c) {
                s->collider = nullptr;
                s->body = nullptr;
                s->owner = nullptr;
                s->destroyed = true;
            }
        }
        for (ContactPoint& cp : e.contacts) {
            if (cp.thisCollider == c) cp.thisCollider = nullptr;
            if (cp.otherCollider == c) cp.otherCollider = nullptr;
        }
    }
}

// Builds the set of pairs touching now and compares it with the set from the last step: in both
// means stay, only in the new one enter, only in the old one exit. Several contacts, even from
// different manifolds, merge into one event when they join the same two colliders.
void PhysicsWorld::Impl::collectEvents() {
    std::map<std::pair<std::uint64_t, std::uint64_t>, PairState> current;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = resolve(o0, pt.m_index0);
            Collider* c1 = resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger_ || c1->trigger_;
            // At a gap of 0.005 m a solid contact counts as touching, but a trigger does not count
            // as entered.
            if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            // Bullet may list the two objects either way round. Ordering by serial gives one key
            // per pair: serials 7 and 3 become {3, 7} both ways, so a pair is found again in the
            // next step.
            const bool swap = c1->serial_ < c0->serial_;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            PairState& ps = current[{a->serial_, b->serial_}];
            // A null `a` means the map has just created this entry, so the pair's shared data is
            // filled in at its first contact.
            if (!ps.a) {
                ps.a = a;
                ps.b = b;
                ps.trigger = trigger;
                // The live velocities have been through the solver by now and would hide the
                // impact, so the stored ones are used. A side without a body counts as standing
                // still.
                Vector3 va = a->body_ ? a->body_->preStepVelocity_ : Vector3{};
                Vector3 vb = b->body_ ? b->body_->preStepVelocity_ : Vector3{};
                ps.relativeVelocity = va - vb;
            }
            if (!trigger) {
                // Bullet's normal points from body1 towards body0.
                Vector3 normal = fromBt(pt.m_normalWorldOnB);
                ContactPoint cp;
                // Whichever way the pair was swapped, the point lies on b's surface and the normal
                // points from b towards a.
                cp.point = fromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
                cp.normal = swap ? -normal : normal;
                cp.separation = pt.getDistance();
                cp.thisCollider = a;
                cp.otherCollider = b;
                ps.contacts.push_back(cp);
            }
        }
    }
    // The map runs in serial order, so events come out in the same order for the same pairs,
    // whatever order Bullet's manifolds have.
    for (auto& [key, ps] : current) {
        auto old = pairs.find(key);
        PhysicsEvent e;
        if (ps.trigger) {
            e.type = old == pairs.end() ? PhysicsEventType::TriggerEnter : PhysicsEventType::TriggerStay;
        } else {
            e.type = old == pairs.end() ? PhysicsEventType::CollisionEnter : PhysicsEventType::CollisionStay;
        }
        e.a = side(ps.a, false);
        e.b = side(ps.b, false);
        e.contacts = ps.contacts;
        e.relativeVelocity = ps.relativeVelocity;
        owner->events_.push_back(std::move(e));
    }
    // These states are from the last step, so their collider pointers must still hold.
    // forgetCollider sees to that by removing the pairs of a collider that goes away.
    for (auto& [key, ps] : pairs) {
        if (!current.count(key)) emitExit(ps, false, false);
    }
    pairs = std::move(current);
}

// Taking an object out drops its pairs, and putting it back makes the broadphase ask the filter
// again. This touches the whole world, so step runs it once for however many layer changes came
// before.
void PhysicsWorld::Impl::refilterAll() {
    // Bullet only filters new pairs: re-add everything so the matrix applies to existing overlaps too.
    for (Body* b : bodies) {
        if (b->inWorld_) {
            world.removeRigidBody(b->body_);
            world.addRigidBody(b->body_);
        }
    }
    for (Collider* c : colliders) {
        // Colliders without an object of their own, or whose object is not in the broadphase, are
        // passed over, so a refilter does not switch them on.
        if (c->object_ && c->object_->getBroadphaseHandle()) {
            world.removeCollisionObject(c->object_);
            world.addCollisionObject(c->object_);
        }
    }
    matrixDirty = false;
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}

// The loops run over copies, so a detach that takes its object off the list cannot upset them.
// Joints and wheels go before the colliders and bodies they work with.
PhysicsWorld::~PhysicsWorld() {
    // Owners may outlive the world: cut every link so their destructors do nothing here.
    for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(impl_->joints)) j->detachFromWorld();
    for (WheelCollider* w : std::vector<WheelCollider*>(impl_->wheels)) w->detachFromWorld();
    for (Collider* c : std::vector<Collider*>(impl_->colliders)) c->detachFromWorld();
    for (Body* b : std::vector<Body*>(impl_->bodies)) b->detachFromWorld();
}

void PhysicsWorld::setGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world.setGravity(toBt(g));
    // Bullet's setGravity writes the new value into its active bodies, so each body's own flags
    // are applied after it; in the other order Bullet's value would win.
    for (Body* b : impl_->bodies) b->applyFlags();
}

// Sets the rule in both directions, because layersCollide reads the mask of its first layer alone.
// Ignoring 3 and 5 clears bit 5 in mask 3 and bit 3 in mask 5. Layers out of range change nothing.
void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= PhysicsLayers::Count || b < 0 || b >= PhysicsLayers::Count) return;
    auto set = [&](int x, int y) {
        if (ignore) {
            impl_->layerMasks[x] &= ~(1u << y);
        } else {
            impl_->layerMasks[x] |= 1u << y;
        }
    };
    set(a, b);
    set(b, a);
    // Pairs that already overlap keep their old answer until the next step refilters them.
    impl_->matrixDirty = true;
}

// A layer out of range counts as colliding, so the answer for it is false.
bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    return !impl_->layersCollide(a, b);
}

std::uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
    if (layer < 0 || layer >= PhysicsLayers::Count) return PhysicsLayers::AllLayers;
    return impl_->layerMasks[layer];
}

// The order matters: pending layer changes first, then bodies, colliders, joints and wheels
// prepare their input, Bullet solves and moves, and the results are read back, with events last.
void PhysicsWorld::step(float dt) {
    // Written as a negated range so that NaN is refused too. A refused step does nothing at all
    // and is not counted.
    if (!(dt > 0.0f && dt <= 1.0f)) return;
    Impl& im = *impl_;
    lastDt_ = dt;
    im.dt = dt;
    if (im.matrixDirty) im.refilterAll();

    for (Body* b : im.bodies) b->beforeStep(dt);
    for (Collider* c : im.colliders) c->syncToBody();
    for (ConfigurableJoint* j : im.joints) {
        // A joint due for a rebuild gets it before its drives, so they are not applied to a
        // constraint about to be replaced.
        if (j->needsRebuild()) j->rebuild();
        j->applyDrives(dt);
    }

    const float g = gravity_.magnitude();
    for (Body* b : im.bodies) {
        if (!b->inWorld_ || b->kinematic_ || b->wheels_.empty()) continue;
        if (b->isSleeping()) {
            // A resting vehicle's wheels keep their contacts and skip their work until something would
            // move it.
            if (!b->wheelsDisturbed()) continue;
            b->wakeUp();
        }
        std::vector<WheelCollider*> active;
        for (WheelCollider* w : b->wheels_) {
            if (w->enabled) active.push_back(w);
        }
        if (active.empty()) continue;
        // Sprung masses in the body's plane, about the centre of mass.
        std::vector<Vector2> positions;
        positions.reserve(active.size());
        for (WheelCollider* w : active) {
            // The wheel's centre in the body's frame, measured from the centre of mass. Its height
            // is dropped, as the load split works in the x-z plane.
            Vector3 p = w->localPos_ + w->localRot_ * w->settings_->center - b->com_;
            positions.push_back({p.x, p.z});
        }
        // Results come back in the order of the positions, so index i means the same wheel in both
        // lists.
        std::vector<float> sprung = solveSprungMasses(positions, b->mass_);
        for (std::size_t i = 0; i < active.size(); ++i) active[i]->sprungMass_ = sprung[i];
        const int substeps = b->wheelSubsteps();
        // Each pass finishes for all wheels before the next begins, because solveGrip works on the
        // body's wheels together and needs every one prepared.
        for (WheelCollider* w : active) w->prepare(dt, substeps, g);
        WheelCollider::solveGrip(*b, active, dt);
        for (WheelCollider* w : active) {
            w->integrate(dt, substeps);
            // Stores the settings themselves rather than the pointer, so a later edit does not
            // change what this step is recorded as having used.
            w->stepped_ = *w->settings_;
            w->hasStepped_ = true;
        }
        b->steppedWheels_ = active.size();
    }

    // Zero substeps makes Bullet advance by exactly dt in one go, without saving up time or
    // interpolating poses.
    im.world.stepSimulation(dt, 0, dt);

    for (Body* b : im.bodies) b->afterStep();
    for (ConfigurableJoint* j : im.joints) j->checkBreak(dt);
    im.collectEvents();
    ++stepCount_;
}

// Swapping hands over the queue without copying and leaves it empty. Events pile up over steps
// until this is called, and once handed over they are out of forgetCollider's reach, so their
// pointers are not cleared if a collider is destroyed later.
std::vector<PhysicsEvent> PhysicsWorld::drainEvents() {
    std::vector<PhysicsEvent> out;
    out.swap(events_);
    return out;
}

std::vector<ConfigurableJoint*> PhysicsWorld::drainBrokenJoints() {
    std::vector<ConfigurableJoint*> out;
    out.swap(impl_->brokenJoints);
    return out;
}

// With several enabled terrains, the first in the list is returned. The cast relies on the shape
// type checked beside it.
TerrainCollider* PhysicsWorld::activeTerrain() const {
    for (Collider* c : impl_->colliders) {
        if (c->shapeType() == ColliderShape::Terrain && c->enabled()) return static_cast<TerrainCollider*>(c);
    }
    return nullptr;
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

// Entry of the segment from → to (box frame) into the box, by its slabs. A start inside gives no hit,
// as Bullet's own box ray does.
bool rayIntoBox(const btVector3& half, const btVector3& from, const btVector3& to, btScalar& fraction,
                btVector3& normal) {
    const btVector3 d = to - from;
    // The fractions of the segment at which it has entered and left every slab so far. Starting
    // leave at 1 rules out boxes beyond the segment's end.
    btScalar enter = -1.0f, leave = 1.0f;
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
        // A segment parallel to this pair of faces would divide by zero. It either runs between
        // them, and the axis sets no limit, or misses the box.
        if (d[a] == 0.0f) {
            if (from[a] < -half[a] || from[a] > half[a]) return false;
            continue;
        }
        btScalar t0 = (-half[a] - from[a]) / d[a];
        btScalar t1 = (half[a] - from[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        // The last slab entered gives the face. With half size 1 and a segment from x = -3 to x =
        // 1 through the middle, t0 is (-1 + 3) / 4 = 0.5, so the hit is at 0.5 on the -x face.
        if (t0 > enter) {
            enter = t0;
            axis = a;
        }
        leave = std::min(leave, t1);
    }
    // A negative entry means the start is inside the box or already past it; entering after
    // leaving means a miss. No axis is set when nothing raised enter, as with a segment of no
    // length.
    if (axis < 0 || enter < 0.0f || enter > leave) return false;
    normal.setZero();
    normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    fraction = enter;
    return true;
}

// Hands one child's results on with the child's index, as Bullet does for compounds.
struct ChildRayResult : public btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback* inner = nullptr;
    int child = 0;
    // The whole object has already passed the inner callback's check before its children are cast.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // This lives on the stack for the length of the call, so the inner callback must not keep
        // the pointer.
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        r.m_localShapeInfo = &info;
        btScalar out = inner->addSingleResult(r, normalInWorldSpace);
        // Copying the fraction back lets Bullet skip whatever lies behind the hit within the same
        // child.
        m_closestHitFraction = inner->m_closestHitFraction;
        return out;
    }
};

// Wraps the caller's callback and answers boxes inside needsCollision, where Bullet first offers
// each object. Returning false there keeps Bullet from casting the same object again; other shapes
// return true and come back through addSingleResult. Both ways keep the closest fraction equal to
// the inner one, which Bullet uses to cut the walk short.
struct ExactBoxRay : public btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback* inner = nullptr;
    btVector3 from, to;

    ExactBoxRay(btCollisionWorld::RayResultCallback& cb, const btVector3& f, const btVector3& t)
        : inner(&cb), from(f), to(t) {
        m_closestHitFraction = cb.m_closestHitFraction;
        m_flags = cb.m_flags;
    }

    // Bullet asks this of every object the ray's broadphase walk meets: boxes are answered here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!inner->needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // Bullet declares needsCollision const, but a hit found here has to lower the closest
            // fraction, hence the cast.
            const_cast<ExactBoxRay*>(this)->castBox(o, static_cast<const btBoxShape*>(shape),
                                                    o->getWorldTransform(), nullptr);
            return false;
        }
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const_cast<ExactBoxRay*>(this)->castCompound(o, static_cast<const btCompoundShape*>(shape));
            return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btScalar out = inner->addSingleResult(r, normalInWorldSpace);
        m_closestHitFraction = inner->m_closestHitFraction;
        return out;
    }

  private:
    void castBox(const btCollisionObject* o, const btBoxShape* box, const btTransform& t,
                 btCollisionWorld::LocalShapeInfo* info) {
        btScalar fraction;
        btVector3 normal;
        // Moving both ends into the box's frame keeps the fraction valid, since a rigid transform
        // does not change proportions along the segment.
        if (!rayIntoBox(box->getHalfExtentsWithMargin(), t.invXform(from), t.invXform(to), fraction, normal))
            return;
        // A callback that collects all hits leaves its fraction at 1, so boxes behind one another
        // get through here as well.
        if (fraction >= inner->m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult r(o, info, t.getBasis() * normal, fraction);
        addSingleResult(r, true);
    }

    void castCompound(const btCollisionObject* o, const btCompoundShape* compound) {
        const btTransform& world = o->getWorldTransform();
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            if (inner->m_closestHitFraction <= 0.0f) return;
            const btCollisionShape* child = compound->getChildShape(i);
            const btTransform t = world * compound->getChildTransform(i);
            if (child->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                btCollisionWorld::LocalShapeInfo info;
                info.m_shapePart = -1;
                // The child index travels as the triangle index, which is where QueryRayCallback
                // looks for it.
                info.m_triangleIndex = i;
                castBox(o, static_cast<const btBoxShape*>(child), t, &info);
                continue;
            }
            ChildRayResult childResult;
            childResult.inner = inner;
            childResult.child = i;
            childResult.m_closestHitFraction = inner->m_closestHitFraction;
            childResult.m_flags = inner->m_flags;
            // Casts against the child's shape and pose but names the compound as the object hit,
            // so resolve can find the collider from the body and child index.
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            const_cast<btCollisionObject*>(o), child, t, childResult);
            m_closestHitFraction = inner->m_closestHitFraction;
        }
    }
};

}  // namespace

void exactRayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& callback) {
    ExactBoxRay exact(callback, from, to);
    world.rayTest(from, to, exact);
}

namespace {

bool wantsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal) return w.queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}

bool colliderPasses(const Collider* c, std::uint32_t mask, bool triggers) {
    if (!c || !c->enabled()) return false;
    if (c->isTrigger() && !triggers) return false;
    const int layer = c->layer();
    // A layer without a bit in the mask passes every mask; the check also keeps the shift within
    // range.
    if (layer < 0 || layer >= PhysicsLayers::Count) return true;
    return (mask >> layer) & 1u;
}

struct QueryRayCallback : public btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    std::uint32_t mask = PhysicsLayers::AllLayers;
    bool triggers = true;
    bool all = false;
    btVector3 from, to;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o && (o->getUserIndex() == kBodyObject || o->getUserIndex() == kColliderObject);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Without shape info there is no child, and -1 is passed on.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl->resolve(r.m_collisionObject, child);
        // Returning the old fraction leaves the ray at its length, so a filtered collider does not
        // hide what is behind it.
        if (!colliderPasses(c, mask, triggers)) return m_closestHitFraction;
        RaycastHit h;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = fromBt(n.normalized());
        btVector3 p = from.lerp(to, r.m_hitFraction);
        h.point = fromBt(p);
        h.distance = (p - from).length();
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        m_collisionObject = r.m_collisionObject;
        // Leaving the fraction alone makes Bullet go on past this hit. In the other mode, each
        // accepted hit replaces the last and shortens the ray.
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        hits.assign(1, h);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

}  // namespace

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers) const {
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    // Keeps the end point finite when the caller asks for an endless ray.
    maxDistance = std::min(maxDistance, 1e6f);
    QueryRayCallback cb;
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = wantsTriggers(*this, triggers);
    cb.from = toBt(origin);
    cb.to = toBt(origin + dir * maxDistance);
    exactRayTest(impl_->world, cb.from, cb.to, cb);
    if (cb.hits.empty()) return false;
    hit = cb.hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) const {
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return {};
    maxDistance = std::min(maxDistance, 1e6f);
    QueryRayCallback cb;
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = wantsTriggers(*this, triggers);
    cb.all = true;
    cb.from = toBt(origin);
    cb.to = toBt(origin + dir * maxDistance);
    exactRayTest(impl_->world, cb.from, cb.to, cb);
    // One hit per collider (a mesh can be crossed twice), nearest first; ties in creation order.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->serial() < y.collider->serial();
    });
    std::vector<RaycastHit> out;
    // The hits are sorted by now, so the first one seen for a collider is its nearest and later
    // ones can go.
    for (const RaycastHit& h : cb.hits) {
        bool seen = std::any_of(out.begin(), out.end(),
                                [&](const RaycastHit& o) { return o.collider == h.collider; });
        if (!seen) out.push_back(h);
    }
    return out;
}

// The segment's length serves as the maximum distance. Equal ends return false before the
// division, and `hit` is then left unchanged.
bool PhysicsWorld::linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                            std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
    Vector3 d = end - start;
    float len = d.magnitude();
    if (len <= 0.0f) return false;
    return raycast(start, d / len, hit, len, layerMask, triggers);
}

namespace {
struct OverlapCallback : public btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    const btCollisionObject* probe = nullptr;
    std::uint32_t mask = PhysicsLayers::AllLayers;
    bool triggers = true;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o && o != probe && (o->getUserIndex() == kBodyObject || o->getUserIndex() == kColliderObject);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but apart; just touching or overlapping ones
        // count.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe may come as either side, and the child index has to be taken from the other
        // one.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = impl->resolve(other, firstIsProbe ? index1 : index0);
        // Several contact points or mesh triangles can lead to the same collider, which is listed
        // once.
        if (colliderPasses(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end()) {
            found.push_back(c);
        }
        return 0;
    }
};
}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vector3& center, float radius,
                                                   std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) const {
    // Refuses negative and NaN radii. A radius of zero is allowed and becomes a tiny sphere, which
    // makes it a point test.
    if (!(radius >= 0.0f)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is local to this call and is not added to the world, so the query leaves no trace
    // there.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback cb;
    cb.impl = impl_.get();
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = wantsTriggers(*this, triggers);
    impl_->world.contactTest(&probe, cb);
    // Creation order makes the result independent of how the broadphase happens to walk its tree.
    std::sort(cb.found.begin(), cb.found.end(),
              [](Collider* x, Collider* y) { return x->serial() < y->serial(); });
    return cb.found;
}

bool PhysicsWorld::checkSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                               QueryTriggerInteraction triggers) const {
    return !overlapSphere(center, radius, layerMask, triggers).empty();
}

}  // namespace engine::sim
