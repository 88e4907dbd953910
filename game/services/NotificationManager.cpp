/*
 * Clears the pending list, registers the channel and only then schedules, because the service
 * refuses an unregistered channel and returns -1.
 */
#include "game/services/NotificationManager.h"

#include <chrono>

namespace game {

void NotificationManager::onStart() {
    NotificationService* service = NotificationService::instance();
    if (!service) return;
    service->CancelAllNotifications();
    service->RegisterNotificationChannel(defaultChannel);
    // Uses the service's clock, so the delay follows a clock set on the service.
    LocalNotification reminder{kTitle, kText, kSmallIcon, kLargeIcon,
                               service->now() + std::chrono::seconds(kDelaySeconds)};
    id = service->SendNotification(reminder, defaultChannel.id);
}

}  // namespace game
