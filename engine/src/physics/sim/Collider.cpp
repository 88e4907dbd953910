/*
 * Turns a collider's dimensions, points, scale and pose into a Bullet collision shape and keeps it
 * placed in the physics world. The shape setters check and store their input, then call
 * rebuildShape, which passes the new shape to replaceShape to be swapped in, placed and announced
 * to the body and the world. refreshPlacement decides whether the collider needs a Bullet object
 * of its own; a broadphase handle on that object is what marks it as being in the world. After
 * detachFromWorld, world_ is null and the steps that need a world are skipped.
 */
#include "engine/physics/sim/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/src/physics/sim/PhysicsWorldImpl.h"

namespace engine::sim {

namespace {
Vector3 absScale(const Vector3& s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

float PhysicMaterial::Combine(float a, float b, PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Average:
            return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    // Reached only when mode holds a value outside the four cases; it then averages.
    return 0.5f * (a + b);
}

Collider::Collider(PhysicsWorld& world) : world_(&world) {
    PhysicsWorld::Impl& im = world.impl();
    serial_ = im.nextSerial++;
    im.colliders.push_back(this);
    rebuildShape();
}

// With a world still attached, the collider withdraws from the contact records, the body and the
// collider list before anything is freed. After detachFromWorld only the deletes remain.
Collider::~Collider() {
    if (world_) {
        PhysicsWorld::Impl& im = world_->impl();
        im.forgetCollider(this, true);
        im.groundChanged(this, nullptr, true);
        removeOwnObject();
        if (body_) {
            Body* b = body_;
            // Cleared before the call, so this collider no longer names the body while the body is
            // letting go of it.
            body_ = nullptr;
            b->detachCollider(this);
        }
        im.colliders.erase(std::remove(im.colliders.begin(), im.colliders.end(), this), im.colliders.end());
    }
    delete object_;
    // The shape goes before meshArray_, because a mesh shape refers to that array.
    delete shape_;
    delete meshArray_;
}

void Collider::detachFromWorld() {
    // Must come before world_ is cleared: removeOwnObject does nothing without a world.
    removeOwnObject();
    body_ = nullptr;
    world_ = nullptr;
}

void Collider::setBox(const Vector3& size, const Vector3& center) {
    if (!finite(size) || !finite(center)) return;
    type_ = ColliderShape::Box;
    // A negative size counts as its absolute value, so (-2, 1, 1) gives the same box as (2, 1, 1).
    size_ = absScale(size);
    center_ = center;
    rebuildShape();
}

void Collider::setSphere(float radius, const Vector3& center) {
    if (!std::isfinite(radius) || !finite(center)) return;
    type_ = ColliderShape::Sphere;
    radius_ = std::fabs(radius);
    center_ = center;
    rebuildShape();
}

Status Collider::setCapsule(float radius, float height, int direction, const Vector3& center) {
    if (!std::isfinite(radius) || !std::isfinite(height) || !finite(center)) {
        return Status::Error("capsule collider: radius, height and centre must be finite numbers");
    }
    // rebuildShape uses direction_ to index the scale vector, so a value outside 0 to 2 must not
    // be stored.
    if (direction < 0 || direction > 2) {
        return Status::Error("capsule collider: direction must be 0 (x), 1 (y) or 2 (z), got " +
                             std::to_string(direction));
    }
    type_ = ColliderShape::Capsule;
    radius_ = std::fabs(radius);
    height_ = std::fabs(height);
    direction_ = direction;
    center_ = center;
    rebuildShape();
    return Status::Ok();
}

Status Collider::setConvex(const std::vector<Vector3>& points) {
    if (points.size() < 4) {
        return Status::Error("convex collider: needs at least 4 points, got " +
                             std::to_string(points.size()));
    }
    // All points are checked before any member changes, so a rejected call leaves the current
    // shape as it was.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!finite(points[i]))
            return Status::Error("convex collider: point " + std::to_string(i) + " is not finite");
    }
    type_ = ColliderShape::Convex;
    points_ = points;
    triangles_.clear();
    rebuildShape();
    return Status::Ok();
}

Status Collider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    if (triangles.empty() || triangles.size() % 3 != 0) {
        return Status::Error(
            "mesh collider: the triangle list must hold a positive multiple of 3 indices, got " +
            std::to_string(triangles.size()));
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!finite(vertices[i]))
            return Status::Error("mesh collider: vertex " + std::to_string(i) + " is not finite");
    }
    // Bullet reads vertices through these indices, so one out of range would read past the buffer.
    // With 3 vertices only 0, 1 and 2 pass; with no vertices every index fails.
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size())) {
            return Status::Error("mesh collider: index " + std::to_string(i) + " (" +
                                 std::to_string(triangles[i]) + ") is outside the " +
                                 std::to_string(vertices.size()) + " vertices");
        }
    }
    type_ = ColliderShape::Mesh;
    points_ = std::move(vertices);
    triangles_ = std::move(triangles);
    rebuildShape();
    return Status::Ok();
}

void Collider::setScale(const Vector3& s) {
    if (!finite(s) || s == scale_) return;
    scale_ = s;
    if (type_ != ColliderShape::Terrain) {
        rebuildShape();
    } else {
        // rebuildShape returns early for terrain and would never reach the placement step, so it
        // is run here directly.
        refreshPlacement();
    }
}

// Builds a fresh shape from the stored values and the scale. Box, sphere and capsule use the
// absolute scale, while convex and mesh points take the signed one, so a negative scale mirrors
// them.
void Collider::rebuildShape() {
    Vector3 s = absScale(scale_);
    btCollisionShape* fresh = nullptr;
    btTriangleIndexVertexArray* freshArray = nullptr;
    std::vector<float> freshVerts;
    switch (type_) {
        case ColliderShape::Box: {
            Vector3 half = Vector3::Scale(size_, s) * 0.5f;
            // Keeps a flat box from having a zero half extent: a size of 0 on one axis becomes
            // 1e-4.
            half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
            fresh = new btBoxShape(toBt(half));
            break;
        }
        case ColliderShape::Sphere:
            // A sphere cannot be stretched, so the largest scale axis sets its radius: radius 0.5
            // with scale (1, 3, 2) gives 1.5.
            fresh = new btSphereShape(std::max(radius_ * std::max({s.x, s.y, s.z}), 1e-4f));
            break;
        case ColliderShape::Capsule: {
            float axis = s[direction_];
            float radial = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
            float r = std::max(radius_ * radial, 1e-4f);
            // Bullet wants the length between the two cap centres, while height_ includes the
            // caps. Radius 0.5, height 2, direction 1 and scale (1, 3, 2) give r = 0.5 * 2 = 1 and
            // a cylinder of 2 * 3 - 2 * 1 = 4. A height below two radii gives 0, which leaves a
            // sphere.
            float cylinder = std::max(0.0f, height_ * axis - 2 * r);
            if (direction_ == 0) {
                fresh = new btCapsuleShapeX(r, cylinder);
            } else if (direction_ == 2) {
                fresh = new btCapsuleShapeZ(r, cylinder);
            } else {
                fresh = new btCapsuleShape(r, cylinder);
            }
            break;
        }
        case ColliderShape::Convex: {
            auto* hull = new btConvexHullShape();
            // Passing false puts off the bounds update, which recalcLocalAabb then does once for
            // all points.
            for (const Vector3& p : points_) hull->addPoint(toBt(Vector3::Scale(p, scale_)), false);
            hull->recalcLocalAabb();
            fresh = hull;
            break;
        }
        case ColliderShape::Mesh: {
            freshVerts.reserve(points_.size() * 3);
            for (const Vector3& p : points_) {
                Vector3 q = Vector3::Scale(p, scale_);
                freshVerts.insert(freshVerts.end(), {q.x, q.y, q.z});
            }
            // Bullet keeps pointers to the index and vertex data and does not copy them, so
            // triangles_ and the vertex buffer must live as long as the shape.
            freshArray = new btTriangleIndexVertexArray(
                static_cast<int>(triangles_.size() / 3), triangles_.data(), 3 * sizeof(int),
                static_cast<int>(points_.size()), freshVerts.data(), 3 * sizeof(float));
            fresh = new btBvhTriangleMeshShape(freshArray, true, true);
            break;
        }
        case ColliderShape::Terrain:
            return;  // TerrainCollider supplies its own
    }
    btTriangleIndexVertexArray* oldArray = meshArray_;
    std::vector<float> oldVerts;
    // The old vertices stay alive in this local until the function ends, because the old shape
    // still points at them until replaceShape has deleted it.
    oldVerts.swap(meshVerts_);
    meshVerts_ = std::move(freshVerts);  // the buffer moves with the vector, so the array stays valid
    meshArray_ = freshArray;
    replaceShape(fresh, type_);
    // Freed only now, after replaceShape has deleted the shape that used it.
    delete oldArray;
}

// Takes ownership of shape, which must not be the current shape_, since that one is deleted at the
// end.
void Collider::replaceShape(btCollisionShape* shape, ColliderShape type) {
    btCollisionShape* old = shape_;
    shape_ = shape;
    type_ = type;
    if (object_) {
        object_->setCollisionShape(shape_);
        if (world_ && object_->getBroadphaseHandle()) {
            PhysicsWorld::Impl& im = world_->impl();
            // Cached pairs hold collision algorithms chosen for the old shape. Dropping them makes
            // Bullet choose again for the new one.
            im.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(object_->getBroadphaseHandle(),
                                                                         &im.dispatcher);
        }
    }
    refreshPlacement();
    if (body_) body_->rebuildShape();
    if (world_) world_->impl().groundChanged(this, nullptr, false);
    // Deleted last, once object_ has the new shape and the body has been told to rebuild.
    delete old;
}

// True for a fixed collider and for any trigger. A solid collider on a body is left to the body's
// own shape instead.
bool Collider::ownsObject() const {
    return body_ == nullptr || trigger_;
}

// Can be called repeatedly: the object is created once, then its shape, flags, material and
// transform are refreshed on each call.
void Collider::addOwnObject() {
    if (!world_ || !shape_) return;
    if (!object_) {
        object_ = new btCollisionObject();
        object_->setUserPointer(this);
        object_->setUserIndex(kColliderObject);
    }
    object_->setCollisionShape(shape_);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // A forced change is needed because Bullet's setActivationState will not leave
        // DISABLE_DEACTIVATION, which is set while the collider is on a body.
        object_->forceActivationState(ACTIVE_TAG);
    }
    object_->setCollisionFlags(flags);
    applyMaterial(object_);
    // The shape centre is an offset in the collider's own axes. A collider at (10, 0, 0) turned
    // 180 degrees about y, with centre (1, 0, 0), puts its shape at (9, 0, 0).
    object_->setWorldTransform(toBt(worldPosition(), worldRotation()) *
                               btTransform(btQuaternion::getIdentity(), toBt(shapeCenterInCollider())));
    if (!object_->getBroadphaseHandle()) {
        world_->impl().world.addCollisionObject(object_);
    } else {
        world_->impl().world.updateSingleAabb(object_);
    }
}

// The object itself is kept for reuse. Bullet clears its broadphase handle on removal, so a second
// call does nothing.
void Collider::removeOwnObject() {
    if (world_ && object_ && object_->getBroadphaseHandle())
        world_->impl().world.removeCollisionObject(object_);
}

void Collider::applyMaterial(btCollisionObject* obj) const {
    obj->setFriction(material_ ? material_->dynamicFriction : 0.6f);
    obj->setRestitution(material_ ? material_->bounciness : 0.0f);
}

void Collider::refreshPlacement() {
    if (!world_) return;
    // On a body, a trigger's object is present only while that body is enabled and in the world.
    bool wantObject = enabled_ && ownsObject() && (!body_ || (body_->enabled_ && body_->inWorld_));
    bool hasObject = object_ && object_->getBroadphaseHandle();
    if (wantObject) {
        addOwnObject();
    } else if (hasObject) {
        removeOwnObject();
    }
}

// Moves the object along with its body. Unlike addOwnObject it writes only the transform and
// leaves the broadphase box alone.
void Collider::syncToBody() {
    if (!body_ || !object_ || !object_->getBroadphaseHandle()) return;
    object_->setWorldTransform(toBt(worldPosition(), worldRotation()) *
                               btTransform(btQuaternion::getIdentity(), toBt(shapeCenterInCollider())));
}

// A null body detaches the collider. The local pose is kept but read in the new frame: local (1,
// 0, 0) on an unrotated body at (5, 0, 0) ends up at (6, 0, 0). A body from another world is
// ignored.
void Collider::attachTo(Body* body) {
    if (body == body_ || !world_) return;
    if (body && body->world_ != world_) return;
    world_->impl().forgetCollider(this, false);
    removeOwnObject();
    Body* old = body_;
    body_ = body;
    if (old) old->detachCollider(this);
    // Runs after body_ has changed, because ownsObject and the world pose both depend on it.
    refreshPlacement();
    if (body_) body_->attachCollider(this);
}

void Collider::setLocalPose(const Vector3& p, const Quaternion& q) {
    if (!finite(p)) return;
    const Quaternion r = q.normalized();
    // A sleeping body keeps its compound, and its contacts, while its colliders stay where they are.
    if (body_ && body_->isSleeping() && p == localPos_ && r == localRot_) return;
    localPos_ = p;
    localRot_ = r;
    refreshPlacement();
    if (body_ && !ownsObject()) {
        body_->markShapeDirty();
        if (body_->isSleeping()) body_->wakeUp();  // its new shape may meet what it rests on
    }
    // A fixed collider moved: what stood on it may fall or slide. (One on a body moves with the body.)
    if (world_ && !trigger_ && !body_) world_->impl().groundChanged(this, nullptr, false);
}

void Collider::setWorldPose(const Vector3& p, const Quaternion& q) {
    if (body_) {
        // Undoes the body's pose so that worldPosition returns p. With the body at (5, 0, 0)
        // turned 180 degrees about y, p = (3, 0, 0) is stored as local (2, 0, 0).
        Quaternion inv = body_->rotation().inverse();
        setLocalPose(inv * (p - body_->position()), inv * q);
    } else {
        setLocalPose(p, q);
    }
}

Vector3 Collider::worldPosition() const {
    return body_ ? body_->position() + body_->rotation() * localPos_ : localPos_;
}

Quaternion Collider::worldRotation() const {
    return body_ ? (body_->rotation() * localRot_).normalized() : localRot_;
}

void Collider::setTrigger(bool on) {
    if (on == trigger_) return;
    if (world_) world_->impl().forgetCollider(this, false);
    // The object is taken out before the flag flips, and refreshPlacement adds it back if the new
    // state still needs one.
    removeOwnObject();
    trigger_ = on;
    refreshPlacement();
    if (body_) body_->rebuildShape();
    if (world_) world_->impl().groundChanged(this, nullptr, false);
}

void Collider::setEnabled(bool on) {
    if (on == enabled_) return;
    if (!on && world_) world_->impl().forgetCollider(this, false);
    enabled_ = on;
    refreshPlacement();
    if (body_) body_->rebuildShape();
    if (world_) world_->impl().groundChanged(this, nullptr, false);
}

void Collider::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    // Re-add so Bullet filters the existing overlaps with the new layer.
    if (object_ && object_->getBroadphaseHandle()) {
        removeOwnObject();
        refreshPlacement();
    }
    if (world_) world_->impl().groundChanged(this, nullptr, false);
}

// A null material is allowed and gives the defaults in applyMaterial.
void Collider::setSharedMaterial(PhysicMaterialPtr material) {
    material_ = std::move(material);
    if (object_) applyMaterial(object_);
}

}  // namespace engine::sim
