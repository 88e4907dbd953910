/*
 * Finds sound clips by name, first among clips added in memory and then as WAV files in an ordered
 * list of folders. Loaded files are cached by path, so sources that use the same file share one
 * clip. The state belongs to the whole process, not to one Runtime, and has no lock.
 */
#include "engine/audio/ClipLibrary.h"

#include <filesystem>
#include <map>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

struct LibraryState {
    std::map<std::string, std::shared_ptr<const AudioClip>> byPath;
    std::map<std::string, std::shared_ptr<const AudioClip>> inMemory;
    std::vector<std::string> extraDirs;
};

// Built on first use, so it is ready even for calls made during static initialization.
LibraryState& state() {
    static LibraryState s;
    return s;
}

}  // namespace

std::string ClipLibrary::generatedDir() {
#ifdef RODOVIA_GENERATED_SOUNDS_DIR
    return RODOVIA_GENERATED_SOUNDS_DIR;
#else
    return {};
#endif
}

void ClipLibrary::addSearchDir(const std::string& dir) {
    auto& dirs = state().extraDirs;
    for (const auto& d : dirs)
        if (d == dir) return;
    dirs.push_back(dir);
}

// The order is the precedence: the content folder's sounds, then added folders in the order they
// were added, then the generated sounds.
std::vector<std::string> ClipLibrary::searchDirs(const Runtime& runtime) {
    std::vector<std::string> dirs;
    if (!runtime.options().contentDir.empty())
        dirs.push_back((std::filesystem::path(runtime.options().contentDir) / "sounds").string());
    for (const auto& d : state().extraDirs) dirs.push_back(d);
    if (!generatedDir().empty()) dirs.push_back(generatedDir());
    return dirs;
}

// Checks each part between slashes, so a name cannot step up out of a search folder: "cars/horn"
// passes, while "../horn" and "cars//horn" fail.
bool ClipLibrary::validName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

ClipLoadResult ClipLibrary::find(const Runtime& runtime, const std::string& name) {
    return find(searchDirs(runtime), name);
}

ClipLoadResult ClipLibrary::find(const std::vector<std::string>& dirs, const std::string& name) {
    namespace fs = std::filesystem;
    LibraryState& s = state();
    // Comes before the name check, so clips in memory win over files and may have names that no
    // file lookup would accept.
    if (auto it = s.inMemory.find(name); it != s.inMemory.end()) return {it->second, {}};
    if (!validName(name)) return {nullptr, "sound clip name \"" + name + "\" is not a valid clip name"};
    std::string file = name;
    // "horn" and "horn.wav" lead to the same file.
    if (fs::path(file).extension() != ".wav") file += ".wav";
    std::string looked;
    for (const std::string& dir : dirs) {
        // Normalized, so different spellings of a folder share one cache entry.
        const std::string path = (fs::path(dir) / file).lexically_normal().string();
        if (auto it = s.byPath.find(path); it != s.byPath.end()) return {it->second, {}};
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            looked += (looked.empty() ? "" : ", ") + dir;
            continue;
        }
        ClipLoadResult r = AudioClip::loadWav(path, fs::path(name).replace_extension().string());
        // Only successes are cached, so a damaged file is read again on the next request and can
        // be repaired meanwhile.
        if (r) s.byPath[path] = r.clip;
        return r;  // a damaged file is reported, not skipped over for another folder's copy
    }
    return {nullptr, "sound clip \"" + name + "\" not found (looked in " +
                         (looked.empty() ? "no folder" : looked) + ")"};
}

// Replaces an earlier clip of the same name and ignores null.
void ClipLibrary::add(std::shared_ptr<const AudioClip> clip) {
    if (clip) state().inMemory[clip->name()] = std::move(clip);
}

// Keeps the added search folders. Clips still held elsewhere live on through their shared
// pointers.
void ClipLibrary::clear() {
    state().byPath.clear();
    state().inMemory.clear();
}

}  // namespace engine
