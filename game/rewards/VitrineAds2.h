// The advertising placements of a scene without a banner unit: interstitial and rewarded video.
#pragma once

#include "game/rewards/AdShowcase.h"

namespace game {

class VitrineAds2 : public AdShowcase {
    RV_COMPONENT(VitrineAds2)
  public:
    static inline VitrineAds2* instance = nullptr;

    // The scene's component of this kind, found when none is remembered.
    static VitrineAds2* Instance();

    void onCreate() override;
    void onDestroy() override;
};
RV_DESCRIBE(VitrineAds2) {
    RV_BASE(AdShowcase);
}

}  // namespace game
