// A number that changes whenever an object or a component comes or goes, in any runtime of the process.
// While it stays the same, whether an object is alive and which components it has are as they were, so
// look-ups of them asked every frame can be kept from one frame to the next.
#pragma once

#include <cstdint>

namespace engine {

uint64_t liveVersion();
// Called by the runtime wherever objects or components come or go.
void bumpLiveVersion();

}  // namespace engine
