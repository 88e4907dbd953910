/*
 * Reports open when the watched transform has turned at least openAngle from its start rotation,
 * or is inactive.
 */
#include "engine/traffic/TrafficBarrier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void TrafficBarrier::onStart() {
    rest_ = (barrier ? *barrier : transform()).localRotation();
    started_ = true;
}

bool TrafficBarrier::isOpen() const {
    const Transform& t = barrier ? *barrier : transform();
    if (!t.gameObject()->activeInHierarchy()) return true;
    // Before onStart the rotation is compared with itself, giving 0 degrees.
    const Quaternion rest = started_ ? rest_ : t.localRotation();
    return Quaternion::Angle(rest, t.localRotation()) >= openAngle;
}

}  // namespace engine
