/*
 * Answers from the forced setting if there is one, and otherwise from a probe of the machine's
 * network interfaces that is cached briefly. The static query works without an installed service
 * too, but then it probes on every call and no setting applies.
 */
#include "game/services/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace game {

Reachability& Reachability::install(engine::Runtime& runtime) {
    Reachability* r = runtime.system<Reachability>();
    if (!r) r = &runtime.addSystem(std::unique_ptr<Reachability>(new Reachability()));
    runtime.types().registerStatic("Reachability", &r->settings);
    return *r;
}

Reachability* Reachability::instance() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    return rt ? rt->system<Reachability>() : nullptr;
}

NetworkReachability Reachability::internetReachability() {
    Reachability* r = instance();
    return r ? r->reachability() : probe();
}

NetworkReachability Reachability::reachability() {
    // The setting is checked before the cache, so changing it takes effect on the very next call.
    switch (settings.force) {
        case ReachabilityMode::Online:
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        case ReachabilityMode::Offline:
            return NetworkReachability::NotReachable;
        case ReachabilityMode::Auto:
            break;
    }
    auto now = std::chrono::steady_clock::now();
    // `probed_` makes the first call probe whatever the clock reads; the steady clock keeps the
    // interval unaffected by changes to the system time.
    if (!probed_ || now - probedAt_ > std::chrono::seconds(1)) {
        cached_ = probe();
        probedAt_ = now;
        probed_ = true;
    }
    return cached_;
}

NetworkReachability Reachability::probe() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, so the pointer is tested before its
        // family is read below.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        // Only IPv4 and IPv6 entries count, and the first match ends the loop.
        up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace game
