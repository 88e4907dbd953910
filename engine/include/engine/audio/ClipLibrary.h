// Finds sound clips by name. A name such as "horn" or "vehicles/horn" (".wav" optional) is looked up in
// the sounds folders, first match wins: the content folder's sounds/ (clips the scene authors commit),
// then the folders added with addSearchDir, then the folder the build generates clips into. Clips are
// immutable, so each file is read once per process and shared.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Runtime;

class ClipLibrary {
  public:
    // The build's generated clips (empty when the build did not set it).
    static std::string generatedDir();
    static void addSearchDir(const std::string& dir);
    // The folders `runtime` searches, in order.
    static std::vector<std::string> searchDirs(const Runtime& runtime);
    // Looks `name` up for `runtime`; on failure the error says what was wrong and where it looked.
    static ClipLoadResult find(const Runtime& runtime, const std::string& name);
    static ClipLoadResult find(const std::vector<std::string>& dirs, const std::string& name);
    // A clip made in code (tests, generated tones), found by name before any folder.
    static void add(std::shared_ptr<const AudioClip> clip);
    static void clear();
    // Names may not leave the sounds folders: relative, no "..", letters, digits, "_-./" only.
    static bool validName(const std::string& name);
};

}  // namespace engine
