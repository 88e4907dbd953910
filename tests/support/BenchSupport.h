// What the benchmarks share: the smoke-run switch CI sets (RODOVIA_SMOKE: tiny sizes, a few iterations),
// the content folder, the frame size they draw at, the process's peak memory, and the time one iteration
// took.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench_support {

inline bool smoke() {
    return std::getenv("RODOVIA_SMOKE") != nullptr;
}
// The game's content folder; RODOVIA_CONTENT picks another (the same one for builds measured side by side).
inline std::string contentDir() {
    if (const char* env = std::getenv("RODOVIA_CONTENT"); env && *env) return env;
    return std::string(RODOVIA_SOURCE_DIR) + "/content";
}
inline int frameWidth() {
    return smoke() ? 320 : 1280;
}
inline int frameHeight() {
    return smoke() ? 180 : 720;
}

// The high-water mark of the process's resident memory, in MB (0 where /proc cannot tell).
inline double peakMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        in.ignore(4096, '\n');
    }
    return 0;
}

// Seconds per iteration of the loop over `state` that began at `start`.
inline double secondsPerIteration(const benchmark::State& state,
                                  std::chrono::steady_clock::time_point start) {
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Iterations per second, as a counter google-benchmark divides by the loop's time.
inline benchmark::Counter rate(const benchmark::State& state) {
    return benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace bench_support
