// Reading the runner's telemetry in tests: one JSON object a line, taken from a finished run's output or
// file, or from a runner that is still running and that the test kills with SIGKILL at a line of its
// choosing (to prove what a completed frame has stored).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerSupport.h"
#include "engine/core/Json.h"

namespace e2e {

using nlohmann::json;

// Every line of `in` that is a telemetry object; the game's own log lines between them are skipped.
inline std::vector<json> telemetryLines(std::istream& in) {
    std::vector<json> lines;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '{') lines.push_back(json::parse(line));
    return lines;
}

inline std::vector<json> telemetry(const std::string& out) {
    std::istringstream in(out);
    return telemetryLines(in);
}

inline std::vector<json> telemetryFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return telemetryLines(in);
}

// The value of `key` in the last line at or before time `t`.
inline json at(const std::vector<json>& lines, double t, const std::string& key) {
    json v;
    for (const json& l : lines)
        if (l["t"].get<double>() <= t + 1e-9) v = l["values"][key];
    return v;
}

// The first time `key` reads `value`, or -1.
inline double firstTime(const std::vector<json>& lines, const std::string& key, const json& value) {
    for (const json& l : lines)
        if (l["values"][key] == value) return l["t"].get<double>();
    return -1;
}

// Starts the runner with `args` (its telemetry on stdout, `--telemetry -`) and hands each complete line to
// `onLine`. The runner is killed with SIGKILL as soon as `onLine` returns false (no further line is
// handed on), or when `killAt` has passed (the lines it wrote before dying are still read), or when it
// has been silent for `silentMs`. Returns the number of lines handed on.
inline int runUntilKilled(
    const std::vector<std::string>& args, const std::function<bool(const json&)>& onLine,
    std::chrono::steady_clock::time_point killAt = std::chrono::steady_clock::time_point::max(),
    int silentMs = 60000) {
    using Clock = std::chrono::steady_clock;
    // Everything the child needs is prepared before fork: other threads of the test may hold locks.
    std::string exe = rodovia();
    std::vector<char*> argv;
    argv.push_back(exe.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return 0;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    int handed = 0;
    bool killed = false, stopped = false;
    std::string pending;
    while (!stopped) {
        // After the kill, what the runner wrote before dying is still read; before it, a wait that ends at
        // the kill time goes on to the kill, and one that ends in silence gives up.
        int wait = killed ? 200 : silentMs;
        bool untilKill = false;
        if (!killed && killAt != Clock::time_point::max()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
            if (left <= 0) {
                kill(pid, SIGKILL);
                killed = true;
                continue;
            }
            untilKill = left < silentMs;
            if (untilKill) wait = static_cast<int>(left);
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, wait) <= 0) {
            if (untilKill) continue;
            break;
        }
        char buf[8192];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, static_cast<size_t>(n));
        for (size_t end; !stopped && (end = pending.find('\n')) != std::string::npos;) {
            json line = json::parse(pending.substr(0, end), nullptr, false);
            pending.erase(0, end + 1);
            if (line.is_discarded()) continue;
            ++handed;
            stopped = !onLine(line);
        }
    }
    kill(pid, SIGKILL);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return handed;
}

}  // namespace e2e
