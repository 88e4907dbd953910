/*
 * Replaces Bullet's contact generation for a trigger against a terrain or mesh with a yes-or-no
 * overlap test. The dispatcher's findAlgorithm recognises such a pair and creates a
 * TriggerOverlapAlgorithm for it; other pairs go on to Bullet. On each pass the algorithm brings
 * the convex shape into the surface's frame and feeds nearby triangles to a FirstTouch, which
 * keeps the first hit. That hit becomes a single contact in a manifold the algorithm owns, and an
 * empty manifold means no overlap.
 */
#include "engine/src/physics/sim/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "engine/src/physics/sim/PhysicsWorldImpl.h"

namespace engine::sim {

namespace {

constexpr btScalar kOverlapDepth = 1e-4f;

// The user index is checked first because it tells what the user pointer refers to; the cast holds
// only for kColliderObject.
bool isTrigger(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject &&
           static_cast<const Collider*>(o->getUserPointer())->isTrigger();
}

// The surfaces our colliders make of triangles: terrains and meshes.
bool isTriangleSurface(const btCollisionShape* s) {
    const int t = s->getShapeType();
    return t == TERRAIN_SHAPE_PROXYTYPE || t == TRIANGLE_MESH_SHAPE_PROXYTYPE ||
           t == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// The point of triangle abc nearest to p (by the triangle's Voronoi regions).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    // vc at or below zero puts p on the outer side of edge ab, and the ratio is how far along that
    // edge its projection falls. The tests for ac and bc work the same way.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Looks for the first triangle the convex shape reaches into, in the surface's own frame. A sphere is
// measured exactly; other shapes by GJK on their core, reaching as far as their margin (as Bullet's
// contacts do).
struct FirstTouch : public btTriangleCallback {
    const btConvexShape* convex = nullptr;
    btTransform pose;  // the convex shape in the surface's frame
    bool sphere = false;
    btScalar radius = 0;
    bool found = false;
    btVector3 point, normal;  // on the surface, pointing towards the shape

    void processTriangle(btVector3* t, int, int) override {
        // The callback has no way to end Bullet's walk, so triangles delivered after a hit are
        // turned away here at little cost.
        if (found) return;
        const btVector3 face = (t[1] - t[0]).cross(t[2] - t[0]);
        if (face.length2() <= SIMD_EPSILON * SIMD_EPSILON) return;  // degenerate: touches nothing
        if (sphere) {
            const btVector3 q = closestOnTriangle(pose.getOrigin(), t[0], t[1], t[2]);
            const btVector3 d = pose.getOrigin() - q;
            // Squared lengths avoid a root. A sphere that just meets the surface at exactly its
            // radius does not count as overlapping.
            if (d.length2() >= radius * radius) return;
            found = true;
            point = q;
            // With the centre lying on the triangle there is no direction to normalise, so the
            // face's own normal is used.
            normal = d.length2() > SIMD_EPSILON ? d.normalized() : face.normalized();
            return;
        }
        btTriangleShape tri(t[0], t[1], t[2]);
        btGjkEpaSolver2::sResults r;
        // Serves twice: it gives GJK a starting direction, and it stands as the contact point when
        // the cores intersect.
        const btVector3 centroid = (t[0] + t[1] + t[2]) / 3;
        if (btGjkEpaSolver2::Distance(convex, pose, &tri, btTransform::getIdentity(),
                                      pose.getOrigin() - centroid, r)) {
            // The distance is between the cores, without margins. With a margin of 0.04, a gap of
            // 0.03 is a touch and one of 0.05 is not.
            if (r.distance >= convex->getMargin()) return;
            found = true;
            point = r.witnesses[1];
            normal = r.normal.length2() > SIMD_EPSILON ? -r.normal.normalized() : face.normalized();
            return;
        }
        // Distance also returns false when the cores intersect, which is the deepest kind of
        // overlap, so the status has to separate that from a failure. No nearest points exist
        // then, hence the centroid and face normal.
        if (r.status != btGjkEpaSolver2::sResults::Penetrating) return;  // GJK gave no answer
        found = true;
        point = centroid;
        normal = face.normalized();
    }
};

// A pair of a trigger and a triangle surface: one contact while they overlap, none otherwise.
class TriggerOverlapAlgorithm : public btCollisionAlgorithm {
  public:
    // The manifold is taken from the dispatcher once, lives as long as this algorithm and goes
    // back in the destructor.
    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObject* a,
                            const btCollisionObject* b)
        : btCollisionAlgorithm(ci), manifold_(ci.m_dispatcher1->getNewManifold(a, b)) {}
    ~TriggerOverlapAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    // Rebuilds the pair's contact from nothing on each call. One side must be convex and the other
    // a triangle surface, in either order; findAlgorithm makes sure of that, and the casts below
    // depend on it.
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        out->setPersistentManifold(manifold_);
        // Bullet would otherwise carry the previous contact over, and a trigger that has left the
        // surface would still seem to touch it.
        manifold_->clearManifold();
        const bool convexFirst = a->getCollisionShape()->isConvex();
        const btCollisionObjectWrapper* shapeSide = convexFirst ? a : b;
        const btCollisionObjectWrapper* surfaceSide = convexFirst ? b : a;
        const auto* convex = static_cast<const btConvexShape*>(shapeSide->getCollisionShape());
        const auto* surface = static_cast<const btConcaveShape*>(surfaceSide->getCollisionShape());
        const btTransform& surfacePose = surfaceSide->getWorldTransform();

        FirstTouch touch;
        touch.convex = convex;
        // Triangles arrive in the surface's own coordinates, so moving the one convex shape there
        // saves transforming each of them.
        touch.pose = surfacePose.inverse() * shapeSide->getWorldTransform();
        if (convex->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            touch.sphere = true;
            touch.radius = static_cast<const btSphereShape*>(convex)->getRadius();
        }
        btVector3 lo, hi;
        convex->getAabb(touch.pose, lo, hi);
        // First the column under the shape's middle, along the surface's up axis.
        const int up = surface->getShapeType() == TERRAIN_SHAPE_PROXYTYPE
                           ? static_cast<const btHeightfieldTerrainShape*>(surface)->getUpAxis()
                           : 1;
        // The column is 10 cm wide and as tall as the shape's bounds: for a sphere of radius 35 m,
        // 0.1 by 70 by 0.1 m. It only narrows which triangles are offered; each is still tested
        // against the whole shape, so a hit here is a real one.
        const btVector3 mid = (lo + hi) * btScalar(0.5);
        btVector3 coreLo = mid - btVector3(0.05f, 0.05f, 0.05f),
                  coreHi = mid + btVector3(0.05f, 0.05f, 0.05f);
        coreLo[up] = lo[up];
        coreHi[up] = hi[up];
        surface->processAllTriangles(&touch, coreLo, coreHi);
        // A surface that meets the shape only away from its middle is missed by the column, so the
        // full bounds are searched before reporting no overlap.
        if (!touch.found) surface->processAllTriangles(&touch, lo, hi);
        if (!touch.found) return;

        // Bullet's contact: the normal on the second object towards the first, a point on the second, a
        // negative distance (what counts as overlapping; how deep is nobody's business for a trigger).
        const btVector3 point = surfacePose * touch.point;
        const btVector3 normal = surfacePose.getBasis() * touch.normal;
        out->addContactPoint(convexFirst ? normal : -normal, point, -kOverlapDepth);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of 1 means the whole step is free: a trigger pair does not cut motion short.
        return 1;
    }

    // Bullet and the code that walks contacts reach this pair's result through here.
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

  private:
    btPersistentManifold* manifold_;
};

}  // namespace

btCollisionAlgorithm* TriggerAwareDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0Wrap,
                                                            const btCollisionObjectWrapper* body1Wrap,
                                                            btPersistentManifold* sharedManifold,
                                                            ebtDispatcherQueryType queryType) {
    // Other query types, such as closest points, need real distances, which the overlap test does
    // not produce.
    if (queryType == BT_CONTACT_POINT_ALGORITHMS &&
        (isTrigger(body0Wrap->getCollisionObject()) || isTrigger(body1Wrap->getCollisionObject()))) {
        // Shapes come from the wrappers, not the objects, because for a compound the wrapper
        // carries the child being tested.
        const btCollisionShape* s0 = body0Wrap->getCollisionShape();
        const btCollisionShape* s1 = body1Wrap->getCollisionShape();
        if ((s0->isConvex() && isTriangleSurface(s1)) || (s1->isConvex() && isTriangleSurface(s0))) {
            btCollisionAlgorithmConstructionInfo ci;
            // Must be set before construction: the algorithm takes its manifold from this
            // dispatcher and returns it there.
            ci.m_dispatcher1 = this;
            // Bullet frees algorithms through the dispatcher, so the memory has to come from its
            // allocator and not from plain new.
            void* mem = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
            return new (mem)
                TriggerOverlapAlgorithm(ci, body0Wrap->getCollisionObject(), body1Wrap->getCollisionObject());
        }
    }
    return btCollisionDispatcher::findAlgorithm(body0Wrap, body1Wrap, sharedManifold, queryType);
}

}  // namespace engine::sim
