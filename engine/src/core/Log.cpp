/*
 * Stores messages in a bounded list that can be searched by level, and copies those at or above
 * the echo level to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

const char* toString(Log::Level level) {
    switch (level) {
        case Log::Level::Info:
            return "info";
        case Log::Level::Warning:
            return "warning";
        case Log::Level::Error:
            return "error";
    }
    return "?";
}

void Log::write(Level level, const std::string& message) {
    // Drops the oldest tenth in one go, so that a full log doesn't shift on each write: with a
    // capacity of 1000, 101 entries go.
    if (entries_.size() >= capacity) entries_.erase(entries_.begin(), entries_.begin() + capacity / 10 + 1);
    entries_.push_back({level, message});
    if (echo && level >= echoLevel) std::fprintf(stderr, "[%s] %s\n", toString(level), message.c_str());
}

bool Log::contains(const std::string& needle, Level level) const {
    for (const Entry& e : entries_)
        if (e.level == level && e.message.find(needle) != std::string::npos) return true;
    return false;
}

int Log::count(Level level) const {
    int n = 0;
    for (const Entry& e : entries_) n += e.level == level;
    return n;
}

}  // namespace engine
