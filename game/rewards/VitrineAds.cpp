/*
 * Adds a remembered instance and a banner toggle to the shared placement behaviour.
 */
#include "game/rewards/VitrineAds.h"

namespace game {

VitrineAds* VitrineAds::Instance() {
    if (!instance)
        if (auto* rt = engine::Runtime::currentOrNull()) instance = rt->FindObjectOfType<VitrineAds>(true);
    return instance;
}

void VitrineAds::onCreate() {
    if (!instance) instance = this;
    AdShowcase::onCreate();
}

void VitrineAds::onDestroy() {
    if (instance == this) instance = nullptr;
    AdShowcase::onDestroy();
}

// Exibindo is true while the banner is switched off, so it tells what the next press does: true
// shows, false hides.
void VitrineAds::BotaoBanner() {
    if (Exibindo) {
        ShowBanner();
        Exibindo = false;
    } else {
        HideBanner();
        Exibindo = true;
    }
}

}  // namespace game
