/*
 * Finds the RectTransform beside a Graphic and defines the Graphic and Text types.
 */
#include "engine/input/Graphic.h"
#include "engine/input/Text.h"

#include "engine/input/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Graphic)
RV_DEFINE_TYPE(engine::Text)
