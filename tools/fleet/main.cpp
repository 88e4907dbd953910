// rodovia-fleetgen DESCRIPTION CONTENTDIR: writes the fleet's merged meshes (bodies, wheels, trailers,
// loads) from their parts lists into the content folder. Deterministic.
#include <cstdio>

#include "FleetMeshes.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rodovia-fleetgen DESCRIPTION.json CONTENTDIR\n");
        return 2;
    }
    const fleetgen::BuildReport r = fleetgen::buildAll(argv[1], argv[2]);
    if (!r.error.empty()) {
        std::fprintf(stderr, "rodovia-fleetgen: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("rodovia-fleetgen: %d meshes, %zu triangles\n", r.meshes, r.triangles);
    return 0;
}
