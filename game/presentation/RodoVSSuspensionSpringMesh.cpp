/*
 * Stretches a spring mesh from its own position to a point beside a wheel, read anew from the
 * wheel collider each frame.
 */
#include "game/presentation/RodoVSSuspensionSpringMesh.h"

#include "engine/core/Runtime.h"

namespace game {

// Reads the collider without a check; onFrame makes sure it exists first.
engine::Vector3 RodoVSSuspensionSpringMesh::attachmentPoint() const {
    engine::Vector3 p;
    engine::Quaternion r;
    _wheelCollider->GetWorldPose(p, r);
    return p + (r * engine::Vector3::right()) * _springPointOffset;
}

void RodoVSSuspensionSpringMesh::onCreate() {
    // Written as a negated test so that NaN is replaced too.
    if (!(_sizeAdjustment >= 0.01f)) _sizeAdjustment = 0.01f;
    if (!_wheelCollider)
        runtime().log().warning(gameObject()->path() +
                                ": RodoVSSuspensionSpringMesh has no '_wheelCollider'; the "
                                "spring stays as it is.");
}

void RodoVSSuspensionSpringMesh::onFrame() {
    if (!_wheelCollider || _wheelCollider->isDestroyed()) return;
    if (!(_sizeAdjustment >= 0.01f)) _sizeAdjustment = 0.01f;
    const engine::Vector3 a = attachmentPoint();
    if (!_springMesh || !runtime().isAlive(_springMesh)) return;
    engine::Transform& spring = _springMesh->transform();
    if (lookAt) spring.LookAt(a);
    const engine::Vector3 s = spring.localScale();
    // Only z changes: a distance of 0.4 with an adjustment of 2 gives 0.8.
    spring.setLocalScale({s.x, s.y, engine::Vector3::Distance(spring.position(), a) * _sizeAdjustment});
}

}  // namespace game
