// Frames per second of the game window (the scene, the interface, the swap) on the offscreen video driver
// at 1280×720, TestTrack and the career map beside an empty frame: a scene holding only a camera, through
// the same window, each at the quality the window starts at on this machine.
// Each frame waits for the GL to finish, as a window's swap would. Run it under `taskset -c 0,1` for the
// two-core figure. After the table it prints the fps and the ratio, and the process's CPU time per frame
// (all threads, the software GL's included: the work a frame costs, which a machine busy with other
// work swings far less than the frame rate).
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Runner.h"
#include "Windowed.h"
#include "engine/gl/GlContext.h"

namespace fs = std::filesystem;

namespace {

bool smoke() {
    return std::getenv("RODOVIA_SMOKE") != nullptr;
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/rodovia-bench-window-XXXXXX";
        path = mkdtemp(tmpl);
        fs::create_directories(path / "scenes");
        fs::create_directories(path / "prefs");
        std::ofstream(path / "scenes" / "Empty.json")
            << R"({"objects":[{"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"}]}]})";
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Keeps the GL driver loaded until the process ends: each benchmark opens and closes its own window, and
// the driver's allocations must not be reported as leaks of a module that was unloaded.
engine::GlContext* volatile g_keepDriverLoaded = nullptr;

const TempDir& temp() {
    static TempDir t;
    return t;
}

void run(benchmark::State& state, const std::string& scene, const std::string& content) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    app::WindowedOptions o;
    o.scene = scene;
    o.contentDir = content;
    o.prefsDir = (temp().path / "prefs").string();
    o.visible = false;
    o.fixedFrameTime = 1.0 / 60.0;
    if (smoke()) o.width = 320, o.height = 240;
    app::WindowedGame game;
    std::ostringstream out, err;
    if (game.open(o, out, err) != 0) {
        state.SkipWithError(err.str().c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) game.step();  // shaders, textures, the scene settles
    if (!err.str().empty()) std::fprintf(stderr, "%s: %s", scene.c_str(), err.str().c_str());
    // The offscreen driver's swap does not wait for the drawing as a window's does; finishing does.
    const double work = processSeconds();
    for (auto _ : state) {
        if (!game.step()) {
            state.SkipWithError("the window closed");
            return;
        }
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] =
        (processSeconds() - work) * 1000 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_EmptyWindowFrame(benchmark::State& state) {
    run(state, "Empty", temp().path.string());
}
void BM_TestTrackWindowFrame(benchmark::State& state) {
    run(state, "TestTrack", app::defaultContentDir());
}
void BM_MapaWindowFrame(benchmark::State& state) {
    run(state, "Mapa", app::defaultContentDir());
}

class FpsReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                seconds_[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations),
                cpu_[run.run_name.function_name] =
                    run.counters.count("cpu_ms") ? run.counters.at("cpu_ms").value : 0;
        ConsoleReporter::ReportRuns(runs);
    }
    void print() const {
        auto e = seconds_.find("BM_EmptyWindowFrame");
        if (e == seconds_.end()) return;
        auto t = seconds_.find("BM_TestTrackWindowFrame"), m = seconds_.find("BM_MapaWindowFrame");
        const double ce = cpu(e->first);
        if (t != seconds_.end())
            std::printf(
                "window: TestTrack %.1f fps, empty frame %.1f fps, ratio %.2f (floor 0.67 on 2 cores, 0.5 on "
                "all); CPU per frame %.1f ms, empty %.1f ms, ratio %.2f\n",
                1 / t->second, 1 / e->second, e->second / t->second, cpu(t->first), ce, ce / cpu(t->first));
        if (m != seconds_.end())
            std::printf(
                "window: Mapa %.1f fps, empty frame %.1f fps, ratio %.2f (floor 0.5 on 2 cores; 60 fps on "
                "all); CPU per frame %.1f ms, empty %.1f ms, ratio %.2f\n",
                1 / m->second, 1 / e->second, e->second / m->second, cpu(m->first), ce, ce / cpu(m->first));
    }

  private:
    double cpu(const std::string& name) const {
        auto c = cpu_.find(name);
        return c == cpu_.end() ? 0 : c->second;
    }
    std::map<std::string, double> seconds_, cpu_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    engine::GlContextOptions keep;
    keep.width = keep.height = 1;
    keep.visible = false;
    g_keepDriverLoaded = engine::GlContext::create(keep, error).release();
    for (auto* b : {benchmark::RegisterBenchmark("BM_EmptyWindowFrame", BM_EmptyWindowFrame),
                    benchmark::RegisterBenchmark("BM_TestTrackWindowFrame", BM_TestTrackWindowFrame),
                    benchmark::RegisterBenchmark("BM_MapaWindowFrame", BM_MapaWindowFrame)})
        b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(smoke() ? 0.001 : 3.0);
    FpsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print();
    benchmark::Shutdown();
    return 0;
}
