// Whether the device can reach the network, as the profile, skin downloads and the advertising screens
// ask it. On the desktop "reachable" means some network interface other than loopback is up with an
// address; the answer is probed at most once a second. `force` pins the answer for tests and for
// playing offline on purpose ("static:Reachability.force" from the runner).
#pragma once

#include <chrono>

#include "engine/core/Runtime.h"

namespace game {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
RV_DESCRIBE_ENUM(NetworkReachability) {
    RV_VALUE(NotReachable);
    RV_VALUE(ReachableViaCarrierDataNetwork);
    RV_VALUE(ReachableViaLocalAreaNetwork);
}

enum class ReachabilityMode { Auto, Online, Offline };
RV_DESCRIBE_ENUM(ReachabilityMode) {
    RV_VALUE(Auto);
    RV_VALUE(Online);
    RV_VALUE(Offline);
}

struct ReachabilitySettings {
    ReachabilityMode force = ReachabilityMode::Auto;
};
RV_DESCRIBE(ReachabilitySettings) {
    RV_FIELD(force);
}

class Reachability : public engine::System {
  public:
    // Adds the service to `runtime` once and exposes its settings as "static:Reachability".
    static Reachability& install(engine::Runtime& runtime);
    static Reachability* instance();

    // The current runtime's answer; without an installed service the network is probed directly.
    static NetworkReachability internetReachability();
    static bool isReachable() { return internetReachability() != NetworkReachability::NotReachable; }

    NetworkReachability reachability();
    // What the machine's interfaces say right now, ignoring `force`.
    static NetworkReachability probe();

    ReachabilitySettings settings;

  private:
    Reachability() = default;
    NetworkReachability cached_ = NetworkReachability::NotReachable;
    std::chrono::steady_clock::time_point probedAt_{};
    bool probed_ = false;
};

}  // namespace game
