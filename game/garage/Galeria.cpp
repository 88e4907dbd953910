/*
 * Puts a picked picture on the paint and keeps the paint's finish in step with two sliders.
 * PegarImagem() opens the picker, whose answer goes to carregar(), the one place that replaces the
 * textures.
 */
#include "game/garage/Galeria.h"

#include "game/garage/SkinImage.h"

namespace game {

void Galeria::onFrame() {
    if (!SkinMat) return;
    engine::Material& m = *SkinMat->sharedMaterial();
    if (Metallic) m.setFloat("_Metallic", Metallic->value());
    if (Smoothness) m.setFloat("_Glossiness", Smoothness->value());
}

void Galeria::PegarImagem(int TamanhoMax) {
    if (!seletor) {
        runtime().log().warning("Galeria on \"" + gameObject()->path() + "\" has no picture picker.");
        return;
    }
    seletor->abrir("Selecione uma skin", "image/png", [this, TamanhoMax](const std::string& path) {
        // An empty path loads nothing, so the current skin stays.
        if (!path.empty()) carregar(path, TamanhoMax);
    });
}

bool Galeria::carregar(const std::string& path, int TamanhoMax) {
    std::string why;
    std::shared_ptr<engine::Texture2D> texture = skin::loadFile(path, TamanhoMax, why);
    // Returning before any material is touched keeps the old skin whole when loading fails.
    if (!texture) {
        std::string text = "Não conseguiu carregar a imagem de " + path;
        runtime().log().warning(text + " (" + why + ")");
        if (SkinBtnText) SkinBtnText->text = text;
        return false;
    }
    if (SkinMat) {
        SkinMat->sharedMaterial()->mainTexture = texture;
        SkinMat->sharedMaterial()->color = engine::Color::white();  // the paint colour would tint the skin
    }
    // Each target is checked by itself, so a missing one does not stop the others.
    if (SkinVolante) SkinVolante->sharedMaterial()->mainTexture = texture;
    if (ImageSkin)
        if (engine::Material* m = ImageSkin->material()) m->mainTexture = texture;
    return true;
}

}  // namespace game
