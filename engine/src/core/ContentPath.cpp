/*
 * Turns a relative content name into a full path, refusing names that leave the content folder,
 * first by counting parts and then by following links.
 */
#include "engine/core/ContentPath.h"

#include <filesystem>

#include "engine/core/FileAccess.h"

namespace engine {

bool resolveContentPath(const std::string& contentDir, const std::string& relative, std::string& full) {
    std::filesystem::path p(relative);
    if (relative.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    int depth = 0;
    for (const auto& part : p) {
        if (part == "..") {
            // "a/../b" counts 1, 0, 1 and passes; "a/../../b" falls to -1 and is refused.
            if (--depth < 0) return false;
        } else if (part != ".") {
            ++depth;
        }
    }
    if (depth <= 0) return false;
    // A link inside the folder must not lead out of it either.
    std::string resolved, why;
    if (!pathInsideFolder(contentDir, relative, resolved, why)) return false;
    full = (std::filesystem::path(contentDir) / p).lexically_normal().string();
    return true;
}

}  // namespace engine
