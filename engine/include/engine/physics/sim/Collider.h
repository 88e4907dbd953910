// A collision shape on a body or, without one, fixed in the world: box, sphere, capsule, convex hull,
// triangle mesh (and the height-field terrain, TerrainCollider). Solid colliders of a body form its
// compound shape; triggers report overlaps instead of pushing. Each collider has a layer, an enabled
// flag, a shared physics material and the engine's identity (owner, owner id, tag) that
// events and queries hand back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/sim/PhysicMaterial.h"
#include "engine/physics/sim/PhysicsTypes.h"
#include "engine/physics/sim/PhysicsWorld.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace engine::sim {

class RodoviaDynamicsWorld;
struct LayerFilter;
class Body;

enum class ColliderShape { Box, Sphere, Capsule, Convex, Mesh, Terrain };

class Collider {
  public:
    // Starts as a 1 m box at the origin, enabled, solid, layer 0, fixed in the world.
    explicit Collider(PhysicsWorld& world);
    virtual ~Collider();
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    void setBox(const Vector3& size, const Vector3& center = {});
    void setSphere(float radius, const Vector3& center = {});
    // `direction` 0 = x, 1 = y, 2 = z; `height` is the full length including both caps.
    Status setCapsule(float radius, float height, int direction = 1, const Vector3& center = {});
    Status setConvex(const std::vector<Vector3>& points);
    // Triangles as index triples into `vertices`.
    Status setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    ColliderShape shapeType() const { return type_; }
    Vector3 size() const { return size_; }
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    // Object scale; shapes scale with its absolute value.
    void setScale(const Vector3& s);
    Vector3 scale() const { return scale_; }

    // Joins the body's compound (or, for a trigger, follows the body); null fixes it in the world.
    void attachTo(Body* body);
    Body* attachedRigidbody() const { return body_; }
    // Pose of the collider's object in the attached body's object frame.
    void setLocalPose(const Vector3& p, const Quaternion& q);
    // World pose; on an attached collider this is converted into the body frame.
    void setWorldPose(const Vector3& p, const Quaternion& q);
    Vector3 worldPosition() const;
    Quaternion worldRotation() const;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    int layer() const { return layer_; }
    void setLayer(int layer);
    const PhysicMaterialPtr& sharedMaterial() const { return material_; }
    void setSharedMaterial(PhysicMaterialPtr material);

    ColliderOwner* owner = nullptr;
    std::uint64_t ownerId = 0;
    std::string tag;

    std::uint64_t serial() const { return serial_; }
    PhysicsWorld* world() const { return world_; }

  protected:
    // Takes ownership of a centred shape (used by TerrainCollider).
    void replaceShape(btCollisionShape* shape, ColliderShape type);
    // Extra offset of the shape inside the collider frame (terrain grids are centred by Bullet).
    Vector3 shapeOffset_;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    friend class RodoviaDynamicsWorld;
    friend struct LayerFilter;
    friend class Body;

    void rebuildShape();
    void applyMaterial(btCollisionObject* obj) const;
    void refreshPlacement();  // re-files the collider after a change of shape, body, trigger or enabled
    void addOwnObject();
    void removeOwnObject();
    bool ownsObject() const;  // static or trigger colliders have their own Bullet object
    void syncToBody();        // trigger following its body
    void detachFromWorld();
    Vector3 shapeCenterInCollider() const { return Vector3::Scale(center_, scale_) + shapeOffset_; }

    PhysicsWorld* world_;
    Body* body_ = nullptr;
    ColliderShape type_ = ColliderShape::Box;
    btCollisionShape* shape_ = nullptr;
    btCollisionObject* object_ = nullptr;
    btTriangleIndexVertexArray* meshArray_ = nullptr;
    std::vector<Vector3> points_;  // convex points or mesh vertices
    std::vector<int> triangles_;
    std::vector<float> meshVerts_;  // unscaled mesh vertices as Bullet reads them
    Vector3 size_{1, 1, 1};
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    Vector3 scale_{1, 1, 1};
    Vector3 localPos_;  // in the body frame when attached, world otherwise
    Quaternion localRot_;
    bool trigger_ = false;
    bool enabled_ = true;
    int layer_ = 0;
    PhysicMaterialPtr material_;
    std::uint64_t serial_ = 0;
};

}  // namespace engine::sim
