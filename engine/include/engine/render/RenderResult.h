// The outcome of a render-resource operation that can be refused (bad sizes, indices out of range,
// undecodable image bytes). Refusals also go to the render warning sink so a forgotten check still
// shows up in the log.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

struct RenderResult {
    bool ok = true;
    std::string message;

    static RenderResult success() { return {}; }
    static RenderResult failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

// Where render resources report bad data and fallbacks. The engine wires it to its log; the default
// writes to stderr.
using RenderWarningSink = std::function<void(const std::string&)>;
void setRenderWarningSink(RenderWarningSink sink);
void renderWarning(const std::string& message);
// Reports `message` as a warning and returns it as a failed result.
RenderResult renderFailure(const std::string& message);

}  // namespace engine
