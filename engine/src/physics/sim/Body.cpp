/*
 * Wraps one Bullet rigid body whose compound shape is built from the attached colliders. Callers
 * work with the object's origin while Bullet works with the centre of mass, so com_ is added or
 * removed wherever a pose crosses between them. A change of colliders runs through rebuildShape,
 * which goes on to the mass properties, flags and continuous collision settings. Around each step,
 * beforeStep turns kinematic move targets into velocities and afterStep keeps the two poses that
 * renderPose blends. After detachFromWorld, world_ is null and the Bullet object lives on until
 * the destructor.
 */
#include "engine/physics/sim/Body.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

#include "engine/src/physics/sim/PhysicsWorldImpl.h"

namespace engine::sim {

namespace {
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

float shapeVolume(const Collider& c) {
    // A mirrored collider has negative scale, which must not give a negative volume.
    Vector3 s{std::fabs(c.scale().x), std::fabs(c.scale().y), std::fabs(c.scale().z)};
    switch (c.shapeType()) {
        case ColliderShape::Box: {
            Vector3 d = Vector3::Scale(c.size(), s);
            return std::fabs(d.x * d.y * d.z);
        }
        case ColliderShape::Sphere: {
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 2, 1) becomes 1. The factor 4.18879 is 4/3 of pi.
            float r = c.radius() * std::max({s.x, s.y, s.z});
            return 4.18879f * r * r * r;
        }
        case ColliderShape::Capsule: {
            float r = c.radius();
            float h = c.height();
            // A cylinder between the caps plus one whole sphere: radius 0.5 and height 2 give
            // 0.785 + 0.524 = 1.309. A height below twice the radius leaves just the sphere.
            return Mathf::PI * r * r * std::max(0.0f, h - 2 * r) + 4.18879f * r * r * r;
        }
        default:
            return 0.0f;  // hulls and meshes use their bounds below
    }
}
}  // namespace

Body::Body(PhysicsWorld& world) : world_(&world) {
    PhysicsWorld::Impl& im = world.impl();
    serial_ = im.nextSerial++;
    compound_ = new btCompoundShape(true);
    // No motion state is passed, so poses are read from and written to the world transform
    // directly.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_, toBt(inertia_));
    body_ = new btRigidBody(info);
    body_->setUserPointer(this);
    body_->setUserIndex(kBodyObject);
    // Bullet's own damping stays off because applyDragAndLimits does the slowing; with both, drag
    // would count twice.
    body_->setDamping(0, 0);
    body_->setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Without this flag Bullet does not run its contact-added callback for this body's contacts.
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body_->setFriction(0.6f);
    im.bodies.push_back(this);
    updateMassProperties();
    addToWorld();
}

Body::~Body() {
    if (world_) {
        PhysicsWorld::Impl& im = world_->impl();
        removeFromWorld();
        // Colliders stay where they are, fixed in the world; wheels and joints lose their body.
        for (Collider* c : std::vector<Collider*>(colliders_)) {
            // The loop walks a copy because detachCollider erases from colliders_. A collider's
            // local pose is relative to its body, so the world pose is read before letting go and
            // put back afterwards.
            Vector3 p = c->worldPosition();
            Quaternion q = c->worldRotation();
            c->attachTo(nullptr);
            c->setWorldPose(p, q);
        }
        for (WheelCollider* w : std::vector<WheelCollider*>(wheels_)) w->attachTo(nullptr);
        for (ConfigurableJoint* j : im.joints) j->bodyGone(this);
        im.groundChanged(nullptr, this, true);
        im.bodies.erase(std::remove(im.bodies.begin(), im.bodies.end(), this), im.bodies.end());
    }
    // The rigid body points at the compound shape, so it goes first.
    delete body_;
    delete compound_;
}

// Cuts the links by clearing pointers directly, without rebuilding the shape for each collider.
// With world_ null, the destructor then skips its world clean-up and only frees the Bullet
// objects.
void Body::detachFromWorld() {
    removeFromWorld();
    for (Collider* c : colliders_) c->body_ = nullptr;
    for (WheelCollider* w : wheels_) w->body_ = nullptr;
    colliders_.clear();
    childColliders_.clear();
    wheels_.clear();
    world_ = nullptr;
}

void Body::addToWorld() {
    // Does nothing when the body is already in the world, so callers need not check.
    if (!world_ || inWorld_ || !enabled_) return;
    world_->impl().world.addRigidBody(body_);
    inWorld_ = true;
    // Gravity is taken from the world again, as it may have changed while the body was out.
    applyFlags();
    for (Collider* c : colliders_) c->refreshPlacement();
}

void Body::removeFromWorld() {
    if (!world_ || !inWorld_) return;
    // Constraints refer to the Bullet body, so they must be destroyed before it leaves the world.
    for (ConfigurableJoint* j : world_->impl().joints) {
        if (j->body_ == this || j->connected_ == this) j->destroyConstraint();
    }
    world_->impl().world.removeRigidBody(body_);
    inWorld_ = false;
    for (Collider* c : colliders_) c->refreshPlacement();
}

void Body::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!world_) return;
    if (on) {
        addToWorld();
        body_->activate(true);
    } else {
        // Runs before removeFromWorld, while the body is still in the world.
        for (Collider* c : colliders_) world_->impl().forgetCollider(c, false);
        removeFromWorld();
        world_->impl().groundChanged(nullptr, this, false);
    }
}

void Body::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (world_ && inWorld_) {
        // Removing and adding the body drops the broadphase pairs formed under the old layer, so
        // they are built again with the new one. layer_ must already be set by then.
        world_->impl().world.removeRigidBody(body_);
        world_->impl().world.addRigidBody(body_);
        applyFlags();
    }
}

Vector3 Body::bodyToObjectOffset() const {
    return com_;
}

Vector3 Body::position() const {
    const btTransform& t = body_->getWorldTransform();
    // Undoes the offset setPose adds: with com_ (0, 1, 0), no rotation and Bullet's origin at y =
    // 3, the object is at y = 2.
    return fromBt(t.getOrigin()) - fromBt(t.getRotation()) * com_;
}

Quaternion Body::rotation() const {
    return fromBt(body_->getWorldTransform().getRotation());
}

// Teleports the body. Both Bullet transforms and both render poses get the new value, so the jump
// yields neither a velocity nor a blend across the gap, and a waiting move target is dropped.
void Body::setPose(const Vector3& p, const Quaternion& q) {
    Quaternion r = q.normalized();
    btTransform t = toBt(p + r * com_, r);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    hasMoveTarget_ = false;
    prevPos_ = currPos_ = p;
    prevRot_ = currRot_ = r;
    if (world_ && inWorld_) {
        // Refreshes the bounds now, so queries made before the next step find the body in its new
        // place.
        world_->impl().world.updateSingleAabb(body_);
        body_->activate(true);
        world_->impl().groundChanged(nullptr, this, false);
    }
    for (Collider* c : colliders_) c->syncToBody();
}

void Body::setPosition(const Vector3& p) {
    setPose(p, rotation());
}
void Body::setRotation(const Quaternion& q) {
    setPose(position(), q);
}

void Body::movePosition(const Vector3& p) {
    if (!kinematic_) {
        setPose(p, hasMoveTarget_ ? moveRot_ : rotation());
        return;
    }
    // The first call fills in the other half from the current pose. movePosition and moveRotation
    // in the same step therefore combine into one target, and a repeated call replaces only its
    // own half.
    if (!hasMoveTarget_) moveRot_ = rotation();
    movePos_ = p;
    hasMoveTarget_ = true;
}

void Body::moveRotation(const Quaternion& q) {
    if (!kinematic_) {
        setPose(hasMoveTarget_ ? movePos_ : position(), q);
        return;
    }
    if (!hasMoveTarget_) movePos_ = position();
    moveRot_ = q.normalized();
    hasMoveTarget_ = true;
}

// Gives the pose to draw between steps, with alpha as the fraction of a step. Interpolate lags
// behind: from x = 2 to x = 3, alpha 0.25 gives 2.25. Extrapolate runs ahead: 5 m/s with a 0.02 s
// step and alpha 0.5 adds 0.05 m.
void Body::renderPose(float alpha, Vector3& p, Quaternion& q) const {
    alpha = Mathf::Clamp01(alpha);
    switch (interpolation) {
        case RigidbodyInterpolation::Interpolate:
            p = Vector3::Lerp(prevPos_, currPos_, alpha);
            q = Quaternion::Slerp(prevRot_, currRot_, alpha);
            return;
        case RigidbodyInterpolation::Extrapolate: {
            float t = alpha * (world_ ? world_->lastStepLength() : 0.02f);
            p = currPos_ + velocity() * t;
            Vector3 w = angularVelocity();
            float angle = w.magnitude() * t * Mathf::Rad2Deg;
            // A body without spin has no axis to normalize, so its rotation is used as it is.
            q = angle > 0 ? (Quaternion::AngleAxis(angle, w.normalized()) * currRot_).normalized() : currRot_;
            return;
        }
        case RigidbodyInterpolation::None:
            break;
    }
    p = position();
    q = rotation();
}

void Body::setMass(float kg) {
    // A NaN or infinite mass would spread into the inertia and is ignored. Smaller values are
    // raised to 1e-7, because Bullet takes a mass of zero as immovable.
    if (!std::isfinite(kg)) return;
    mass_ = std::max(kg, 1e-7f);
    updateMassProperties();
    wakeUp();  // its wheels carry another weight
}

void Body::setCenterOfMass(const Vector3& local) {
    // The pose is read before com_ changes, since position() depends on it. rebuildShape then sees
    // the new com_ with the old Bullet origin, and setPose corrects that: for an object at y = 2
    // whose com_ goes from 0 to 1 in y, Bullet's origin ends at 3.
    Vector3 p = position();
    Quaternion q = rotation();
    com_ = local;
    comExplicit_ = true;
    rebuildShape();
    setPose(p, q);
}

void Body::resetCenterOfMass() {
    Vector3 p = position();
    Quaternion q = rotation();
    // With the explicit mark cleared, rebuildShape works out com_ from the collider volumes again.
    comExplicit_ = false;
    rebuildShape();
    setPose(p, q);
}

Vector3 Body::worldCenterOfMass() const {
    // Bullet's origin is the centre of mass, so no offset is needed.
    return fromBt(body_->getWorldTransform().getOrigin());
}

Vector3 Body::inertiaTensor() const {
    return inertia_;
}

void Body::setUseGravity(bool on) {
    useGravity_ = on;
    applyFlags();
}

void Body::setIsKinematic(bool on) {
    if (on == kinematic_) return;
    kinematic_ = on;
    hasMoveTarget_ = false;
    int flags = body_->getCollisionFlags();
    flags = on ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
               : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setCollisionFlags(flags);
    if (world_ && inWorld_) {
        // Bullet sorts bodies into static and moving sets when they are added.
        world_->impl().world.removeRigidBody(body_);
        world_->impl().world.addRigidBody(body_);
    }
    if (on) {
        // The old motion must not linger, since from now on beforeStep sets the velocity from move
        // targets.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    updateMassProperties();
    // Forced because Bullet's setActivationState refuses to leave DISABLE_DEACTIVATION, which
    // would keep a body that turns dynamic awake for good.
    body_->forceActivationState(on ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body_->activate(true);
}

void Body::setCollisionDetectionMode(CollisionDetectionMode mode) {
    ccdMode_ = mode;
    applyCcd();
}

void Body::setConstraints(std::uint32_t flags) {
    constraints_ = flags;
    applyFlags();
}

void Body::applyFlags() {
    // Stops Bullet from giving the body world gravity when it is added, which would override
    // useGravity_.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (useGravity_ && !kinematic_ && world_) {
        body_->setGravity(toBt(world_->gravity()));
    } else {
        body_->setGravity(btVector3(0, 0, 0));
    }
    // A frozen axis gets factor 0, which cancels what forces and impulses do along or about it.
    auto axis = [&](std::uint32_t f) { return (constraints_ & f) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)));
    body_->setAngularFactor(btVector3(axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)));
}

void Body::applyCcd() {
    if (ccdMode_ == CollisionDetectionMode::Discrete || childColliders_.empty()) {
        // A motion threshold of 0 turns Bullet's continuous collision off.
        body_->setCcdMotionThreshold(0);
        body_->setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 mn, mx;
    compound_->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 half = (mx - mn) * 0.5f;
    // Based on the thinnest half extent: a 1 x 2 x 4 box gives 0.5, so motion beyond 0.25 in a
    // step is swept with a sphere of radius 0.4. The floor of 0.01 keeps flat shapes from reaching
    // 0, which would turn it off.
    float smallest = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
    body_->setCcdMotionThreshold(smallest * 0.5f);
    body_->setCcdSweptSphereRadius(smallest * 0.8f);
}

Vector3 Body::velocity() const {
    return fromBt(body_->getLinearVelocity());
}

void Body::setVelocity(const Vector3& v) {
    // The factor removes the part along frozen axes, which setting a velocity would otherwise
    // bypass.
    body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
    if (!kinematic_) body_->activate(true);
}

Vector3 Body::angularVelocity() const {
    return fromBt(body_->getAngularVelocity());
}

void Body::setAngularVelocity(const Vector3& w) {
    Vector3 c = w;
    float m = c.magnitude();
    // Shortens the vector but keeps its axis: with a limit of 7, (0, 14, 0) becomes (0, 7, 0).
    if (m > maxAngularVelocity && m > 0) c = c * (maxAngularVelocity / m);
    body_->setAngularVelocity(toBt(c) * body_->getAngularFactor());
    if (!kinematic_) body_->activate(true);
}

Vector3 Body::getPointVelocity(const Vector3& worldPoint) const {
    // Bullet expects the offset from the centre of mass in world axes, not from the object's
    // origin.
    btVector3 rel = toBt(worldPoint) - body_->getWorldTransform().getOrigin();
    return fromBt(body_->getVelocityInLocalPoint(rel));
}

void Body::addForce(const Vector3& f, ForceMode mode) {
    // Forces on a kinematic body, or on one outside the world, are dropped and not saved for
    // later.
    if (kinematic_ || !inWorld_) return;
    btVector3 v = toBt(f);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on 2 kg is applied
            // as 6 N. Forces act over the next step, while impulses change the velocity at once.
            body_->applyCentralForce(v * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(v * mass_);
            break;
    }
    if (forcesWake) body_->activate(true);
}

void Body::addRelativeForce(const Vector3& f, ForceMode mode) {
    addForce(rotation() * f, mode);
}

void Body::addForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
    if (kinematic_ || !inWorld_) return;
    btVector3 v = toBt(f);
    // The lever arm from the centre of mass; a force off that point also turns the body.
    btVector3 rel = toBt(worldPoint) - body_->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(v, rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(v * mass_, rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(v, rel);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(v * mass_, rel);
            break;
    }
    if (forcesWake) body_->activate(true);
}

void Body::addTorque(const Vector3& t, ForceMode mode) {
    if (kinematic_ || !inWorld_) return;
    btVector3 v = toBt(t);
    // Acceleration and velocity change scale by the inertia about each world axis.
    auto scaled = [&]() {
        // A vector times the basis applies the transposed matrix, taking the torque from world to
        // body axes. There the inertia is a plain factor per axis, and the result is then turned
        // back to world axes.
        btVector3 local = v * body_->getWorldTransform().getBasis();
        btVector3 i = toBt(inertia_);
        return body_->getWorldTransform().getBasis() * (local * i);
    };
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(v);
            break;
        case ForceMode::Acceleration:
            body_->applyTorque(scaled());
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            body_->applyTorqueImpulse(scaled());
            break;
    }
    if (forcesWake) body_->activate(true);
}

void Body::addRelativeTorque(const Vector3& t, ForceMode mode) {
    addTorque(rotation() * t, mode);
}

bool Body::isSleeping() const {
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void Body::sleep() {
    // Kinematic bodies are kept permanently active, so they cannot be put to sleep.
    if (kinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Body::wakeUp() {
    body_->activate(true);
}

// Tells whether a resting body needs its wheels worked out again. The count also catches wheels
// that were added, removed or switched off: with steppedWheels_ at 4 and 3 now enabled, the answer
// is true.
bool Body::wheelsDisturbed() {
    std::size_t enabled = 0;
    for (WheelCollider* w : wheels_) {
        if (!w->enabled) continue;
        ++enabled;
        if (w->disturbedAtRest()) return true;
    }
    return enabled != steppedWheels_;
}

void Body::configureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold) {
    // A threshold that is not finite becomes 5, and both counts are held to 1 to 1000 so there is
    // at least one substep.
    substepThreshold_ = std::isfinite(speedThreshold) ? speedThreshold : 5.0f;
    stepsBelow_ = std::clamp(stepsBelowThreshold, 1, 1000);
    stepsAbove_ = std::clamp(stepsAboveThreshold, 1, 1000);
}

int Body::wheelSubsteps() const {
    // A speed exactly at the threshold uses the count for above it.
    return velocity().magnitude() < substepThreshold_ ? stepsBelow_ : stepsAbove_;
}

void Body::attachCollider(Collider* c) {
    // Attaching the same collider twice adds it once, but the shape is rebuilt either way and so
    // picks up its current state.
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
    rebuildShape();
}

void Body::detachCollider(Collider* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    rebuildShape();
}

void Body::attachWheel(WheelCollider* w) {
    if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
    wakeUp();
}

void Body::detachWheel(WheelCollider* w) {
    wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), w), wheels_.end());
    wakeUp();
}

// Child indices match childColliders_ because rebuildShape fills both in the same order. An index
// out of range falls back to the first collider, and a body without children gives null.
Collider* Body::colliderForChild(int childIndex) const {
    if (childIndex >= 0 && childIndex < static_cast<int>(childColliders_.size()))
        return childColliders_[childIndex];
    return childColliders_.empty() ? nullptr : childColliders_.front();
}

// Rebuilds the compound in three stages: choose the colliders that count, find the centre of mass
// from their volumes, then add each child relative to that centre while summing the inertia. The
// object's pose is kept, and mass properties and continuous collision follow from the result.
void Body::rebuildShape() {
    Vector3 objPos = position();
    Quaternion objRot = rotation();
    // Removing from the end means no child has to be moved into a freed slot.
    while (compound_->getNumChildShapes() > 0)
        compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    childColliders_.clear();
    for (Collider* c : colliders_) {
        // Triggers, disabled colliders and those without a shape neither collide as part of the
        // body nor add to its mass.
        if (c->enabled_ && !c->trigger_ && c->shape_) childColliders_.push_back(c);
    }
    // Volumes weight the centroid and the share of mass each child gets.
    std::vector<float> volumes;
    std::vector<btVector3> centres;
    float total = 0;
    for (Collider* c : childColliders_) {
        btTransform t = toBt(c->localPos_, c->localRot_) *
                        btTransform(btQuaternion::getIdentity(), toBt(c->shapeCenterInCollider()));
        float v = shapeVolume(*c);
        // Shapes without a volume formula are weighted by the volume of their bounding box.
        if (v <= 0) {
            btVector3 mn, mx;
            c->shape_->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 d = mx - mn;
            v = std::fabs(d.x() * d.y() * d.z());
        }
        // Flat shapes have no volume; the floor keeps total above zero for the division further
        // down.
        v = std::max(v, 1e-9f);
        volumes.push_back(v);
        centres.push_back(t.getOrigin());
        total += v;
    }
    if (!comExplicit_) {
        btVector3 sum(0, 0, 0);
        for (std::size_t i = 0; i < centres.size(); ++i) sum += centres[i] * volumes[i];
        // The volume-weighted average: volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3.
        com_ = total > 0 ? fromBt(sum / total) : Vector3{};
    }
    // Children are moved by the opposite of com_, so that Bullet's origin falls on the centre of
    // mass.
    btTransform shift(btQuaternion::getIdentity(), toBt(-com_));
    btVector3 inertia(0, 0, 0);
    for (std::size_t i = 0; i < childColliders_.size(); ++i) {
        Collider* c = childColliders_[i];
        btTransform t = shift * toBt(c->localPos_, c->localRot_) *
                        btTransform(btQuaternion::getIdentity(), toBt(c->shapeCenterInCollider()));
        compound_->addChildShape(t, c->shape_);
        // Diagonal inertia: each child's own (rotated) plus the parallel-axis term.
        float m = volumes[i] / total;  // per kilogram of the body; scaled by the mass below
        btVector3 local(0, 0, 0);
        // Bullet's triangle mesh shapes give no usable inertia for moving bodies, so a solid box
        // of the same bounds stands in: m / 12 times the sum of the two other sides squared.
        if (c->type_ == ColliderShape::Mesh || c->type_ == ColliderShape::Terrain) {
            btVector3 mn, mx;
            c->shape_->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 d = mx - mn;
            local = btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                              d.x() * d.x() + d.y() * d.y()) *
                    (m / 12.0f);
        } else {
            c->shape_->calculateLocalInertia(m, local);
        }
        const btMatrix3x3& r = t.getBasis();
        btVector3 d = t.getOrigin();
        for (int a = 0; a < 3; ++a) {
            float own = 0;
            // Turns the child's inertia into body axes but keeps only the diagonal, since Bullet
            // takes one value per axis.
            for (int k = 0; k < 3; ++k) own += r[a][k] * r[a][k] * local[k];
            // The squared distance from axis a: an offset of (3, 4, 0) lies 25 - 9 = 16 from the x
            // axis.
            float perp = d.length2() - d[a] * d[a];
            inertia[a] += own + m * perp;
        }
    }
    compound_->recalculateLocalAabb();
    // Without colliders the body turns like a solid cube with 1 m sides, whose inertia per
    // kilogram is (1 + 1) / 12 = 1/6.
    unitInertia_ = childColliders_.empty() ? Vector3(1, 1, 1) * (1.0f / 6.0f) : fromBt(inertia);
    // Bullet reads an inertia of 0 as no rotation about that axis, so a small floor keeps the body
    // able to turn.
    for (int a = 0; a < 3; ++a) unitInertia_[a] = std::max(unitInertia_[a], 1e-9f);
    shapeDirty_ = false;
    body_->setCollisionShape(compound_);
    // Keep the object where it was; the centre of mass may have moved under it.
    btTransform t = toBt(objPos + objRot.normalized() * com_, objRot);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    if (world_ && inWorld_) {
        PhysicsWorld::Impl& im = world_->impl();
        // Cached pairs still hold contact data for the old children, so they are dropped and found
        // again.
        im.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body_->getBroadphaseHandle(),
                                                                     &im.dispatcher);
        im.world.updateSingleAabb(body_);
    }
    updateMassProperties();
    applyCcd();
}

void Body::updateMassProperties() {
    // unitInertia_ is per kilogram, so a new mass needs no shape rebuild: 1/6 at 12 kg gives 2.
    inertia_ = unitInertia_ * mass_;
    if (kinematic_) {
        // With zero mass, contacts and forces cannot push a kinematic body.
        body_->setMassProps(0, btVector3(0, 0, 0));
    } else {
        body_->setMassProps(mass_, toBt(inertia_));
    }
    body_->updateInertiaTensor();
    // Must follow setMassProps, because Bullet's setGravity stores a force computed from the
    // current mass.
    applyFlags();
}

void Body::beforeStep(float dt) {
    if (!world_ || !inWorld_) return;
    // A shape change left pending is applied before anything below uses com_.
    if (shapeDirty_) rebuildShape();
    preStepVelocity_ = velocity();
    if (!kinematic_) return;
    btTransform prev = body_->getWorldTransform();
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    if (hasMoveTarget_) {
        btTransform target = toBt(movePos_ + moveRot_ * com_, moveRot_);
        btTransformUtil::calculateVelocity(prev, target, dt, lin, ang);
        body_->setWorldTransform(target);
        // Too fast a move counts as a teleport: the velocity is zeroed and both transforms sit at
        // the target, so nothing touching the body is flung. Otherwise the previous pose is kept
        // for Bullet to derive the speed from, such as 0.1 m in 0.02 s giving 5 m/s.
        if (lin.length() > kMaxCarrySpeed) {
            lin.setZero();
            ang.setZero();
            body_->setInterpolationWorldTransform(target);
        } else {
            body_->setInterpolationWorldTransform(prev);
        }
        hasMoveTarget_ = false;
    } else {
        // Without a target the body stands still, so both transforms are equal and the velocities
        // set below are zero.
        body_->setInterpolationWorldTransform(prev);
    }
    // Bullet derives the same velocities again; wheels need them before the step.
    body_->setLinearVelocity(lin);
    body_->setAngularVelocity(ang);
}

void Body::afterStep() {
    if (!inWorld_) return;
    // The last result becomes the start of the next blend, so this must run once after each step.
    prevPos_ = currPos_;
    prevRot_ = currRot_;
    currPos_ = position();
    currRot_ = rotation();
}

void Body::applyDragAndLimits(float dt) {
    // Drag removes a share of the speed per step: 0.5 at 0.02 s keeps 0.99 of it. The floor stops
    // a large drag from reversing the motion: 100 at 0.02 s would give -1 and is held at 0.
    btVector3 v = body_->getLinearVelocity() * std::max(0.0f, 1.0f - drag * dt);
    btVector3 w = body_->getAngularVelocity() * std::max(0.0f, 1.0f - angularDrag * dt);
    float m = w.length();
    // Spin is limited after drag, and a negative limit counts as zero.
    if (m > maxAngularVelocity && m > 0) w *= std::max(maxAngularVelocity, 0.0f) / m;
    body_->setLinearVelocity(v);
    body_->setAngularVelocity(w);
}

}  // namespace engine::sim
