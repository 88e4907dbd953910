// Shows notifications through the desktop's notification service (the freedesktop.org notification
// interface on the session bus). The bus library is loaded when the first notification is shown, and
// only when a session bus is announced, so a machine without one — a server, CI — simply shows
// nothing and the game needs no build-time dependency for it.
#pragma once

#include <memory>

#include "game/services/NotificationService.h"

namespace game {

class DesktopNotificationDisplay : public NotificationDisplay {
  public:
    DesktopNotificationDisplay();
    ~DesktopNotificationDisplay() override;
    bool show(const NotificationChannel& channel, const LocalNotification& notification) override;
    // False once it is known that no desktop service can be reached.
    bool available() const;

  private:
    struct Bus;
    std::unique_ptr<Bus> bus_;
};

}  // namespace game
