/*
 * Mirrors engine physics components into a separate simulation and brings the results back.
 * Bodies, colliders and joints own a sim object, made when the component is created, enabled or
 * first pushed, and they stay registered with PhysicsSystem while enabled. onPhysicsStep copies
 * their fields and transforms into the sim, steps the world, writes body poses back to the
 * transforms and then hands contact events to the components. Sim bodies and colliders carry a
 * user pointer to their component, which the event and query code follows to turn sim results into
 * engine types.
 */
#include <algorithm>

#include "engine/core/ContentPath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainFile.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/sim/Collider.h"
#include "engine/physics/sim/RigidBody.h"
#include "engine/physics/sim/TerrainCollider.h"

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
    // Collider is not registered as a component of its own here, so its TypeInfo gets its name by
    // hand. typeOf gives a const reference, hence the cast.
    const_cast<TypeInfo&>(typeOf<Collider>()).name = "Collider";
}

// ---- the system

PhysicsSystem& PhysicsSystem::of(Runtime& rt) {
    // The system is added to the runtime on first use, so components can be created or enabled in
    // any order without setting physics up beforehand.
    if (auto* s = rt.system<PhysicsSystem>()) return *s;
    return rt.addSystem(std::make_unique<PhysicsSystem>());
}

PhysicsSystem& PhysicsSystem::get() {
    return of(Runtime::current());
}

// The lists hold raw, non-owning pointers, and the linear search keeps a component from being
// entered twice and so pushed twice in one step. A component must leave its list before it is
// freed.
void PhysicsSystem::add(Rigidbody* b) {
    if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
}
void PhysicsSystem::remove(Rigidbody* b) {
    // Does nothing when the pointer is absent, so onDisable and onDestroy can both call it for the
    // same component.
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

// Called when a body becomes enabled: colliders that were enabled before it have settled on
// another body or on none, and must look again. Only registered colliders are visited; a disabled
// one looks up its body in its own onEnable.
void PhysicsSystem::reattachBelow(Rigidbody* b) {
    for (Collider* c : colliders_)
        if (c->transform().IsChildOf(&b->transform())) c->reattach();
}

// The order matters. Bodies go first so that colliders and joints are placed against up-to-date
// bodies, and the transforms are written before deliver, so callbacks see the poses that belong to
// the contacts they receive. The loops walk the member lists directly, so nothing called inside
// them may add or remove components; callbacks in deliver run after the loops and may do so.
void PhysicsSystem::onPhysicsStep(float dt) {
    for (Rigidbody* b : bodies_) {
        b->pushSettings();
        b->syncFromTransform();
    }
    for (Collider* c : colliders_) c->pushToSim();
    for (ConfigurableJoint* j : joints_) j->pushToSim();
    world_.step(dt);
    for (Rigidbody* b : bodies_) b->writeToTransform();
    deliver();
}

namespace {

Collider* componentOf(const sim::EventSide& s) {
    // user is an untyped pointer that Collider::onEnable filled with its own this, so the cast has
    // to name that same type. A null user gives a null result.
    return static_cast<Collider*>(s.user);
}

// The objects whose components hear about a collider's contacts: its own and its body's.
void listeners(Collider* c, std::vector<GameObject*>& out) {
    out.clear();
    if (!c || !c->gameObject()) return;
    out.push_back(c->gameObject());
    // The body's object is added only when it differs from the collider's own. With both on one
    // object, its components would otherwise receive each contact twice.
    if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject())
        out.push_back(rb->gameObject());
}

// Calls f on the live components of the given objects. The callbacks may add or remove components,
// so the loop works by index and not by iterator: n keeps components added meanwhile from being
// called, and the second bound stops the loop if the list shrinks. Starting with 3 components, one
// callback that adds a fourth still leaves 3 as the limit.
template <class F>
void each(const std::vector<GameObject*>& objects, F&& f) {
    for (GameObject* o : objects) {
        size_t n = o->components().size();
        for (size_t i = 0; i < n && i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->isCreated() && !c->isDestroyed()) f(c);
        }
    }
}

// Describes an event as seen from one side. The sim records velocity, normals and collider order
// from the view of side a, so for side b the vectors are negated and the colliders swapped: a
// relative velocity of (0, -3, 0) for a reads (0, 3, 0) for b.
Collision makeCollision(const sim::PhysicsEvent& e, bool fromA) {
    const sim::EventSide& other = fromA ? e.b : e.a;
    Collision col;
    col.collider = componentOf(other);
    col.rigidbody = col.collider ? col.collider->attachedRigidbody() : nullptr;
    col.gameObject = col.collider ? col.collider->gameObject() : nullptr;
    col.relativeVelocity = fromA ? e.relativeVelocity : -e.relativeVelocity;
    for (const sim::ContactPoint& p : e.contacts) {
        ContactPoint cp;
        cp.point = p.point;
        cp.separation = p.separation;
        Collider* a = static_cast<Collider*>(p.thisCollider ? p.thisCollider->user : nullptr);
        Collider* b = static_cast<Collider*>(p.otherCollider ? p.otherCollider->user : nullptr);
        cp.normal = fromA ? p.normal : -p.normal;
        cp.thisCollider = fromA ? a : b;
        cp.otherCollider = fromA ? b : a;
        col.contacts.push_back(cp);
    }
    return col;
}

}  // namespace

void PhysicsSystem::deliver() {
    // The events are moved into a local list first, so callbacks that touch the world do not
    // disturb the list being walked.
    std::vector<sim::PhysicsEvent> events = world_.drainEvents();
    std::vector<GameObject*> objs;
    for (const sim::PhysicsEvent& e : events) {
        // Each event is told twice, once to each side, with me and other swapping roles.
        for (int side = 0; side < 2; ++side) {
            const sim::EventSide& me = side == 0 ? e.a : e.b;
            const sim::EventSide& other = side == 0 ? e.b : e.a;
            // This test has to come before componentOf, because the user pointer of a destroyed
            // side must not be followed.
            if (me.destroyed || !me.user) continue;
            Collider* mine = componentOf(me);
            // An earlier callback in this same loop may have destroyed the component after the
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
                    // Built once per side and shared by all listeners of that side.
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

// ---- PhysicMaterial

const sim::PhysicMaterialPtr& PhysicMaterial::simMaterial() {
    // The sim material is made once and its fields are refreshed on each call. Colliders call this
    // on every push, so edits to friction or bounciness reach the sim, while the unchanged pointer
    // lets Collider::pushToSim see that it need not set the material again. The name is taken only
    // at creation.
    if (!sim_)
        sim_ = std::make_shared<sim::PhysicMaterial>(gameObject() ? gameObject()->name : std::string());
    sim_->dynamicFriction = dynamicFriction;
    sim_->staticFriction = staticFriction;
    sim_->bounciness = bounciness;
    sim_->frictionCombine = frictionCombine;
    sim_->bounceCombine = bounceCombine;
    return sim_;
}

// ---- Rigidbody

Rigidbody::Rigidbody() = default;
// Defined here, where sim::RigidBody is a complete type, since destroying the std::unique_ptr that
// holds it requires that.
Rigidbody::~Rigidbody() = default;

void Rigidbody::onCreate() {
    body_ = std::make_unique<sim::RigidBody>(PhysicsSystem::of(runtime()).world());
    body_->user = this;
    body_->ownerId = gameObject()->id();
    // The body exists from creation but stays out of the simulation until onEnable has given it
    // settings and a pose.
    body_->setEnabled(false);
}

// Relies on onCreate having made body_. Settings and pose go in before the body is switched on, so
// it never starts from default values, and the pose is recorded so that the first
// syncFromTransform finds nothing to do.
void Rigidbody::onEnable() {
    pushSettings();
    body_->setPose(transform().position(), transform().rotation());
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
    hasWritten_ = true;
    body_->setEnabled(true);
    PhysicsSystem& ps = PhysicsSystem::of(runtime());
    ps.add(this);
    // Must come after the body is enabled, because Collider::reattach passes over bodies that are
    // not active.
    ps.reattachBelow(this);
}

void Rigidbody::onDisable() {
    if (body_) body_->setEnabled(false);
    PhysicsSystem::of(runtime()).remove(this);
}

void Rigidbody::onDestroy() {
    PhysicsSystem& ps = PhysicsSystem::of(runtime());
    ps.remove(this);
    // Colliders that belonged to this body become fixed ones, or join a body further up.
    std::vector<Collider*> mine;
    for (Collider* c : ps.colliders())
        if (c->attachedRigidbody() == this) mine.push_back(c);
    // Released between collecting the colliders and reattaching them. reattach refuses a Rigidbody
    // without a sim body, so with body_ gone none of them can attach to this one again.
    body_.reset();
    for (Collider* c : mine) c->reattach();
}

// Copies the public fields to the sim body. Values that have a setter are compared first, so the
// setter runs only on a difference; the plain fields are simply overwritten.
void Rigidbody::pushSettings() {
    if (!body_) return;
    // Zero and negative masses are raised to 1e-7, which keeps the sim's mass positive: 0 becomes
    // 1e-7, while 2.5 passes unchanged.
    if (body_->mass() != mass) body_->setMass(mass > 1e-7f ? mass : 1e-7f);
    if (body_->useGravity() != useGravity) body_->setUseGravity(useGravity);
    if (body_->isKinematic() != isKinematic) body_->setIsKinematic(isKinematic);
    body_->drag = drag;
    body_->angularDrag = angularDrag;
    body_->maxAngularVelocity = maxAngularVelocity;
    body_->maxDepenetrationVelocity = maxDepenetrationVelocity;
    body_->interpolation = interpolation;
    if (body_->collisionDetectionMode() != collisionDetectionMode)
        body_->setCollisionDetectionMode(collisionDetectionMode);
    if (body_->constraints() != static_cast<uint32_t>(constraints))
        body_->setConstraints(static_cast<uint32_t>(constraints));
    if (body_->layer() != gameObject()->layer()) body_->setLayer(gameObject()->layer());
}

// Detects a transform moved by something other than physics by comparing it exactly with the pose
// last recorded. If it is unchanged the sim keeps its own pose, so the simulation is not disturbed
// by its own output.
void Rigidbody::syncFromTransform() {
    if (!body_) return;
    Vector3 p = transform().position();
    Quaternion q = transform().rotation();
    if (hasWritten_ && p == writtenPosition_ && q == writtenRotation_) return;
    // A kinematic body is sent to the new pose as a movement, while a dynamic one is placed there
    // directly.
    if (isKinematic) {
        body_->movePosition(p);
        body_->moveRotation(q);
    } else {
        body_->setPose(p, q);
    }
    writtenPosition_ = p;
    writtenRotation_ = q;
    hasWritten_ = true;
}

void Rigidbody::writeToTransform() {
    if (!body_ || !isActiveAndEnabled()) return;
    Vector3 p = body_->position();
    Quaternion q = body_->rotation();
    transform().setPosition(p);
    transform().setRotation(q);
    // Read back from the transform instead of reusing p and q. The transform may return a slightly
    // different value than it was given, and the exact comparison in syncFromTransform would then
    // take that for an outside move.
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
    hasWritten_ = true;
}

// From here on, getters fall back to zero or to the transform while there is no sim body, and
// setters and forces are dropped, not stored for later. Before onCreate and after onDestroy these
// calls therefore have no lasting effect.
Vector3 Rigidbody::centerOfMass() const {
    return body_ ? body_->centerOfMass() : Vector3{};
}
void Rigidbody::setCenterOfMass(const Vector3& local) {
    if (body_) body_->setCenterOfMass(local);
}
void Rigidbody::ResetCenterOfMass() {
    if (body_) body_->resetCenterOfMass();
}
Vector3 Rigidbody::worldCenterOfMass() const {
    return body_ ? body_->worldCenterOfMass() : transform().position();
}
Vector3 Rigidbody::velocity() const {
    return body_ ? body_->velocity() : Vector3{};
}
void Rigidbody::setVelocity(const Vector3& v) {
    if (body_) body_->setVelocity(v);
}
Vector3 Rigidbody::angularVelocity() const {
    return body_ ? body_->angularVelocity() : Vector3{};
}
void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (body_) body_->setAngularVelocity(w);
}
Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
    return body_ ? body_->getPointVelocity(p) : Vector3{};
}
Vector3 Rigidbody::position() const {
    return body_ ? body_->position() : transform().position();
}
Quaternion Rigidbody::rotation() const {
    return body_ ? body_->rotation() : transform().rotation();
}
void Rigidbody::AddForce(const Vector3& f, ForceMode m) {
    if (body_) body_->addForce(f, m);
}
void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode m) {
    if (body_) body_->addRelativeForce(f, m);
}
void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode m) {
    if (body_) body_->addForceAtPosition(f, p, m);
}
void Rigidbody::AddTorque(const Vector3& t, ForceMode m) {
    if (body_) body_->addTorque(t, m);
}
void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode m) {
    if (body_) body_->addRelativeTorque(t, m);
}
void Rigidbody::MovePosition(const Vector3& p) {
    if (!body_) return;
    body_->movePosition(p);
    // The transform follows at once, and the new value is recorded so that the next
    // syncFromTransform does not send the same move again. Only the position is recorded;
    // MoveRotation does the same for the rotation.
    transform().setPosition(p);
    writtenPosition_ = transform().position();
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!body_) return;
    body_->moveRotation(q);
    transform().setRotation(q);
    writtenRotation_ = transform().rotation();
}
bool Rigidbody::IsSleeping() const {
    return body_ && body_->isSleeping();
}
void Rigidbody::Sleep() {
    if (body_) body_->sleep();
}
void Rigidbody::WakeUp() {
    if (body_) body_->wakeUp();
}

// ---- Collider

Collider::Collider() = default;
Collider::~Collider() = default;

// Creates the sim object that onEnable stores in sim_. Terrain overrides this to supply its own
// kind.
std::unique_ptr<sim::Collider> Collider::makeSim() {
    return std::make_unique<sim::Collider>(PhysicsSystem::of(runtime()).world());
}

void Collider::onEnable() {
    // The sim collider is made on the first enable and kept through later disables; onDestroy
    // frees it.
    if (!sim_) {
        sim_ = makeSim();
        sim_->user = this;
        sim_->ownerId = gameObject()->id();
    }
    shapeDirty_ = true;
    PhysicsSystem::of(runtime()).add(this);
    // Attachment comes before the push because pushToSim chooses between a local and a world pose
    // by attached_. Enabling comes last, when shape, pose, layer and material are all in place.
    reattach();
    pushToSim();
    sim_->setEnabled(true);
}

void Collider::onDisable() {
    if (sim_) sim_->setEnabled(false);
    PhysicsSystem::of(runtime()).remove(this);
}

void Collider::onDestroy() {
    PhysicsSystem::of(runtime()).remove(this);
    sim_.reset();
    attached_ = nullptr;
}

// Finds the body this collider moves with. A body that is disabled or has no sim body counts as
// none, and the collider is then attached to nothing and placed by its world pose.
void Collider::reattach() {
    Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
    if (rb && (!rb->isActiveAndEnabled() || !rb->simBody())) rb = nullptr;
    attached_ = rb;
    if (sim_) sim_->attachTo(rb ? rb->simBody() : nullptr);
}

namespace {
// Pose of `t` in the frame of `frame`.
void relativePose(const Transform& frame, const Transform& t, Vector3& p, Quaternion& q) {
    Quaternion inv = frame.rotation().inverse();
    // The offset comes from world positions, so any scale in the hierarchy is already contained in
    // it. With an unrotated frame at (10, 0, 0) and t at (12, 1, 0), p is (2, 1, 0).
    p = inv * (t.position() - frame.position());
    q = (inv * t.rotation()).normalized();
}
// Mirrored objects have negative scale factors, but the sim is given sizes only: (-2, 1, 1)
// becomes (2, 1, 1).
Vector3 absScale(const Vector3& s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

// Brings the sim collider in line with the component; runs on enable and before each step. Most
// values are compared first, so an unchanged collider causes few sim updates.
void Collider::pushToSim() {
    if (!sim_) return;
    if (attached_ && !attached_->simBody()) reattach();
    if (shapeDirty_) {
        applyShape();
        // Cleared only after applyShape, because the mesh and terrain versions read the flag to
        // decide whether to rebuild.
        shapeDirty_ = false;
    } else {
        applyShape();  // cheap for primitives; they compare with what they set
    }
    Vector3 s = absScale(transform().lossyScale());
    if (sim_->scale() != s) sim_->setScale(s);
    if (attached_) {
        Vector3 p;
        Quaternion q;
        // An attached collider is placed relative to its body, so the body carries it along during
        // the step; an unattached one gets its world pose.
        relativePose(attached_->transform(), transform(), p, q);
        sim_->setLocalPose(p, q);
    } else {
        Vector3 p = transform().position();
        Quaternion q = transform().rotation();
        if (sim_->worldPosition() != p || sim_->worldRotation() != q) sim_->setWorldPose(p, q);
    }
    if (sim_->isTrigger() != isTrigger) sim_->setTrigger(isTrigger);
    if (sim_->layer() != gameObject()->layer()) sim_->setLayer(gameObject()->layer());
    if (sim_->tag != gameObject()->tag) sim_->tag = gameObject()->tag;
    sim::PhysicMaterialPtr m = sharedMaterial ? sharedMaterial->simMaterial() : nullptr;
    if (sim_->sharedMaterial() != m) sim_->setSharedMaterial(m);
}

void BoxCollider::applyShape() {
    // The shape type is tested too, since a new sim collider need not be a box yet, even if its
    // size and center happen to match.
    if (sim_->shapeType() != sim::ColliderShape::Box || sim_->size() != size || sim_->center() != center)
        sim_->setBox(size, center);
}

void SphereCollider::applyShape() {
    if (sim_->shapeType() != sim::ColliderShape::Sphere || sim_->radius() != radius ||
        sim_->center() != center)
        sim_->setSphere(radius, center);
}

void CapsuleCollider::applyShape() {
    if (sim_->shapeType() != sim::ColliderShape::Capsule || sim_->radius() != radius ||
        sim_->height() != height || sim_->direction() != direction || sim_->center() != center) {
        sim::Status st = sim_->setCapsule(radius, height, direction, center);
        // The sim can refuse the dimensions; the refusal is logged with the object's path and does
        // not stop the step.
        if (!st) runtime().log().error(gameObject()->path() + ": CapsuleCollider: " + st.message);
    }
}

void MeshCollider::SetMesh(std::vector<Vector3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    // The largest size_t is a count no vector can reach, so the next applyShape sees a change even
    // when the new mesh has as many vertices and triangles as the old one.
    appliedVertices_ = appliedTriangles_ = static_cast<size_t>(-1);
    shapeDirty_ = true;
}

void MeshCollider::applyShape() {
    // Only the element counts are compared, not the contents. Code that edits vertices in place or
    // flips convex without changing a count has to go through SetMesh, or set shapeDirty_, for the
    // change to reach the sim.
    if (!shapeDirty_ && appliedVertices_ == vertices.size() && appliedTriangles_ == triangles.size()) return;
    // Recorded before the mesh is handed over, so a mesh the sim rejects is reported once and not
    // again on each step.
    appliedVertices_ = vertices.size();
    appliedTriangles_ = triangles.size();
    if (vertices.empty()) return;
    // A convex shape is built from the vertices alone; the triangles matter only for the other
    // kind.
    sim::Status st = convex ? sim_->setConvex(vertices) : sim_->setMesh(vertices, triangles);
    if (!st) runtime().log().error(gameObject()->path() + ": MeshCollider: " + st.message);
}

// ---- WheelCollider

void WheelCollider::onEnable() {
    // A wheel is held in wheel_ and not in sim_, so enabling, disabling and pushing are written
    // out separately here.
    if (!wheel_) {
        wheel_ = std::make_unique<sim::WheelCollider>(PhysicsSystem::of(runtime()).world());
        wheel_->user = this;
        wheel_->ownerId = gameObject()->id();
    }
    PhysicsSystem::of(runtime()).add(this);
    Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
    attached_ = rb && rb->simBody() ? rb : nullptr;
    wheel_->attachTo(attached_ ? attached_->simBody() : nullptr);
    wheel_->enabled = true;
    pushToSim();
    // Replays a substep setting made before the wheel existed. A negative threshold means that
    // none is stored.
    if (pendingThreshold_ >= 0) ConfigureVehicleSubsteps(pendingThreshold_, pendingBelow_, pendingAbove_);
}

void WheelCollider::onDisable() {
    if (wheel_) wheel_->enabled = false;
    PhysicsSystem::of(runtime()).remove(this);
}

void WheelCollider::onDestroy() {
    PhysicsSystem::of(runtime()).remove(this);
    wheel_.reset();
    attached_ = nullptr;
}

void WheelCollider::pushToSim() {
    if (!wheel_) return;
    // The attachment is checked on each push, since the body may have lost or replaced its sim
    // body, or none was found yet. A wheel with no body repeats the search each step until one
    // appears.
    if (!attached_ || !attached_->simBody() || wheel_->attachedRigidbody() != attached_->simBody()) {
        Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
        attached_ = rb && rb->simBody() ? rb : nullptr;
        wheel_->attachTo(attached_ ? attached_->simBody() : nullptr);
    }
    wheel_->mass = mass;
    wheel_->radius = radius;
    wheel_->wheelDampingRate = wheelDampingRate;
    wheel_->suspensionDistance = suspensionDistance;
    wheel_->forceAppPointDistance = forceAppPointDistance;
    wheel_->center = center;
    wheel_->suspensionSpring = suspensionSpring;
    wheel_->forwardFriction = forwardFriction;
    wheel_->sidewaysFriction = sidewaysFriction;
    wheel_->motorTorque = motorTorque;
    wheel_->brakeTorque = brakeTorque;
    wheel_->steerAngle = steerAngle;
    wheel_->layer = gameObject()->layer();
    if (attached_) {
        Vector3 p;
        Quaternion q;
        relativePose(attached_->transform(), transform(), p, q);
        wheel_->setLocalPose(p, q);
    }
}

float WheelCollider::rpm() const {
    return wheel_ ? wheel_->rpm() : 0.0f;
}
bool WheelCollider::isGrounded() const {
    return wheel_ && wheel_->isGrounded();
}
float WheelCollider::sprungMass() const {
    return wheel_ ? wheel_->sprungMass() : 0.0f;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    sim::WheelHit h;
    // On failure hit is left as the caller passed it.
    if (!wheel_ || !wheel_->getGroundHit(h)) return false;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.forwardDir = h.forwardDir;
    hit.sidewaysDir = h.sidewaysDir;
    hit.force = h.force;
    hit.forwardSlip = h.forwardSlip;
    hit.sidewaysSlip = h.sidewaysSlip;
    hit.collider = h.collider ? static_cast<Collider*>(h.collider->user) : nullptr;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    // Without a sim wheel or a body there is no suspension to evaluate, so the plain transform
    // pose is returned.
    if (!wheel_ || !attached_) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    wheel_->getWorldPose(position, rotation);
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int below, int above) {
    // Stored in any case, and forwarded only when the wheel exists and has a body; onEnable passes
    // the stored values on again.
    pendingThreshold_ = speedThreshold;
    pendingBelow_ = below;
    pendingAbove_ = above;
    if (wheel_ && attached_) wheel_->configureVehicleSubsteps(speedThreshold, below, above);
}

// ---- Terrain

std::unique_ptr<sim::Collider> Terrain::makeSim() {
    return std::make_unique<sim::TerrainCollider>(PhysicsSystem::of(runtime()).world());
}

void Terrain::applyShape() {
    if (!shapeDirty_) return;
    // The cast holds because makeSim above creates a sim::TerrainCollider for this class.
    auto* t = static_cast<sim::TerrainCollider*>(sim_.get());
    if (!terrainFile.empty() && terrainFile != loadedFile_) {
        // Remembered before reading, so a file that fails is not read again until terrainFile
        // names a different one. After a failure the fields keep their earlier values, and those
        // are what setHeights receives below.
        loadedFile_ = terrainFile;
        std::string full, error;
        TerrainFileData d;
        if (!resolveContentPath(runtime().options().contentDir, terrainFile, full)) {
            error = "path \"" + terrainFile + "\" must be relative to the content folder and stay inside it";
        } else if (TerrainFile::read(full, d, error)) {
            resolutionX = d.resolutionX;
            resolutionZ = d.resolutionZ;
            size = d.size;
            heights = std::move(d.heights);
            alphamapWidth = d.alphamapWidth;
            alphamapHeight = d.alphamapHeight;
            alphamapLayers = d.alphamapLayers;
            alphamaps = std::move(d.alphamaps);
        }
        if (!error.empty())
            runtime().log().error(gameObject()->path() + ": Terrain.terrainFile: \"" + terrainFile +
                                  "\": " + error);
    }
    sim::Status st = t->setHeights(resolutionX, resolutionZ, heights, size);
    if (!st) runtime().log().error(gameObject()->path() + ": Terrain: " + st.message);
    if (alphamapLayers > 0) {
        st = t->setAlphamaps(alphamapWidth, alphamapHeight, alphamapLayers, alphamaps);
        if (!st) runtime().log().error(gameObject()->path() + ": Terrain: " + st.message);
    }
}

Terrain* Terrain::activeTerrain() {
    // Uses currentOrNull so that asking without a running runtime gives null.
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    return rt->FindObjectOfType<Terrain>();
}

// Returns the height above the terrain's own origin. If the sim reports 12.5 and the terrain
// stands at y = 10, the result is 2.5. Without a sim collider it is 0, which a caller cannot tell
// from real ground at that level.
float Terrain::SampleHeight(const Vector3& p) const {
    auto* t = static_cast<const sim::TerrainCollider*>(sim_.get());
    return t ? t->sampleHeight(p) - transform().position().y : 0.0f;
}

int Terrain::dominantLayerAt(const Vector3& p) const {
    auto* t = static_cast<const sim::TerrainCollider*>(sim_.get());
    // Here -1 stands for no layer, as 0 is a valid layer index.
    return t ? t->dominantLayerAt(p) : -1;
}

std::vector<float> Terrain::alphamapAt(const Vector3& p) const {
    auto* t = static_cast<const sim::TerrainCollider*>(sim_.get());
    if (!t) return {};
    auto w = t->alphamapAt(p);
    return w ? *w : std::vector<float>{};
}

Vector3 TerrainData::size() const {
    return terrain_->size;
}
int TerrainData::alphamapWidth() const {
    return terrain_->alphamapWidth;
}
int TerrainData::alphamapHeight() const {
    return terrain_->alphamapHeight;
}
int TerrainData::alphamapLayers() const {
    return terrain_->alphamapLayers;
}
std::vector<float> TerrainData::GetAlphamaps(int x, int z) const {
    const Terrain& t = *terrain_;
    if (x < 0 || z < 0 || x >= t.alphamapWidth || z >= t.alphamapHeight || t.alphamapLayers <= 0) return {};
    // Weights are stored row by row with all layers of one cell side by side. With width 4 and 3
    // layers, cell x = 1, z = 2 starts at (2 * 4 + 1) * 3 = 27 and covers entries 27 to 29. size_t
    // keeps the product from overflowing int on large maps.
    size_t base = (static_cast<size_t>(z) * t.alphamapWidth + x) * t.alphamapLayers;
    // The map array is public data and may be shorter than its stated dimensions, so the end of
    // the cell is checked as well.
    if (base + t.alphamapLayers > t.alphamaps.size()) return {};
    return {t.alphamaps.begin() + base, t.alphamaps.begin() + base + t.alphamapLayers};
}

// ---- ConfigurableJoint

ConfigurableJoint::ConfigurableJoint() = default;
ConfigurableJoint::~ConfigurableJoint() = default;

void ConfigurableJoint::onEnable() {
    PhysicsSystem::of(runtime()).add(this);
    pushToSim();
}

void ConfigurableJoint::onDisable() {
    if (joint_) {
        joint_->enabled = false;
        // The flag is a plain field, so the joint is told separately that its state has changed.
        joint_->markDirty();
    }
    PhysicsSystem::of(runtime()).remove(this);
}

void ConfigurableJoint::onDestroy() {
    PhysicsSystem::of(runtime()).remove(this);
    joint_.reset();
}

void ConfigurableJoint::pushToSim() {
    Rigidbody* own = GetComponent<Rigidbody>();
    // Without a sim body on the same object there is nothing to join. The joint stays registered,
    // so the next step tries again.
    if (!own || !own->simBody()) return;
    // The sim joint is bound to one body for life, so a new sim body means a new joint.
    if (!joint_ || joint_->body() != own->simBody()) {
        joint_ =
            std::make_unique<sim::ConfigurableJoint>(PhysicsSystem::of(runtime()).world(), *own->simBody());
    }
    sim::RigidBody* other =
        connectedBody && !connectedBody->isDestroyed() ? connectedBody->simBody() : nullptr;
    if (joint_->connectedBody() != other) joint_->setConnectedBody(other);
    joint_->anchor = anchor;
    joint_->connectedAnchor = connectedAnchor;
    joint_->autoConfigureConnectedAnchor = autoConfigureConnectedAnchor;
    joint_->xMotion = xMotion;
    joint_->yMotion = yMotion;
    joint_->zMotion = zMotion;
    joint_->angularXMotion = angularXMotion;
    joint_->angularYMotion = angularYMotion;
    joint_->angularZMotion = angularZMotion;
    joint_->linearLimit = linearLimit;
    joint_->xDrive = xDrive;
    joint_->yDrive = yDrive;
    joint_->zDrive = zDrive;
    joint_->rotationDriveMode = rotationDriveMode;
    joint_->connectedMassScale = connectedMassScale;
    joint_->massScale = massScale;
    joint_->enableCollision = enableCollision;
    joint_->breakForce = breakForce;
    // Undoes the switch-off in onDisable. That is why onDisable also unregisters the joint: a push
    // from the step loop would turn it on again.
    joint_->enabled = true;
}

bool ConfigurableJoint::broken() const {
    return joint_ && joint_->broken();
}
Vector3 ConfigurableJoint::currentForce() const {
    return joint_ ? joint_->currentForce() : Vector3{};
}

// ---- queries

namespace {
RaycastHit convert(const sim::RaycastHit& h) {
    RaycastHit r;
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    // A sim collider without a component still counts as a hit, but its collider is null, and
    // RaycastHit::rigidbody then returns null too.
    r.collider = h.collider ? static_cast<Collider*>(h.collider->user) : nullptr;
    return r;
}
// The queries below run on the world of the current runtime. They do not push components first, so
// a collider whose transform was just changed is found at the pose it was last given.
sim::PhysicsWorld& world() {
    return PhysicsSystem::get().world();
}
}  // namespace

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
    if (!world().raycast(o, d, h, maxDistance, mask, q)) return false;
    hit = convert(h);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& o, const Vector3& d, float maxDistance,
                                            uint32_t mask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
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
        if (s->user) out.push_back(static_cast<Collider*>(s->user));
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
