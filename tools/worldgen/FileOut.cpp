#include "FileOut.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/FileAccess.h"

namespace worldgen {

namespace fs = std::filesystem;

namespace {

// One generator run is one process, so the set of what it wrote lives as long as the process does.
std::set<fs::path>& writtenThisRun() {
    static std::set<fs::path> written;
    return written;
}

bool holdsBytes(const fs::path& path, const void* data, size_t size) {
    std::error_code ec;
    if (fs::file_size(path, ec) != size || ec) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> have(size);
    if (!in.read(have.data(), static_cast<std::streamsize>(size))) return false;
    return std::equal(have.begin(), have.end(), static_cast<const char*>(data));
}

// Everything this run did not write may go, except a fresh temporary: another generator may be about
// to rename it into place.
bool mayRemove(const fs::path& p) {
    if (p.extension() != ".tmp") return true;
    std::error_code ec;
    const auto age = fs::file_time_type::clock::now() - fs::last_write_time(p, ec);
    return !ec && age > std::chrono::minutes(10);
}

}  // namespace

std::string writeFileAtomically(const std::string& path, const void* data, size_t size) {
    const fs::path target = fs::absolute(path).lexically_normal();
    writtenThisRun().insert(target);
    if (holdsBytes(target, data, size)) return "";
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    return engine::replaceWholeFile(target.string(), data, size);
}

int removeFilesNotWritten(const std::string& dir) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path p = fs::absolute(it->path()).lexically_normal();
        if (!writtenThisRun().count(p) && mayRemove(p)) stale.push_back(p);
    }
    int removed = 0;
    for (const fs::path& p : stale) removed += fs::remove(p, ec) ? 1 : 0;
    return removed;
}

}  // namespace worldgen
