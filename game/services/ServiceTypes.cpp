/*
 * Registers the module's components by name and puts its two services into the runtime. Installing
 * again is harmless to what exists: the services are reused, and only the notification display is
 * replaced.
 */
#include "game/services/ServiceTypes.h"

#include "game/services/CheckConnection.h"
#include "game/services/DesktopNotificationDisplay.h"
#include "game/services/NotificationManager.h"
#include "game/services/NotificationService.h"
#include "game/services/Reachability.h"
#include "game/services/ToastView.h"

namespace game {

void registerServiceTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<CheckConnection>("CheckConnection");
    registry.registerComponent<NotificationManager>("NotificationManager");
    registry.registerComponent<ToastView>("ToastView");
}

void installServices(engine::Runtime& runtime, bool windowed) {
    std::unique_ptr<NotificationDisplay> display;
    // Without a window the pointer stays null, which the notification service accepts and treats
    // as "nowhere to show".
    if (windowed) display = std::make_unique<DesktopNotificationDisplay>();
    NotificationService::install(runtime, std::move(display));
    Reachability::install(runtime);
}

}  // namespace game
