// The advertising platform of this game: placements with the usual lifecycle (requested → loaded → shown →
// closed, or failed), that show the game's own house panels (tips, the dealership's trucks) instead of
// anything fetched from outside — nothing here touches the network. A banner stays up until hidden; an
// interstitial or a rewarded video fills the screen for `showSeconds` and can then be closed; a rewarded
// video reports its reward when it has been watched to the end. Without a reachable network, or before the
// service was initialised with an app id, a load fails as a real advertising service would ("no fill").
//
// Placements belong to the scene that asked for them: a scene load drops them with their listeners, so
// nothing is ever called on a component of the previous scene. Time counts in unscaled seconds, so a
// panel closes on time in a paused game.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace game {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdState { Idle, Loading, Loaded, Showing, Failed, Destroyed };

// What a house panel shows.
struct HouseCreative {
    std::string title;
    std::string body;
};

class AdUnit {
  public:
    AdUnit(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    AdState state() const { return state_; }
    bool IsLoaded() const { return state_ == AdState::Loaded || (format_ == AdFormat::Banner && shown_); }
    // The banner is on screen, or the full-screen panel is up.
    bool visible() const {
        return format_ == AdFormat::Banner ? shown_ && state_ == AdState::Loaded : state_ == AdState::Showing;
    }
    const HouseCreative& creative() const { return creative_; }
    // Seconds left before a full-screen panel may be closed.
    float secondsLeft() const { return secondsLeft_; }
    const std::string& failure() const { return failure_; }

    // Loading takes a moment; while a full-screen panel is up the next load waits for it to close.
    void Load();
    void Show();
    void Hide();
    void Destroy();
    // The player closes the full-screen panel; refused while secondsLeft() > 0.
    bool Close();

    std::function<void()> onLoaded;
    std::function<void(const std::string& reason)> onFailed;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const std::string& type, double amount)> onRewarded;

  private:
    friend class AdService;
    void advance(float dt, class AdService& service);

    AdFormat format_;
    std::string unitId_;
    AdState state_ = AdState::Idle;
    bool shown_ = true;  // banners appear once loaded unless hidden
    bool loadAfterClose_ = false;
    float loadLeft_ = 0;
    float secondsLeft_ = 0;
    HouseCreative creative_;
    std::string failure_;
};

class AdService : public engine::System {
  public:
    // Added to `runtime` once.
    static AdService& install(engine::Runtime& runtime);
    static AdService* instance();

    float loadSeconds = 0.4f;
    float showSeconds = 5.0f;
    std::vector<HouseCreative> creatives;

    void Initialize(const std::string& appId);
    bool initialized() const { return initialized_; }

    AdUnit* CreateBanner(const std::string& unitId);
    AdUnit* CreateInterstitial(const std::string& unitId);
    // The single rewarded-video placement; its unit id is the one of the last load request.
    AdUnit* RewardedVideo();
    void LoadRewardedVideo(const std::string& unitId);

    const std::vector<std::unique_ptr<AdUnit>>& units() const { return units_; }

    void onFrameEnd() override;
    void onSceneUnloaded() override;

  private:
    friend class AdUnit;
    explicit AdService(engine::Runtime& rt);
    HouseCreative nextCreative();
    bool canFill(const AdUnit& unit, std::string& reason) const;

    engine::Runtime& rt_;
    bool initialized_ = false;
    size_t nextCreative_ = 0;
    std::vector<std::unique_ptr<AdUnit>> units_;
    AdUnit* rewarded_ = nullptr;
};

}  // namespace game
