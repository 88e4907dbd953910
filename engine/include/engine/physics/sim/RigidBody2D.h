// A 2D rigid body: position, rotation in degrees, velocities (angular in degrees per second), drag,
// freeze flags, forces and torques. Box2D's damping is the same per-step rule as 3D drag.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

class b2Body;

namespace engine::sim {

class PhysicsWorld2D;

enum class ForceMode2D { Force, Impulse };

enum RigidbodyConstraints2D : std::uint32_t {
    RigidbodyConstraints2DNone = 0,
    FreezePositionX2D = 1u << 0,
    FreezePositionY2D = 1u << 1,
    FreezeRotation2D = 1u << 2,
    FreezePosition2D = FreezePositionX2D | FreezePositionY2D,
    FreezeAll2D = FreezePosition2D | FreezeRotation2D,
};

class RigidBody2D {
  public:
    explicit RigidBody2D(PhysicsWorld2D& world);
    ~RigidBody2D();
    RigidBody2D(const RigidBody2D&) = delete;
    RigidBody2D& operator=(const RigidBody2D&) = delete;

    float mass() const { return mass_; }
    void setMass(float kg);
    float inertia() const { return inertia_; }  // kg·m²
    void setInertia(float i);
    float drag() const;
    void setDrag(float d);
    float angularDrag() const;
    void setAngularDrag(float d);
    float gravityScale() const;
    void setGravityScale(float s);
    std::uint32_t constraints() const { return constraints_; }
    void setConstraints(std::uint32_t flags);
    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool on);

    Vector2 position() const;
    void setPosition(const Vector2& p);
    float rotation() const;  // degrees
    void setRotation(float degrees);
    Vector2 velocity() const;
    void setVelocity(const Vector2& v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);

    void addForce(const Vector2& f, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

  private:
    friend class PhysicsWorld2D;
    void applyMass();
    void holdFrozenAxes();

    PhysicsWorld2D* world_;
    b2Body* body_ = nullptr;
    float mass_ = 1.0f;
    float inertia_ = 1.0f;
    std::uint32_t constraints_ = 0;
    bool kinematic_ = false;
    bool enabled_ = true;
    Vector2 held_;  // position the frozen axes keep
};

}  // namespace engine::sim
