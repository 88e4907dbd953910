// Wiring of the services module: the component types scene files may name, and the engine services
// (local notifications, network reachability) the game relies on.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

void registerServiceTypes(engine::TypeRegistry& registry);
// Installs the notification service — showing through the desktop in a window, dropping due reminders
// in a headless run — and the reachability service.
void installServices(engine::Runtime& runtime, bool windowed);

}  // namespace game
