// Private: how a trigger meets a terrain or a triangle mesh. A trigger only needs to know whether it
// overlaps, yet Bullet's own convex-against-mesh pass builds contacts with every triangle under the
// trigger's bounds — for a sensor sphere of 70 m over a 4 m terrain grid, thousands of triangles each
// step. The dispatcher below hands such pairs to an overlap test that stops at the first triangle the
// trigger reaches into, and looks first under the trigger's middle, where a surface it touches mostly is.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::sim {

class TriggerAwareDispatcher : public btCollisionDispatcher {
  public:
    explicit TriggerAwareDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0Wrap,
                                        const btCollisionObjectWrapper* body1Wrap,
                                        btPersistentManifold* sharedManifold,
                                        ebtDispatcherQueryType queryType) override;
};

}  // namespace engine::sim
