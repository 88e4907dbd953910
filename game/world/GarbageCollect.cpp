#include "game/world/GarbageCollect.h"

#include <malloc.h>

namespace game {

void GarbageCollect::onStart() {
    InvokeRepeating([this] { RodaLimpeza(); }, 5.0f, 5.0f, "RodaLimpeza");
}

void GarbageCollect::RodaLimpeza() {
    // Freed heap pages go back to the system at once rather than when the allocator gets round to it.
    malloc_trim(0);
    ++limpezas;
}

}  // namespace game
