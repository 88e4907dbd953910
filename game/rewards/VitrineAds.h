// The advertising placements of a scene (banner, interstitial, rewarded video) with a banner on/off switch,
// which the touch enter/exit button also presses.
#pragma once

#include "game/rewards/AdShowcase.h"

namespace game {

class VitrineAds : public AdShowcase {
    RV_COMPONENT(VitrineAds)
  public:
    static inline VitrineAds* instance = nullptr;
    bool Exibindo = false;

    // The banner switch: the first press hides the banner, the next shows it again.
    void BotaoBanner();

    // The scene's component of this kind, found when none is remembered.
    static VitrineAds* Instance();

    void onCreate() override;
    void onDestroy() override;
};
RV_DESCRIBE(VitrineAds) {
    RV_BASE(AdShowcase);
    RV_FIELD(Exibindo);
    RV_OP(BotaoBanner);
}

}  // namespace game
