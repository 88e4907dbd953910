// What both advertising components do with their placements: request a banner, an interstitial and the
// rewarded video when created, initialise the service with `appId` when started, and show them when asked.
// An interstitial that was shown is replaced by a new request; a rewarded video is requested again at every
// show attempt. Watching a video credits nothing by itself: `onRewarded` is scene wiring (the prize wheel's
// extra spin), run after HandleRewardBasedVideoRewarded.
#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/UiEvent.h"
#include "game/rewards/AdService.h"

namespace game {

class AdShowcase : public engine::Component {
  public:
    std::string bannerID;
    std::string InterestitialID;
    std::string rewardedID;
    std::string patrocinioID;
    std::string deviceID;
    std::string appId;
    AdUnit* mBannerAd = nullptr;
    AdUnit* mInterestitialAd = nullptr;
    AdUnit* mRewardedAd = nullptr;
    engine::UiEvent<> onRewarded;

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowInterestitial();
    void ShowVideoRewarded();
    void HandleRewardBasedVideoRewarded(const std::string& sender, double reward);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
};
RV_DESCRIBE(AdShowcase) {
    RV_BASE(engine::Component);
    RV_FIELD(bannerID);
    RV_FIELD(InterestitialID);
    RV_FIELD(rewardedID);
    RV_FIELD(patrocinioID);
    RV_FIELD(deviceID);
    RV_FIELD(appId);
    RV_EVENT(onRewarded);
    RV_OP(RequestBanner);
    RV_OP(RequestInterstitial);
    RV_OP(RequestRewardBasedVideo);
    RV_OP(ShowBanner);
    RV_OP(HideBanner);
    RV_OP(DestroyBanner);
    RV_OP(ShowInterestitial);
    RV_OP(ShowVideoRewarded);
}

}  // namespace game
