// Runs the rodovia executable from tests and collects what it printed.
#pragma once

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

inline std::string rodovia() {
    return std::string(RODOVIA_BINARY_DIR) + "/app/rodovia";
}

struct Result {
    int code = -1;
    std::string out;  // stdout and stderr together
};

// `prefix` goes before the binary (an `env …` to change what the game finds around it).
inline Result run(const std::string& args, const std::string& prefix = "") {
    std::string cmd = (prefix.empty() ? "" : prefix + " ") + rodovia() + " " + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::filesystem::path tempDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("rodovia_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace e2e
