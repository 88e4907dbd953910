// Colliders as components: the base `Collider` (trigger flag, material, layer from the object, the body it
// belongs to) and the shapes — box, sphere, capsule and mesh. A collider joins the nearest Rigidbody on
// its object or a parent; without one it is fixed in the world where its object is.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsReflection.h"

namespace engine {

namespace sim {
class Collider;
}
class Rigidbody;
class PhysicMaterial;

class Collider : public Component, public sim::ColliderOwner {
  public:
    Collider();
    ~Collider() override;
    // The component a physics-layer collider, hit or event side belongs to (null for none).
    static Collider* of(sim::ColliderOwner* owner) { return static_cast<Collider*>(owner); }

    bool isTrigger = false;
    PhysicMaterial* sharedMaterial = nullptr;

    Rigidbody* attachedRigidbody() const { return attached_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    sim::Collider* simCollider() const { return sim_.get(); }
    // Used by the physics system before each step: shape, pose, flags.
    virtual void pushToSim();
    // Re-evaluates which body this collider belongs to.
    void reattach();

  protected:
    virtual std::unique_ptr<sim::Collider> makeSim();
    virtual void applyShape() = 0;
    std::unique_ptr<sim::Collider> sim_;
    Rigidbody* attached_ = nullptr;
    bool shapeDirty_ = true;

  private:
    // The transform's world stamp when a fixed collider's pose and scale were last pushed (0: none), so
    // the many colliders of a still world cost a check per step.
    uint64_t placedStamp_ = 0;
};

class BoxCollider : public Collider {
    RV_COMPONENT(BoxCollider)
  public:
    Vector3 center;
    Vector3 size{1, 1, 1};

  protected:
    void applyShape() override;
};

class SphereCollider : public Collider {
    RV_COMPONENT(SphereCollider)
  public:
    Vector3 center;
    float radius = 0.5f;

  protected:
    void applyShape() override;
};

class CapsuleCollider : public Collider {
    RV_COMPONENT(CapsuleCollider)
  public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z

  protected:
    void applyShape() override;
};

// A triangle mesh (or its convex hull). Scene data may give vertices and triangles directly; code sets
// them with SetMesh.
class MeshCollider : public Collider {
    RV_COMPONENT(MeshCollider)
  public:
    bool convex = false;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    void SetMesh(std::vector<Vector3> v, std::vector<int> t);

  protected:
    void applyShape() override;

  private:
    size_t appliedVertices_ = 0, appliedTriangles_ = 0;
};

RV_DESCRIBE(Collider) {
    RV_BASE(Component);
    RV_FIELD(isTrigger);
    RV_FIELD(sharedMaterial);
}

RV_DESCRIBE(BoxCollider) {
    RV_BASE(Collider);
    RV_FIELD(center);
    RV_FIELD(size);
}

RV_DESCRIBE(SphereCollider) {
    RV_BASE(Collider);
    RV_FIELD(center);
    RV_FIELD(radius);
}

RV_DESCRIBE(CapsuleCollider) {
    RV_BASE(Collider);
    RV_FIELD(center);
    RV_FIELD(radius);
    RV_FIELD(height);
    RV_FIELD(direction);
}

RV_DESCRIBE(MeshCollider) {
    RV_BASE(Collider);
    RV_FIELD(convex);
    RV_FIELD(vertices);
    RV_FIELD(triangles);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Collider)
