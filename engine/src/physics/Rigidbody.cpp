/*
 * Ties a scene component to a simulated sim::Body. Settings go down through pushSettings, moves
 * made by scene code go in through syncFromTransform, and simulated poses come back through
 * writeToTransform. The pose last exchanged is kept in writtenPosition_ and writtenRotation_,
 * which is how a scene move is told apart from one the simulation made. The body is created in
 * onCreate and dropped in onDestroy; without it, queries fall back to zero values or the transform
 * and commands do nothing.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/sim/Body.h"

namespace engine {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::onCreate() {
    body_ = std::make_unique<sim::Body>(PhysicsSystem::of(runtime()).world());
    body_->owner = this;
    body_->ownerId = gameObject()->id();
    // Keeps the body out of the simulation until onEnable has given it its settings and starting
    // pose.
    body_->setEnabled(false);
}

void Rigidbody::onEnable() {
    pushSettings();
    body_->setPose(transform().position(), transform().rotation());
    // Recorded as already exchanged, so the next syncFromTransform does not take the starting pose
    // for a scene move.
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
    hasWritten_ = true;
    body_->setEnabled(true);
    PhysicsSystem& ps = PhysicsSystem::of(runtime());
    ps.add(this);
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
    // The list is taken while the body still exists, because Body's destructor detaches its
    // colliders. reattach runs only after the reset.
    for (Collider* c : ps.colliders())
        if (c->attachedRigidbody() == this) mine.push_back(c);
    body_.reset();
    for (Collider* c : mine) c->reattach();
}

void Rigidbody::pushSettings() {
    if (!body_) return;
    // setMass wakes the body and recomputes its inertia, so pushing an unchanged mass would
    // disturb a sleeping body. Zero, negative and NaN masses fail the comparison and become 1e-7.
    if (body_->mass() != mass) body_->setMass(mass > 1e-7f ? mass : 1e-7f);
    if (body_->useGravity() != useGravity) body_->setUseGravity(useGravity);
    if (body_->isKinematic() != isKinematic) body_->setIsKinematic(isKinematic);
    // These are plain fields that the body reads when it needs them, so they are copied without a
    // change check.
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

void Rigidbody::syncFromTransform() {
    if (!body_) return;
    Vector3 p = transform().position();
    Quaternion q = transform().rotation();
    // The comparison is exact: if the simulation wrote y = 2 and the transform still reads y = 2,
    // nothing is sent and the body keeps its velocity, sleep state and pending moves.
    if (hasWritten_ && p == writtenPosition_ && q == writtenRotation_) return;
    // A kinematic body gets a move target, which the next step turns into velocity. Any other body
    // is teleported.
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
    // Reads the pose back instead of keeping p and q, because the transform may round what it
    // stores and the exact comparison in syncFromTransform would then see a move.
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
    hasWritten_ = true;
}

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
    // The transform shows the target at once, even for a kinematic body that reaches it only in
    // the next step. Recording it stops syncFromTransform from sending the same move again.
    transform().setPosition(p);
    writtenPosition_ = transform().position();
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!body_) return;
    body_->moveRotation(q);
    transform().setRotation(q);
    // Only the rotation is recorded, so a position change made by scene code is still noticed.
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

}  // namespace engine

RV_DEFINE_TYPE(engine::Rigidbody)
