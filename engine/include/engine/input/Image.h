// A picture widget: a sprite by name (empty: a plain rectangle in its colour; "Knob": a disc), drawn whole or
// filled part way (fuel bars, the prize wheel's progress) by `fillAmount` along `fillMethod`.
#pragma once

#include <string>

#include "engine/input/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
RV_DESCRIBE_ENUM(ImageType) {
    RV_VALUE(Simple);
    RV_VALUE(Sliced);
    RV_VALUE(Tiled);
    RV_VALUE(Filled);
}
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
RV_DESCRIBE_ENUM(FillMethod) {
    RV_VALUE(Horizontal);
    RV_VALUE(Vertical);
    RV_VALUE(Radial90);
    RV_VALUE(Radial180);
    RV_VALUE(Radial360);
}

class Image : public Graphic {
    RV_COMPONENT(Image)
  public:
    std::string sprite;
    std::string material;  // empty: the default interface material
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);

  private:
    float fillAmount_ = 1.0f;
};
RV_DESCRIBE(Image) {
    RV_BASE(Graphic);
    RV_FIELD(sprite);
    RV_FIELD(material);
    RV_FIELD(imageType);  // "type" is taken by the component's own type name in scene files
    RV_FIELD(fillMethod);
    RV_FIELD(fillOrigin);
    RV_FIELD(fillClockwise);
    RV_FIELD(preserveAspect);
    b.property(
        "fillAmount", [](const Image& i) { return i.fillAmount(); },
        [](Image& i, float v) { i.setFillAmount(v); });
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Image)
