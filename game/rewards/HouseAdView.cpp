/*
 * Mirrors the state of the advertising units into scene objects by polling the service every
 * frame. Nothing is cached between frames, so a unit that closes or disappears simply stops being
 * found and its panel is switched off.
 */
#include "game/rewards/HouseAdView.h"

#include <cmath>

#include "game/rewards/AdService.h"

namespace game {

// Returns the first visible full-screen unit in creation order, so drawing and closing agree on
// which one is meant.
AdUnit* HouseAdView::showing() {
    auto* service = AdService::instance();
    if (!service) return nullptr;
    for (const auto& u : service->units())
        if (u->format() != AdFormat::Banner && u->visible()) return u.get();
    return nullptr;
}

void HouseAdView::onStart() {
    if (closeButton) closeButton->onClick.AddListener([this] { Fechar(); });
}

void HouseAdView::Fechar() {
    if (AdUnit* u = showing()) u->Close();
}

void HouseAdView::onFrame() {
    auto* service = AdService::instance();
    const AdUnit* strip = nullptr;
    if (service)
        for (const auto& u : service->units())
            if (u->format() == AdFormat::Banner && u->visible()) strip = u.get();
    // SetActive is called only when the state changes.
    if (banner && banner->activeSelf() != (strip != nullptr)) banner->SetActive(strip != nullptr);
    if (strip && bannerText) bannerText->text = strip->creative().title + ": " + strip->creative().body;

    AdUnit* full = showing();
    if (panel && panel->activeSelf() != (full != nullptr)) panel->SetActive(full != nullptr);
    if (!full) return;
    if (panelTitle) panelTitle->text = full->creative().title;
    if (panelBody) panelBody->text = full->creative().body;
    const float left = full->secondsLeft();
    if (closeButton) closeButton->interactable = left <= 0;
    if (closeLabel)
        closeLabel->text =
            left > 0 ? "Fechar em " + std::to_string(static_cast<int>(std::ceil(left))) : "Fechar";
}

}  // namespace game
