// A button meant to hide the advertising banner. Its own banner reference is never set, so when pressed it
// reaches the banner through `Anuncio`, the scene's advertising component.
#pragma once

#include "engine/input/Button.h"
#include "game/rewards/VitrineAds.h"

namespace game {

class ConfigureADS : public engine::Component {
    RV_COMPONENT(ConfigureADS)
  public:
    VitrineAds* Anuncio = nullptr;
    engine::Button* Botao1 = nullptr;
    AdUnit* mBannerAd = nullptr;

    void DesativaADS();
    void onStart() override;
};
RV_DESCRIBE(ConfigureADS) {
    RV_BASE(engine::Component);
    RV_FIELD(Anuncio);
    RV_FIELD(Botao1);
    RV_OP(DesativaADS);
}

}  // namespace game
