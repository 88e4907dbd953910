// rodovia-soundgen OUTDIR: writes every generated sound clip as OUTDIR/NAME.wav (16-bit mono).
// rodovia-soundgen --list: prints the clip names, one a line, "loop" beside the looping ones.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Recipes.h"
#include "engine/audio/AudioClip.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty() || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: rodovia-soundgen OUTDIR | --list\n");
        return 2;
    }
    const std::string arg = argv[1];
    if (arg == "--list") {
        for (const auto& r : soundgen::clipRecipes())
            std::printf("%s%s\n", r.name.c_str(), r.loop ? " loop" : "");
        return 0;
    }
    std::error_code ec;
    std::filesystem::create_directories(arg, ec);
    if (ec) {
        std::fprintf(stderr, "rodovia-soundgen: cannot create %s: %s\n", arg.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    for (const auto& r : soundgen::clipRecipes()) {
        engine::AudioClip clip(r.name, soundgen::kRate, 1, r.make());
        const std::string path = (std::filesystem::path(arg) / (r.name + ".wav")).string();
        if (std::string error = clip.saveWav(path); !error.empty()) {
            std::fprintf(stderr, "rodovia-soundgen: %s\n", error.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
