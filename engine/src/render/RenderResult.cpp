/*
 * Sends render warnings to one replaceable, mutex-guarded sink, or to stderr when none is set.
 */
#include "engine/render/RenderResult.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
RenderWarningSink& sink() {
    static RenderWarningSink s;
    return s;
}
}  // namespace

void setRenderWarningSink(RenderWarningSink s) {
    std::lock_guard lock(sinkMutex());
    sink() = std::move(s);
}

// The sink is copied under the lock and called after it is released, so a sink may itself warn or
// replace the sink without deadlocking.
void renderWarning(const std::string& message) {
    RenderWarningSink copy;
    {
        std::lock_guard lock(sinkMutex());
        copy = sink();
    }
    if (copy) {
        copy(message);
    } else {
        std::fprintf(stderr, "[render] %s\n", message.c_str());
    }
}

RenderResult renderFailure(const std::string& message) {
    renderWarning(message);
    return RenderResult::failure(message);
}

}  // namespace engine
