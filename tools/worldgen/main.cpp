// rodovia-worldgen DESCRIPTION CONTENTDIR [FONT]: builds the career map from its description into the
// content folder (generated/world/, templates/mapa.json, gps/mapa.json). Deterministic.
#include <chrono>
#include <cstdio>
#include <string>

#include "WorldBuilder.h"
#include "WorldDesc.h"

// Exit status tells a calling script what went wrong: 2 for bad arguments or a description that
// fails to load, 1 for a failed build, 0 for success.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: rodovia-worldgen DESCRIPTION.json CONTENTDIR [FONT.ttf]\n");
        return 2;
    }
    // Taken before loading, so the reported seconds cover parsing as well as building; a steady
    // clock is unaffected by system time changes.
    const auto start = std::chrono::steady_clock::now();
    worldgen::WorldDesc desc;
    if (std::string e = worldgen::loadWorldDesc(argv[1], desc); !e.empty()) {
        std::fprintf(stderr, "rodovia-worldgen: %s\n", e.c_str());
        return 2;
    }
    // Values follow the field order of BuildPaths, content folder then font.
    worldgen::BuildPaths paths{argv[2],
                               argc > 3 ? argv[3] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    worldgen::BuildReport r = worldgen::buildWorld(desc, paths);
    if (!r.error.empty()) {
        std::fprintf(stderr, "rodovia-worldgen: %s\n", r.error.c_str());
        return 1;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("rodovia-worldgen: %.1f km of road, %d places, %d trees, %d files in %.2f s\n",
                r.roadKilometres, r.places, r.trees, r.files, s);
    return 0;
}
