/*
 * Repairs a light's settings when it is created and copies them into a plain record for drawing.
 * Fields can change after creation, so the copy limits intensity and shadow strength itself, while
 * range and spot angle pass through unchanged.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

void Light::onCreate() {
    auto bad = [&](const char* field, float v, const char* what) {
        runtime().log().error(gameObject()->path() + ": Light." + field + ": " + std::to_string(v) + " " +
                              what);
    };
    // The negated comparison also catches NaN, which fails every ordering test; infinity needs the
    // separate check.
    if (!(intensity >= 0) || !std::isfinite(intensity)) {
        bad("intensity", intensity, "must be a finite value >= 0 (using 0)");
        intensity = 0;
    }
    if (!(range > 0) || !std::isfinite(range)) {
        bad("range", range, "must be > 0 (using 10)");
        range = 10;
    }
    // The upper limit already excludes infinity, so no finite check is needed.
    if (!(spotAngle > 0 && spotAngle < 180)) {
        bad("spotAngle", spotAngle, "must be between 0 and 180 degrees (using 30)");
        spotAngle = 30;
    }
}

LightItem Light::item() const {
    LightItem l;
    const Transform& t = transform();
    l.type = lightType;
    l.position = t.position();
    l.direction = t.forward();
    l.color = color;
    l.intensity = std::max(intensity, 0.0f);
    l.range = range;
    l.spotAngle = spotAngle;
    l.shadows = shadows;
    l.shadowStrength = std::clamp(shadowStrength, 0.0f, 1.0f);
    l.renderMode = renderMode;
    l.cullingMask = static_cast<uint32_t>(cullingMask);
    return l;
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Light)
