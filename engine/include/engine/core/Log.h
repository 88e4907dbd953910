// The developer log: information, warning and error messages. Tests read what was logged.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Log {
  public:
    enum class Level { Info, Warning, Error };
    struct Entry {
        Level level;
        std::string message;
    };

    void info(const std::string& m) { write(Level::Info, m); }
    void warning(const std::string& m) { write(Level::Warning, m); }
    void error(const std::string& m) { write(Level::Error, m); }
    void write(Level level, const std::string& message);

    const std::vector<Entry>& entries() const { return entries_; }
    bool contains(const std::string& needle, Level level) const;
    int count(Level level) const;
    void clear() { entries_.clear(); }
    // Messages at or above this level are echoed to stderr.
    Level echoLevel = Level::Warning;
    bool echo = true;
    // Keeps memory bounded in long sessions: the oldest entries are dropped beyond this.
    size_t capacity = 10000;

  private:
    std::vector<Entry> entries_;
};

const char* toString(Log::Level level);

}  // namespace engine
