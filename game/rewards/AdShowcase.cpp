/*
 * Drives one component's placements through the shared AdService. Creation starts the loads,
 * start-up supplies the app id and the reward listener, and the show methods request the next
 * load. The unit pointers are borrowed from the service.
 */
#include "game/rewards/AdShowcase.h"

namespace game {

namespace {
AdService& service(engine::Runtime& rt) {
    return AdService::install(rt);
}
}  // namespace

void AdShowcase::onCreate() {
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
}

// Initialising after the requests works because the app id is checked when a load's wait ends, not
// when it begins.
void AdShowcase::onStart() {
    service(runtime()).Initialize(appId);
    mRewardedAd = service(runtime()).RewardedVideo();
    // The listener captures this, so onDestroy has to clear it while the shared unit lives on.
    mRewardedAd->onRewarded = [this](const std::string& type, double amount) {
        HandleRewardBasedVideoRewarded(type, amount);
        onRewarded.Invoke(*this, "onRewarded");
    };
}

void AdShowcase::onDestroy() {
    // The placements go with the scene; a component that leaves earlier takes its listeners along.
    if (mRewardedAd && runtime().system<AdService>()) mRewardedAd->onRewarded = nullptr;
    DestroyBanner();
}

void AdShowcase::RequestBanner() {
    if (bannerID.empty()) return;  // a placement without a banner unit
    if (mBannerAd) mBannerAd->Destroy();
    mBannerAd = service(runtime()).CreateBanner(bannerID);
    mBannerAd->Load();
}

void AdShowcase::RequestInterstitial() {
    mInterestitialAd = service(runtime()).CreateInterstitial(InterestitialID);
    mInterestitialAd->Load();
}

void AdShowcase::RequestRewardBasedVideo() {
    mRewardedAd = service(runtime()).RewardedVideo();
    service(runtime()).LoadRewardedVideo(rewardedID);
}

void AdShowcase::ShowBanner() {
    if (mBannerAd) mBannerAd->Show();
}

void AdShowcase::HideBanner() {
    if (mBannerAd) mBannerAd->Hide();
}

void AdShowcase::DestroyBanner() {
    if (mBannerAd) mBannerAd->Destroy();
    mBannerAd = nullptr;
}

void AdShowcase::ShowInterestitial() {
    runtime().log().info("Mostrou INTERSTITICIAL");
    if (mInterestitialAd && mInterestitialAd->IsLoaded()) {
        mInterestitialAd->Show();
        RequestInterstitial();
    }
}

void AdShowcase::ShowVideoRewarded() {
    if (mRewardedAd && mRewardedAd->IsLoaded()) mRewardedAd->Show();
    // If the video just opened, this load is held until it closes; otherwise it restarts the load,
    // which also retries a failed one.
    RequestRewardBasedVideo();
}

void AdShowcase::HandleRewardBasedVideoRewarded(const std::string&, double) {}

}  // namespace game
