// A text label widget: HUD values, prices, notices, button captions.
#pragma once

#include <string>

#include "engine/input/Graphic.h"

namespace engine {

// Keeps a label's string, font, size and nine-way alignment as plain public data on top of Graphic
// and describes them for reflection; assigning a field here triggers no further work.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
RV_DESCRIBE_ENUM(TextAnchor) {
    RV_VALUE(UpperLeft);
    RV_VALUE(UpperCenter);
    RV_VALUE(UpperRight);
    RV_VALUE(MiddleLeft);
    RV_VALUE(MiddleCenter);
    RV_VALUE(MiddleRight);
    RV_VALUE(LowerLeft);
    RV_VALUE(LowerCenter);
    RV_VALUE(LowerRight);
}

class Text : public Graphic {
    RV_COMPONENT(Text)
  public:
    std::string text;
    std::string font;  // empty: the default interface font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Runs after Graphic's own construction, so it overrides the inherited default; code can still
    // turn the flag on for a single label.
    Text() { raycastTarget = false; }
};
// A new member needs its own entry here to be reflected.
RV_DESCRIBE(Text) {
    RV_BASE(Graphic);
    RV_FIELD(text);
    RV_FIELD(font);
    RV_FIELD(fontSize);
    RV_FIELD(alignment);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Text)
