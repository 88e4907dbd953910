// Runtimes with every game type registered. `makeGameRuntime` reads its content from `contentDir`: the
// folder gets a copy of the game's templates and an empty scenes folder, where a test writes the scenes it
// loads (the caller owns the folder and removes it). `makeContentRuntime` reads the game's own content
// folder, for tests that load the shipped scenes (the career map and the driving scenes), its log quiet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/Runtime.h"
#include "game/registry/Registry.h"

namespace test_support {

inline std::unique_ptr<engine::Runtime> makeGameRuntime(const std::filesystem::path& contentDir) {
    std::filesystem::remove_all(contentDir);
    std::filesystem::create_directories(contentDir / "scenes");
    std::filesystem::copy(std::filesystem::path(RODOVIA_SOURCE_DIR) / "content" / "templates",
                          contentDir / "templates");
    engine::Runtime::Options o;
    o.contentDir = contentDir.string();
    o.seed = 1;
    auto rt = std::make_unique<engine::Runtime>(o);
    game::registerGame(*rt, 1280, 720, false);
    return rt;
}

inline std::unique_ptr<engine::Runtime> makeContentRuntime(uint64_t seed, int width = 1280,
                                                           int height = 720) {
    engine::Runtime::Options o;
    o.contentDir = RODOVIA_SOURCE_DIR "/content";
    o.seed = seed;
    auto rt = std::make_unique<engine::Runtime>(o);
    rt->log().echo = false;
    game::registerGame(*rt, width, height, false);
    return rt;
}

}  // namespace test_support
