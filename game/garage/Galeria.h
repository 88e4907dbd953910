// The workshop's skin from a picture file and the paint's finish. The gallery button opens the picture
// picker; the picked file becomes the main texture of the body's paint, of the second material that
// shows the same skin and of the preview. Two sliders set how metallic and how smooth the paint looks,
// every frame. A file that cannot be read is named on the button. Nothing of it is stored.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"
#include "engine/input/Text.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/SeletorDeImagens.h"

namespace game {

class Galeria : public engine::Component {
    RV_COMPONENT(Galeria)
  public:
    engine::MaterialAsset* SkinMat = nullptr;
    engine::MaterialAsset* SkinVolante = nullptr;
    engine::Text* SkinBtnText = nullptr;
    engine::Slider* Metallic = nullptr;
    engine::Slider* Smoothness = nullptr;
    engine::MeshRenderer* ImageSkin = nullptr;
    SeletorDeImagens* seletor = nullptr;  // the desktop's picture picker

    void PegarImagem(int TamanhoMax);
    // Loads `path` as the skin (what a pick does); false when the file was refused.
    bool carregar(const std::string& path, int TamanhoMax);

    void onFrame() override;
};
RV_DESCRIBE(Galeria) {
    RV_BASE(engine::Component);
    RV_FIELD(SkinMat);
    RV_FIELD(SkinVolante);
    RV_FIELD(SkinBtnText);
    RV_FIELD(Metallic);
    RV_FIELD(Smoothness);
    RV_FIELD(ImageSkin);
    RV_FIELD(seletor);
    RV_OP(PegarImagem);
}

}  // namespace game
