/*
 * Stores an image's fill fraction within 0 to 1, with NaN and infinity stored as 0.
 */
#include "engine/input/Image.h"

#include <cmath>

namespace engine {

void Image::setFillAmount(float v) {
    fillAmount_ = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Image)
