/*
 * Checks an address and hands it to a browser starter. Open() refuses what isWebAddress() rejects,
 * then calls the replaceable launcher or, if none is set, openInBrowser(), which spawns the opener
 * and waits for it on a detached thread. A refusal or a failed start ends in a log warning.
 */
#include "game/ui/OpenUrl.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <thread>

extern char** environ;

namespace game {

namespace {
constexpr size_t kMaxUrlLength = 2048;

// The prefix must be lower case, since only s is lowered. The cast matters because std::tolower is
// undefined for negative char values.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool OpenUrl::isWebAddress(const std::string& url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    size_t hostStart = 0;
    if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;  // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        // As a signed char, a UTF-8 byte such as 0xC3 would be negative and count as a control
        // character.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool OpenUrl::openInBrowser(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener's chatter stays out of the game's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Returns an error number instead of setting errno; 0 means the process was started, not that
    // a page was shown.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // The opener returns at once; reap it off the main thread so no zombie is left behind.
    std::thread([pid] {
        // The pid is captured by value because openInBrowser() may return before this thread runs.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void OpenUrl::Open() {
    if (!isWebAddress(Url)) {
        runtime().log().warning(gameObject()->path() + ": OpenUrl.Open: \"" + Url.substr(0, 200) +
                                "\" is not a web address (http or https); nothing was opened.");
        return;
    }
    const std::function<bool(const std::string&)> open = launcher ? launcher : openInBrowser;
    if (!open(Url)) runtime().log().warning("Could not start the web browser for " + Url + ".");
}

}  // namespace game
