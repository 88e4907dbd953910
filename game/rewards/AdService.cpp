/*
 * Simulates an advertising platform with a timed state machine for each placement. AdService owns
 * the units and moves them on at the end of a frame; a load waits out its delay, then canFill
 * decides between Loaded with the next creative and Failed with a reason. Show starts a countdown
 * on full-screen units, and Close works only after it has run out. Callers hold plain pointers
 * into the service's list, valid until the unit is destroyed and swept or the scene unloads.
 */
#include "game/rewards/AdService.h"

#include <algorithm>

#include "game/services/Reachability.h"

namespace game {

AdService::AdService(engine::Runtime& rt) : rt_(rt) {
    creatives = {
        {"Dica da estrada",
         "Siga a linha azul do GPS até o destino e aperte \"Receber\" para ganhar o frete."},
        {"Concessionária",
         "Caminhões maiores levam carretas: junte dinheiro e troque de caminhão na concessionária."},
        {"Dica de economia",
         "Abasteça nos postos antes do tanque secar: um caminhão parado na estrada custa o guincho."},
        {"Pedágios e radares", "Respeite o limite de velocidade: cada radar multa quem passa acima dele."},
        {"Roleta de Prêmios", "Gire a roleta no menu e ganhe reais para a sua empresa."},
    };
}

AdService& AdService::install(engine::Runtime& runtime) {
    if (auto* s = runtime.system<AdService>()) return *s;
    // The constructor is private, so make_unique could not reach it; new is called from inside the
    // class instead.
    return runtime.addSystem(std::unique_ptr<AdService>(new AdService(runtime)));
}

AdService* AdService::instance() {
    auto* rt = engine::Runtime::currentOrNull();
    return rt ? rt->system<AdService>() : nullptr;
}

void AdService::Initialize(const std::string& appId) {
    initialized_ = !appId.empty();
    if (!initialized_) rt_.log().warning("Advertising: no app id; every placement will fail to load.");
}

AdUnit* AdService::CreateBanner(const std::string& unitId) {
    units_.push_back(std::make_unique<AdUnit>(AdFormat::Banner, unitId));
    return units_.back().get();
}

AdUnit* AdService::CreateInterstitial(const std::string& unitId) {
    units_.push_back(std::make_unique<AdUnit>(AdFormat::Interstitial, unitId));
    return units_.back().get();
}

// Created on first use and then shared by all callers, until it is destroyed or the scene unloads.
AdUnit* AdService::RewardedVideo() {
    if (!rewarded_) {
        units_.push_back(std::make_unique<AdUnit>(AdFormat::Rewarded, ""));
        rewarded_ = units_.back().get();
    }
    return rewarded_;
}

void AdService::LoadRewardedVideo(const std::string& unitId) {
    AdUnit* r = RewardedVideo();
    r->unitId_ = unitId;
    r->Load();
}

// The counter keeps rising and the remainder wraps it: with five creatives, the sixth call has 5 %
// 5 = 0 and starts over.
HouseCreative AdService::nextCreative() {
    if (creatives.empty()) return {};
    return creatives[nextCreative_++ % creatives.size()];
}

// The first failing check supplies the reason. The creatives check also means a filled unit gets a
// real panel from nextCreative.
bool AdService::canFill(const AdUnit& unit, std::string& reason) const {
    if (!initialized_) return reason = "not initialised", false;
    if (unit.unitId().empty()) return reason = "no ad unit id", false;
    if (!Reachability::isReachable()) return reason = "no network", false;
    if (creatives.empty()) return reason = "no fill", false;
    return true;
}

void AdService::onFrameEnd() {
    const float dt = rt_.time().unscaledDeltaTime;
    // Listeners may ask for new placements; only those there before this frame advance now.
    const size_t n = units_.size();
    // Indexing survives a listener adding units, which may reallocate the vector and would
    // invalidate iterators. The units themselves stay put behind their unique_ptr.
    for (size_t i = 0; i < n && i < units_.size(); ++i) units_[i]->advance(dt, *this);
    // Destroyed units are freed only here, after the loop, so Destroy() leaves the pointer usable
    // until the frame ends.
    std::erase_if(units_, [this](const std::unique_ptr<AdUnit>& u) {
        if (u->state() != AdState::Destroyed) return false;
        // The shortcut must be cleared with its unit, or RewardedVideo() would return freed
        // memory.
        if (u.get() == rewarded_) rewarded_ = nullptr;
        return true;
    });
}

void AdService::onSceneUnloaded() {
    units_.clear();
    rewarded_ = nullptr;
}

// ---- one placement

void AdUnit::Load() {
    if (state_ == AdState::Destroyed) return;
    if (state_ == AdState::Showing) {
        // Remembered instead of started, since switching to Loading now would take the open panel
        // off the screen.
        loadAfterClose_ = true;
        return;
    }
    state_ = AdState::Loading;
    auto* service = AdService::instance();
    loadLeft_ = service ? service->loadSeconds : 0.0f;
}

void AdUnit::Show() {
    // For a banner this only sets a flag; it becomes visible once it is also Loaded.
    if (format_ == AdFormat::Banner) {
        shown_ = true;
        return;
    }
    if (state_ != AdState::Loaded) return;
    state_ = AdState::Showing;
    auto* service = AdService::instance();
    secondsLeft_ = service ? service->showSeconds : 0.0f;
    if (onOpened) onOpened();
}

void AdUnit::Hide() {
    if (format_ == AdFormat::Banner) shown_ = false;
}

void AdUnit::Destroy() {
    state_ = AdState::Destroyed;
    onLoaded = nullptr;
    onFailed = nullptr;
    onOpened = nullptr;
    onClosed = nullptr;
    onRewarded = nullptr;
}

bool AdUnit::Close() {
    if (state_ != AdState::Showing || secondsLeft_ > 0) return false;
    state_ = AdState::Idle;
    // The unit is already Idle when the listener runs, and a postponed load starts after it.
    if (onClosed) onClosed();
    if (loadAfterClose_) {
        loadAfterClose_ = false;
        Load();
    }
    return true;
}

void AdUnit::advance(float dt, AdService& service) {
    if (state_ == AdState::Loading) {
        // With 0.4 s to wait and frames of 0.25 s, 0.15 is left after the first and the second
        // settles the load.
        loadLeft_ -= dt;
        if (loadLeft_ > 0) return;
        std::string reason;
        if (service.canFill(*this, reason)) {
            state_ = AdState::Loaded;
            creative_ = service.nextCreative();
            if (onLoaded) onLoaded();
        } else {
            state_ = AdState::Failed;
            failure_ = reason;
            if (onFailed) onFailed(reason);
        }
    } else if (state_ == AdState::Showing && secondsLeft_ > 0) {
        // Clamping makes the test for exactly 0 reliable: 0.3 - 0.5 becomes 0. The outer check
        // then skips this branch, so the reward fires once per showing.
        secondsLeft_ = std::max(0.0f, secondsLeft_ - dt);
        if (secondsLeft_ == 0 && format_ == AdFormat::Rewarded && onRewarded) onRewarded("reais", 1.0);
    }
}

}  // namespace game
