/*
 * Turns a button press into hiding the banner, preferring its own unit over the advertising
 * component.
 */
#include "game/rewards/ConfigureADS.h"

namespace game {

void ConfigureADS::onStart() {
    if (Botao1) Botao1->onClick.AddListener([this] { DesativaADS(); });
}

void ConfigureADS::DesativaADS() {
    if (mBannerAd)
        mBannerAd->Hide();
    else if (Anuncio)
        Anuncio->HideBanner();
}

}  // namespace game
