// Registers the money and counter components of the economy, and the process-wide game data as the
// static record "DataGame" (so the runner can watch and set static:DataGame.Result).
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerEconomyTypes(engine::TypeRegistry& registry);

}  // namespace game
