// Loading a large custom map: our whole load (read and parse the OBJ, build the part meshes, analyse the
// markers and build the collider meshes) side by side with two well-known OBJ readers parsing the same
// file: assimp (import with no post-processing) and tinyobjloader (parse and triangulate). The file is
// generated at start in a temporary folder: 100 MB, or about 1 MB when RODOVIA_SMOKE is set. The readers
// take turns in a shuffled order, several rounds, after one untimed read of the file, so none gains from
// running first or last (a warm page cache, a grown heap); at the end the ratios of the medians to our
// load are printed.
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>
#include <unistd.h>

#include <assimp/Importer.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/obj/ObjReader.h"
#include "game/maps/MapAnalysis.h"
#include "game/maps/MapColliderMesh.h"
#include "support/TempDir.h"
#include "tools/mapgen/MapGenerator.h"

namespace fs = std::filesystem;

namespace {

bool smoke() {
    return std::getenv("RODOVIA_SMOKE") != nullptr;
}

struct BigMap {
    test_support::TempDir dir{"rodovia-bench-maps"};
    std::string path;
    std::uint64_t bytes = 0;
    BigMap() {
        path = dir.file("grande.obj");
        std::string error;
        if (!mapgen::writeLargeMap(path, smoke() ? (1u << 20) : (100u << 20), error)) {
            std::fprintf(stderr, "bench_maps: %s\n", error.c_str());
            std::exit(1);
        }
        bytes = fs::file_size(path);
    }
};

const BigMap& bigMap() {
    static BigMap map;
    return map;
}

void RodoviaFullLoad(benchmark::State& state) {
    const BigMap& map = bigMap();
    std::size_t triangles = 0;
    for (auto _ : state) {
        engine::ObjReadResult r = engine::ObjReader::read(map.path);
        if (!r.ok()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        std::vector<game::MapPartInfo> parts = game::analyzeMap(r.model);
        std::size_t colliderTriangles = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!parts[i].collider) continue;
            game::MapColliderMesh mesh = game::buildColliderMesh(r.model.parts[i]);
            colliderTriangles += mesh.indices.size() / 3;
        }
        benchmark::DoNotOptimize(colliderTriangles);
        triangles = 0;
        for (const auto& p : r.model.parts) triangles += p.triangleCount();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * map.bytes));
    state.counters["triangles"] = static_cast<double>(triangles);
}

void AssimpParse(benchmark::State& state) {
    const BigMap& map = bigMap();
    std::size_t faces = 0;
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(map.path, 0);
        if (scene == nullptr) {
            state.SkipWithError(importer.GetErrorString());
            return;
        }
        faces = 0;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) faces += scene->mMeshes[m]->mNumFaces;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * map.bytes));
    state.counters["faces"] = static_cast<double>(faces);
}

void TinyObjParse(benchmark::State& state) {
    const BigMap& map = bigMap();
    std::size_t indices = 0;
    for (auto _ : state) {
        tinyobj::ObjReader reader;
        tinyobj::ObjReaderConfig config;
        config.triangulate = true;
        if (!reader.ParseFromFile(map.path, config)) {
            state.SkipWithError(reader.Error().c_str());
            return;
        }
        indices = 0;
        for (const auto& shape : reader.GetShapes()) indices += shape.mesh.indices.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * map.bytes));
    state.counters["triangles"] = static_cast<double>(indices / 3);
}

// Keeps each run's time per iteration so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        auto it = seconds_.find("RodoviaFullLoad");
        if (it == seconds_.end()) return;
        for (const auto& [name, t] : seconds_) {
            if (name == "RodoviaFullLoad") continue;
            std::printf("ratio %s / RodoviaFullLoad = %.2f (above 1: our full load is faster)\n",
                        name.c_str(), t / it->second);
        }
    }

  private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    // Rounds in a shuffled order unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string rounds = std::string("--benchmark_repetitions=") + (smoke() ? "2" : "5");
    std::string shuffle = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {rounds.data(), shuffle.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    const int iterations = 1;
    for (auto* b : {benchmark::RegisterBenchmark("RodoviaFullLoad", RodoviaFullLoad),
                    benchmark::RegisterBenchmark("AssimpParse", AssimpParse),
                    benchmark::RegisterBenchmark("TinyObjParse", TinyObjParse)})
        b->Unit(benchmark::kMillisecond)->Iterations(iterations)->UseRealTime();
    std::printf("map: %s (%.1f MB)\n", bigMap().path.c_str(),
                static_cast<double>(bigMap().bytes) / (1 << 20));
    {
        // Brings the file into the page cache before anything is timed.
        std::FILE* f = std::fopen(bigMap().path.c_str(), "rb");
        static char buffer[1 << 16];
        while (f && std::fread(buffer, 1, sizeof buffer, f) > 0) {
        }
        if (f) std::fclose(f);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
