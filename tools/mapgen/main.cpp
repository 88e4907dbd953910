// rodovia-mapgen: writes the sample custom map (content/maps/sample.obj and .mtl) or a large synthetic
// map for benchmarks.
//   rodovia-mapgen sample OUT_DIR
//   rodovia-mapgen large OUT.obj SIZE_MB
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/mapgen/MapGenerator.h"

namespace {

int usage() {
    std::cerr << "uso: rodovia-mapgen sample PASTA\n"
                 "     rodovia-mapgen large ARQUIVO.obj TAMANHO_MB\n";
    return 2;
}

// The stream is closed before it is tested, so a failure that only shows when buffered bytes are
// flushed still gives false. Binary mode keeps the newlines as they are in `text`.
bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::cerr << "rodovia-mapgen: não foi possível escrever " << path.string() << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    if (mode == "sample" && argc == 3) {
        std::filesystem::path dir = argv[2];
        std::error_code ec;
        // With `ec` a failure does not throw; if the folder is not there afterwards, writeFile
        // cannot open its file and reports that.
        std::filesystem::create_directories(dir, ec);
        mapgen::GeneratedMap map = mapgen::generateSampleMap();
        if (!writeFile(dir / "sample.obj", map.obj) || !writeFile(dir / mapgen::kSampleMtlName, map.mtl))
            return 1;
        std::cout << (dir / "sample.obj").string() << ": " << map.obj.size() << " bytes\n";
        return 0;
    }
    if (mode == "large" && argc == 4) {
        char* end = nullptr;
        unsigned long long mb = std::strtoull(argv[3], &end, 10);
        // No digits leaves `end` at the start, and trailing text such as "12x" leaves it on the x.
        // A negative or overflowing number comes back huge, so the upper limit refuses it.
        if (end == argv[3] || *end != '\0' || mb == 0 || mb > 4096) return usage();
        std::string error;
        // Shifting by 20 turns mebibytes into bytes; the largest size, 4096, gives 4294967296,
        // which needs 64 bits.
        if (!mapgen::writeLargeMap(argv[2], mb << 20, error)) {
            std::cerr << "rodovia-mapgen: " << error << "\n";
            return 1;
        }
        return 0;
    }
    return usage();
}
