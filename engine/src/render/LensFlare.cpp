#include "engine/render/LensFlare.h"

#include "engine/render/Light.h"

namespace engine {

FlareItem LensFlare::item() const {
    FlareItem f;
    const Light* light = GetComponent<Light>();
    f.directional = light && light->lightType == LightType::Directional;
    // A directional flare sits where the light comes from: against the direction it shines.
    f.position = f.directional ? -transform().forward() : transform().position();
    f.color = color;
    if (light && light->isActiveAndEnabled())
        f.color =
            Color{color.r * light->color.r, color.g * light->color.g, color.b * light->color.b, color.a};
    f.brightness = brightness;
    f.size = size;
    f.layer = gameObject()->layer();
    return f;
}

}  // namespace engine
