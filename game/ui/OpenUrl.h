// A link button: Open() shows `Url` in the desktop's web browser. Only web addresses (http and https, no
// spaces or control characters) are opened, and the address goes to the opener as one argument, never
// through a shell, so a link in scene data cannot run anything or open a local file.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Runtime.h"

namespace game {

class OpenUrl : public engine::Component {
    RV_COMPONENT(OpenUrl)
  public:
    std::string Url;

    void Open();

    // Whether `url` is a web address Open() hands to the browser.
    static bool isWebAddress(const std::string& url);
    // Starts the browser on a checked address; false when it could not be started. Tests replace it.
    static inline std::function<bool(const std::string&)> launcher;
    // The default launcher: the desktop's opener (xdg-open) with the address as its only argument.
    static bool openInBrowser(const std::string& url);
};
RV_DESCRIBE(OpenUrl) {
    RV_BASE(engine::Component);
    RV_FIELD(Url);
    RV_OP(Open);
}

}  // namespace game
