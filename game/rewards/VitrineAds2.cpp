/*
 * Runs the shared placement behaviour without a banner and remembers one instance.
 */
#include "game/rewards/VitrineAds2.h"

namespace game {

VitrineAds2* VitrineAds2::Instance() {
    if (!instance)
        if (auto* rt = engine::Runtime::currentOrNull()) instance = rt->FindObjectOfType<VitrineAds2>(true);
    return instance;
}

void VitrineAds2::onCreate() {
    // Must come before AdShowcase::onCreate, whose RequestBanner returns early on an empty id.
    bannerID.clear();  // this placement has no banner unit
    if (!instance) instance = this;
    AdShowcase::onCreate();
}

void VitrineAds2::onDestroy() {
    if (instance == this) instance = nullptr;
    AdShowcase::onDestroy();
}

}  // namespace game
