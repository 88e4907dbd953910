/*
 * Keeps the registered channels and a list of scheduled notifications, and at the end of each
 * frame moves the due ones to the display. A channel has to be registered before anything can be
 * sent on it. The service lives in the runtime as a system, so callers reach it through
 * instance(), which gives null when no runtime or service exists.
 */
#include "game/services/NotificationService.h"

#include <algorithm>

namespace game {

NotificationService& NotificationService::install(engine::Runtime& runtime,
                                                  std::unique_ptr<NotificationDisplay> display) {
    NotificationService* service = runtime.system<NotificationService>();
    // The constructor is private, so std::make_unique could not call it; `new` works from inside
    // this member.
    if (!service)
        service = &runtime.addSystem(std::unique_ptr<NotificationService>(new NotificationService(runtime)));
    service->display_ = std::move(display);
    return *service;
}

NotificationService* NotificationService::instance() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    return rt ? rt->system<NotificationService>() : nullptr;
}

void NotificationService::CancelAllNotifications() {
    // Shown notifications are the desktop's to keep or close; only the scheduled ones are ours.
    pending_.clear();
}

bool NotificationService::RegisterNotificationChannel(const NotificationChannel& c) {
    if (c.id.empty()) {
        runtime_.log().warning("A notification channel needs an id; \"" + c.name + "\" was not registered.");
        return false;
    }
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](auto& e) { return e.id == c.id; });
    if (it != channels_.end())
        *it = c;
    else
        channels_.push_back(c);
    return true;
}

int NotificationService::SendNotification(const LocalNotification& notification,
                                          const std::string& channelId) {
    if (!channel(channelId)) {
        runtime_.log().warning("No notification channel \"" + channelId + "\" is registered; \"" +
                               notification.title + "\" was not scheduled.");
        return -1;
    }
    // Ids come from a counter that cancelling does not reset, so a later notification never reuses
    // the id of a cancelled one.
    pending_.push_back({++lastId_, channelId, notification});
    return lastId_;
}

const NotificationChannel* NotificationService::channel(const std::string& id) const {
    for (const NotificationChannel& c : channels_)
        if (c.id == id) return &c;
    return nullptr;
}

void NotificationService::deliverDue() {
    if (pending_.empty()) return;
    WallClock::time_point t = now();
    // Due entries are copied out and removed before any is shown, so a display that schedules or
    // cancels in turn cannot disturb the loop below.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](const Pending& p) {
        // A fire time equal to the current time already counts as due.
        if (p.notification.fireTime > t) return false;
        due.push_back(p);
        return true;
    });
    for (const Pending& p : due) {
        const NotificationChannel* c = channel(p.channelId);
        if (!c || !display_) continue;
        // Only successes are counted; a failed one has already left the list and is not retried.
        if (display_->show(*c, p.notification)) ++shown_;
    }
}

}  // namespace game
