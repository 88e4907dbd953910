// The base of every drawn widget: a colour and whether the widget takes pointers. The window draws graphics
// in the event system's draw order; the same order decides which widget a pointer hits.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
};
RV_DESCRIBE(Graphic) {
    RV_BASE(Component);
    RV_FIELD(color);
    RV_FIELD(raycastTarget);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Graphic)
