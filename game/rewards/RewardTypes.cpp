/*
 * Makes the reward components known to the type registry by name and adds the advertising service
 * to the runtime.
 */
#include "game/rewards/RewardTypes.h"

#include "game/rewards/AdService.h"
#include "game/rewards/ConfigureADS.h"
#include "game/rewards/HouseAdView.h"
#include "game/rewards/Roleta.h"
#include "game/rewards/VitrineAds.h"
#include "game/rewards/VitrineAds2.h"

namespace game {

void registerRewardTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<VitrineAds>("VitrineAds");
    registry.registerComponent<VitrineAds2>("VitrineAds2");
    registry.registerComponent<ConfigureADS>("ConfigureADS");
    registry.registerComponent<HouseAdView>("HouseAdView");
    registry.registerComponent<Roleta>("Roleta");
}

// Calling this again is harmless, as install returns the service the runtime already has.
void installRewardServices(engine::Runtime& runtime) {
    AdService::install(runtime);
}

}  // namespace game
