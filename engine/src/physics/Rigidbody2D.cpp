/*
 * Couples a scene component to a sim::RigidBody2D through the transform's local x, y and z angle.
 * The starting pose and settings go in once at onCreate, pushSettings sends later changes, and
 * writeToTransform brings the simulated pose back. The component stays registered with the physics
 * system from onCreate to onDestroy, while enabling and disabling only switch the body.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/sim/RigidBody2D.h"

namespace engine {

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::onCreate() {
    auto& physics = PhysicsSystem::of(runtime());
    body_ = std::make_unique<sim::RigidBody2D>(physics.world2D());
    const Vector3 p = transform().localPosition();
    body_->setPosition({p.x, p.y});
    body_->setRotation(transform().localEulerAngles().z);
    // Settings and pose are in place before the body is switched off, so onEnable has nothing to
    // do but turn it on.
    pushSettings();
    body_->setEnabled(false);
    physics.add(this);
}

void Rigidbody2D::onEnable() {
    if (body_) body_->setEnabled(true);
}

void Rigidbody2D::onDisable() {
    if (body_) body_->setEnabled(false);
}

void Rigidbody2D::onDestroy() {
    if (auto* physics = runtime().system<PhysicsSystem>()) physics->remove(this);
    body_.reset();
}

void Rigidbody2D::pushSettings() {
    if (!body_) return;
    // Mass, inertia and constraints are set only when they differ; the others are passed on at
    // every push.
    if (body_->mass() != mass) body_->setMass(mass);
    if (body_->inertia() != inertia) body_->setInertia(inertia);
    body_->setDrag(drag);
    body_->setAngularDrag(angularDrag);
    body_->setGravityScale(gravityScale);
    if (body_->constraints() != static_cast<std::uint32_t>(constraints))
        body_->setConstraints(static_cast<std::uint32_t>(constraints));
}

void Rigidbody2D::writeToTransform() {
    if (!body_ || !body_->enabled()) return;
    const Vector2 p = body_->position();
    // Depth belongs to the scene: a body at (3, 4) turns a local position of (1, 2, -5) into (3,
    // 4, -5).
    Vector3 lp = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, lp.z});
    Vector3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles({e.x, e.y, body_->rotation()});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->angularVelocity() : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (body_) body_->setAngularVelocity(degreesPerSecond);
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->rotation() : transform().localEulerAngles().z;
}

void Rigidbody2D::setRotation(float degrees) {
    if (body_) body_->setRotation(degrees);
    // The transform is written as well, so it agrees with the body before the next
    // writeToTransform.
    Vector3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles({e.x, e.y, degrees});
}

void Rigidbody2D::AddTorque(float torque, bool impulse) {
    if (body_) body_->addTorque(torque, impulse ? sim::ForceMode2D::Impulse : sim::ForceMode2D::Force);
}

void Rigidbody2D::AddForce(const Vector2& force, bool impulse) {
    if (body_) body_->addForce(force, impulse ? sim::ForceMode2D::Impulse : sim::ForceMode2D::Force);
}

}  // namespace engine
