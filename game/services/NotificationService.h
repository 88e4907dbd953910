// Local notifications on the desktop: the game registers a channel and schedules a notification for a
// wall-clock time; when that time comes while the game runs, the notification goes to a display — the
// desktop's notification service, or a recording one in tests. Where there is no desktop service (no
// session bus, as on CI) a due notification is dropped without fuss. Scheduled notifications live only
// as long as the game process.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace game {

// A notification channel, as the reminder declares it; importance 3 is the default importance.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
};
RV_DESCRIBE(NotificationChannel) {
    RV_FIELD(id);
    RV_FIELD(name);
    RV_FIELD(description);
    RV_FIELD(importance);
}

using WallClock = std::chrono::system_clock;

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;  // icon names; a desktop shows the large one
    std::string largeIcon;
    WallClock::time_point fireTime;
};

// Where due notifications are shown.
class NotificationDisplay {
  public:
    virtual ~NotificationDisplay() = default;
    // False when nothing could be shown (no desktop service); the notification is dropped either way.
    virtual bool show(const NotificationChannel& channel, const LocalNotification& notification) = 0;
};

class NotificationService : public engine::System {
  public:
    struct Pending {
        int id = 0;
        std::string channelId;
        LocalNotification notification;
    };

    // Adds the service to `runtime` (or replaces the display of the one already there). A null display
    // drops due notifications.
    static NotificationService& install(engine::Runtime& runtime,
                                        std::unique_ptr<NotificationDisplay> display);
    // The current runtime's service, or null.
    static NotificationService* instance();

    // Removes every notification of the game, scheduled or shown.
    void CancelAllNotifications();
    // Declares a channel, or updates the one with the same id. A channel without an id is refused.
    bool RegisterNotificationChannel(const NotificationChannel& channel);
    // Schedules `notification` on a registered channel and returns its id (1, 2, …), or -1 when the
    // channel is unknown.
    int SendNotification(const LocalNotification& notification, const std::string& channelId);

    const std::vector<Pending>& pending() const { return pending_; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    // Notifications handed to the display so far.
    int shownCount() const { return shown_; }

    // The wall clock; tests move it by hand.
    void setClock(std::function<WallClock::time_point()> clock) { clock_ = std::move(clock); }
    WallClock::time_point now() const { return clock_ ? clock_() : WallClock::now(); }

    // Shows what is due; runs once per frame.
    void deliverDue();
    void onFrameEnd() override { deliverDue(); }

  private:
    explicit NotificationService(engine::Runtime& runtime) : runtime_(runtime) {}
    const NotificationChannel* channel(const std::string& id) const;

    engine::Runtime& runtime_;
    std::unique_ptr<NotificationDisplay> display_;
    std::function<WallClock::time_point()> clock_;
    std::vector<NotificationChannel> channels_;
    std::vector<Pending> pending_;
    int lastId_ = 0;
    int shown_ = 0;
};

}  // namespace game
