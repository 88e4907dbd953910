/*
 * Drives one Box2D body in kilograms and degrees. Mass and inertia are remembered here and pushed
 * down by applyMass, because Box2D recomputes its own values on some state changes. Frozen
 * position axes are enforced from here: setPosition and setConstraints record the place to hold,
 * and holdFrozenAxes moves the body back to it, so it has to run after a step has moved the body.
 * While no body exists, the getters return neutral values.
 */
#include "engine/physics/sim/RigidBody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/sim/PhysicsWorld2D.h"

namespace engine::sim {

RigidBody2D::RigidBody2D(PhysicsWorld2D& world) : world_(&world) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    body_ = world.world_->CreateBody(&def);
    world.bodies_.push_back(this);
    applyMass();
}

RigidBody2D::~RigidBody2D() {
    // A null world_ means there is no Box2D world to destroy the body in and no list to leave.
    if (!world_) return;
    if (body_) world_->world_->DestroyBody(body_);
    auto& list = world_->bodies_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Box2D ignores mass data on a body that is not dynamic, so values set while kinematic wait in
// mass_ and inertia_ until setIsKinematic(false) calls this again.
void RigidBody2D::applyMass() {
    if (!body_) return;
    b2MassData data;
    data.mass = mass_;
    data.center = b2Vec2(0, 0);
    data.I = inertia_;
    body_->SetMassData(&data);
}

void RigidBody2D::setMass(float kg) {
    if (!std::isfinite(kg)) return;
    // Box2D turns a mass of zero or less into 1 kg, so setMass(0) stores 1e-7 instead.
    mass_ = std::max(kg, 1e-7f);
    applyMass();
}

void RigidBody2D::setInertia(float i) {
    if (!std::isfinite(i)) return;
    inertia_ = std::max(i, 1e-7f);
    applyMass();
}

float RigidBody2D::drag() const {
    return body_ ? body_->GetLinearDamping() : 0.0f;
}
void RigidBody2D::setDrag(float d) {
    if (body_) body_->SetLinearDamping(std::max(d, 0.0f));
}
float RigidBody2D::angularDrag() const {
    return body_ ? body_->GetAngularDamping() : 0.0f;
}
void RigidBody2D::setAngularDrag(float d) {
    if (body_) body_->SetAngularDamping(std::max(d, 0.0f));
}
float RigidBody2D::gravityScale() const {
    return body_ ? body_->GetGravityScale() : 1.0f;
}
void RigidBody2D::setGravityScale(float s) {
    if (body_) body_->SetGravityScale(s);
}

void RigidBody2D::setConstraints(std::uint32_t flags) {
    constraints_ = flags;
    // Freezing holds the body where it is now, not where an earlier freeze left it.
    held_ = position();
    if (!body_) return;
    body_->SetFixedRotation((flags & FreezeRotation2D) != 0);
    applyMass();  // fixing rotation drops the inertia
}

void RigidBody2D::setIsKinematic(bool on) {
    kinematic_ = on;
    if (!body_) return;
    body_->SetType(on ? b2_kinematicBody : b2_dynamicBody);
    // Becoming dynamic makes Box2D derive the mass from the fixtures, which would replace the
    // stored one.
    if (!on) applyMass();
}

Vector2 RigidBody2D::position() const {
    if (!body_) return {};
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void RigidBody2D::setPosition(const Vector2& p) {
    // Without this, a teleported body would be pulled back along its frozen axes by the next
    // holdFrozenAxes.
    held_ = p;
    if (body_) body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle());
}

float RigidBody2D::rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : 0.0f;
}

void RigidBody2D::setRotation(float degrees) {
    if (body_ && std::isfinite(degrees)) body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
}

Vector2 RigidBody2D::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::setVelocity(const Vector2& v) {
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float RigidBody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f;
}

void RigidBody2D::setAngularVelocity(float degreesPerSecond) {
    // Box2D's fixed rotation stops torques but still accepts a directly set spin, so the flag is
    // checked here.
    if (body_ && std::isfinite(degreesPerSecond) && !(constraints_ & FreezeRotation2D)) {
        body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
    }
}

void RigidBody2D::addForce(const Vector2& f, ForceMode2D mode) {
    if (!body_ || kinematic_) return;
    // A force acts over the next step; an impulse changes velocity at once, so 10 N·s gives a 2 kg
    // body 5 m/s.
    if (mode == ForceMode2D::Force) {
        body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
    } else {
        body_->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
    }
}

void RigidBody2D::addTorque(float torque, ForceMode2D mode) {
    if (!body_ || kinematic_ || (constraints_ & FreezeRotation2D)) return;
    if (mode == ForceMode2D::Force) {
        body_->ApplyTorque(torque, true);
    } else {
        body_->ApplyAngularImpulse(torque, true);
    }
}

void RigidBody2D::setEnabled(bool on) {
    enabled_ = on;
    if (body_) body_->SetEnabled(on);
}

// With X frozen at 2, a body that drifted to (2.3, 5) at velocity (1, -3) returns to (2, 5) with
// (0, -3): the free axis keeps its motion.
void RigidBody2D::holdFrozenAxes() {
    if (!body_ || !(constraints_ & FreezePosition2D)) return;
    b2Vec2 p = body_->GetPosition();
    b2Vec2 v = body_->GetLinearVelocity();
    if (constraints_ & FreezePositionX2D) {
        p.x = held_.x;
        v.x = 0;
    }
    if (constraints_ & FreezePositionY2D) {
        p.y = held_.y;
        v.y = 0;
    }
    body_->SetTransform(p, body_->GetAngle());
    body_->SetLinearVelocity(v);
}

}  // namespace engine::sim
