// The reminder that brings the player back: every time this component starts it cancels the pending
// reminder and schedules a new one ten minutes later, so a player who keeps coming back never sees it.
// Without a notification service in the runtime it does nothing.
#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "game/services/NotificationService.h"

namespace game {

class NotificationManager : public engine::Component {
    RV_COMPONENT(NotificationManager)
  public:
    NotificationChannel defaultChannel{"default_channel", "Default Channel", "Generic Notification", 3};
    int id = 0;  // the scheduled reminder's identifier

    static constexpr int kDelaySeconds = 600;
    static inline const std::string kTitle = "Hey, não está esquecendo de nada?";
    static inline const std::string kText = "Entre e jogue a nova atualização com várias novidades!";
    static inline const std::string kSmallIcon = "icon_small";
    static inline const std::string kLargeIcon = "icon_large";

    void onStart() override;
};
RV_DESCRIBE(NotificationManager) {
    RV_BASE(engine::Component);
    RV_FIELD(defaultChannel);
    RV_FIELD(id);
}

}  // namespace game
