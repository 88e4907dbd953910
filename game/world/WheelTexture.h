// Puts an image from the content folder on a shared wheel material as its main texture; a missing or
// broken image is reported by the component that asked and leaves the wheels as they were.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/MaterialAsset.h"

namespace game {

void setWheelTexture(engine::Component& from, engine::MaterialAsset* roda, const std::string& image,
                     const char* field);

}  // namespace game
