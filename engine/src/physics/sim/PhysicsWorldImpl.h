// Private: the Bullet objects behind PhysicsWorld, conversions between engine and Bullet types, and
// the bookkeeping of contact pairs. Bullet holds the engine's numbers unchanged (see PhysicsTypes.h).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/physics/sim/Body.h"
#include "engine/physics/sim/Collider.h"
#include "engine/physics/sim/ConfigurableJoint.h"
#include "engine/physics/sim/PhysicsWorld.h"
#include "engine/physics/sim/TerrainCollider.h"
#include "engine/physics/sim/WheelCollider.h"
#include "engine/src/physics/sim/TriggerOverlap.h"

namespace engine::sim {

inline btVector3 toBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(const Vector3& p, const Quaternion& q) {
    return btTransform(toBt(q.normalized()), toBt(p));
}

// btCollisionObject user index: what the user pointer points at.
inline constexpr int kBodyObject = 1;
inline constexpr int kColliderObject = 2;

// Contacts closer than this count as touching for collision events (Bullet keeps points a little
// apart in its manifolds); trigger overlaps need real penetration.
inline constexpr float kTouchDistance = 0.01f;

// Bullet's ray against a box finds the face by iterating in world units, which on boxes hundreds of
// metres long, or far from the origin, lands centimetres off the face (or misses it). This casts boxes,
// also inside compounds, exactly in the box's own frame, and leaves every other shape to Bullet. The
// callback sees the same results Bullet would give it (a compound's child index as triangle index).
void exactRayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& callback);

// The world with the engine's per-step rules hooked into Bullet's pipeline.
class RodoviaDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    RodoviaDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                         btCollisionConfiguration* c, PhysicsWorld::Impl* impl)
        : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}

    // Bounds of what moves. A fixed collider's bounds are set whenever it is placed, reshaped or
    // switched on (Collider::addOwnObject), so a step does not compute them again for the whole map.
    void updateAabbs() override;

  protected:
    // Drag and the angular speed cap act on the solved velocities, before positions move.
    void integrateTransforms(btScalar timeStep) override;
    // Caps how fast contacts push bodies apart (maximum depenetration speed).
    void solveConstraints(btContactSolverInfo& solverInfo) override;

  private:
    PhysicsWorld::Impl* impl_;
};

// Which pairs Bullet examines at all: layers, triggers, bodies.
struct LayerFilter : public btOverlapFilterCallback {
    PhysicsWorld::Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct PairState {
    Collider* a = nullptr;  // lower serial
    Collider* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld* owner);
    ~Impl();

    PhysicsWorld* owner;
    btDefaultCollisionConfiguration config;
    TriggerAwareDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LayerFilter filter;
    RodoviaDynamicsWorld world;

    std::vector<Body*> bodies;
    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;
    std::vector<ConfigurableJoint*> joints;
    std::vector<ConfigurableJoint*> brokenJoints;
    std::uint32_t layerMasks[PhysicsLayers::Count];
    bool matrixDirty = false;
    std::map<std::pair<std::uint64_t, std::uint64_t>, PairState> pairs;
    std::uint64_t nextSerial = 1;
    float dt = 0.02f;

    bool layersCollide(int a, int b) const {
        if (a < 0 || a >= PhysicsLayers::Count || b < 0 || b >= PhysicsLayers::Count) return true;
        return (layerMasks[a] >> b) & 1u;
    }
    // The collider a Bullet object (and compound child) stands for; null when none.
    static Collider* resolve(const btCollisionObject* obj, int childIndex);
    // The body a Bullet object belongs to (its own body, or the body a trigger follows).
    static Body* bodyOf(const btCollisionObject* obj);
    EventSide side(Collider* c, bool destroyed) const;
    // Ends every pair the collider is in, with exit events.
    void forgetCollider(Collider* c, bool destroyed);
    void emitExit(const PairState& p, bool aDestroyed, bool bDestroyed);
    // A collider or body that wheels may stand on moved, changed or (`gone`) is going away: the bodies
    // of the wheels on it wake, and with `gone` the wheels forget it.
    void groundChanged(const Collider* c, const Body* b, bool gone) {
        for (WheelCollider* w : wheels) w->groundChanged(c, b, gone);
    }
    void collectEvents();
    void refilterAll();
};

}  // namespace engine::sim
