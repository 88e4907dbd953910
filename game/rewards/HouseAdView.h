// Draws the advertising service's house panels in the scene: the banner strip while a banner is up, and
// the full-screen panel while an interstitial or a rewarded video shows, with its close button counting
// down ("Fechar em 3") until the panel may be closed.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/Text.h"

namespace game {

class AdUnit;

class HouseAdView : public engine::Component {
    RV_COMPONENT(HouseAdView)
  public:
    engine::GameObject* banner = nullptr;
    engine::Text* bannerText = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Text* panelTitle = nullptr;
    engine::Text* panelBody = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Text* closeLabel = nullptr;

    // The close button's press (wired when it starts).
    void Fechar();
    void onStart() override;
    void onFrame() override;

  private:
    AdUnit* showing();
};
RV_DESCRIBE(HouseAdView) {
    RV_BASE(engine::Component);
    RV_FIELD(banner);
    RV_FIELD(bannerText);
    RV_FIELD(panel);
    RV_FIELD(panelTitle);
    RV_FIELD(panelBody);
    RV_FIELD(closeButton);
    RV_FIELD(closeLabel);
    RV_OP(Fechar);
}

}  // namespace game
