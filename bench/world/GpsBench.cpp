// One GPS re-plan (nearest point to the vehicle, nearest point to the destination, route search) on
// generated grid-like road graphs, measured side by side with Boost Graph's astar_search given the
// same graph, leg costs and estimate, and the nearest-point index beside a scan of every point.
// Each benchmark runs both sides on the same queries and reports median and 99th percentile in
// microseconds and their ratios (ours / peer; below 1 is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>

#include "game/world/RoadGraph.h"
#include "game/world/RoadGraphBuilder.h"

namespace {

using engine::Vector3;
using game::Point;
using game::RoadGraph;

// Only the variable's presence counts, so RODOVIA_SMOKE=0 selects the short run just as 1 does.
bool smoke() {
    return std::getenv("RODOVIA_SMOKE") != nullptr;
}

// A town grid of k x k jittered junctions 100 m apart with roads every 25 m of point, some one-way
// streets and some closed blocks.
game::RoadNetwork gridNetwork(int k, uint32_t seed) {
    // The fixed seed and a fixed order of draws make the same k and seed give the same network on
    // every run; adding or moving a draw changes all that follow.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> jitter(-12, 12);
    std::uniform_real_distribution<float> height(0, 3);
    std::vector<Vector3> junction(static_cast<size_t>(k * k));
    for (int i = 0; i < k; ++i) {
        for (int j = 0; j < k; ++j) {
            // Each offset is at most 12 m, so neighbours stay 76 to 124 m apart along their axis
            // and junctions cannot swap places.
            junction[static_cast<size_t>(i * k + j)] = {i * 100.0f + jitter(rng), height(rng),
                                                        j * 100.0f + jitter(rng)};
        }
    }
    game::RoadNetwork net;
    net.spacing = 26;
    net.junctionRadius = 1;
    for (int line = 0; line < 2 * k; ++line) {
        const bool alongX = line < k;
        const int fixed = line % k;
        game::RoadPolyline road;
        road.oneWay = line % 5 == 3;
        road.weight = line % 7 == 0 ? 50000 : 0;
        for (int s = 0; s < k; ++s) {
            road.points.push_back(junction[static_cast<size_t>(alongX ? s * k + fixed : fixed * k + s)]);
            // Close about one block in twelve by ending the street there.
            if (s + 1 < k && rng() % 12 == 0) {
                // A piece with a single junction has no length and is dropped. The next piece
                // starts at s + 1 and keeps the street's one-way flag and weight.
                if (road.points.size() >= 2) net.roads.push_back(road);
                road.points.clear();
            }
        }
        if (road.points.size() >= 2) net.roads.push_back(road);
    }
    return net;
}

// Everything one graph size needs. An index into `points` is also the vertex number in both
// graphs, so the nearest-point results can be passed to either search.
struct Fixture {
    std::vector<Point> points;
    std::unique_ptr<RoadGraph> graph;
    std::vector<std::pair<Vector3, Vector3>> queries;

    // The same graph for Boost: compressed sparse rows with 64-bit leg costs.
    using Csr = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, int64_t>;
    std::unique_ptr<Csr> csr;
    // Working storage for Boost's search, one entry per vertex, kept between searches and
    // overwritten by each.
    std::vector<int64_t> distance, rank;
    std::vector<std::size_t> predecessor;
    std::vector<boost::default_color_type> color;
};

// Closed blocks and merged junctions leave about 6.6 to 7.1 points per junction.
int junctionsFor(int points) {
    // 1000 points give sqrt(140.8) = 11.9, so k = 12. The floor of 2 guarantees a street can have
    // two ends.
    return std::max(2, static_cast<int>(std::lround(std::sqrt(points / 7.1))));
}

// Built on the first request for a size and kept until exit, because the library may call a
// benchmark function several times while choosing its iteration count. The returned reference
// stays valid when other sizes are added.
Fixture& fixture(int size) {
    static std::map<int, std::unique_ptr<Fixture>> cache;
    auto& slot = cache[size];
    if (slot) return *slot;
    slot = std::make_unique<Fixture>();
    Fixture& f = *slot;
    const int k = junctionsFor(size);
    f.points = game::RoadGraphBuilder::build(gridNetwork(k, 42)).points;
    f.graph = std::make_unique<RoadGraph>(f.points);

    std::mt19937 rng(7);
    // Queries reach 20 m past the nominal grid, so some fall outside the outer streets; for k = 12
    // the range is -20 to 1120.
    std::uniform_real_distribution<float> across(-20, (k - 1) * 100.0f + 20);
    for (int q = 0; q < 4096; ++q)
        f.queries.push_back({{across(rng), 1, across(rng)}, {across(rng), 1, across(rng)}});

    std::vector<std::pair<std::size_t, std::size_t>> edges;
    std::vector<int64_t> costs;
    // `edges` and `costs` grow in step: the constructor below pairs them by position, so an edge
    // added without its cost would shift every later cost.
    for (size_t i = 0; i < f.points.size(); ++i) {
        for (int32_t n : f.graph->pontos()[i].Destinos) {
            edges.emplace_back(i, static_cast<std::size_t>(n));
            costs.push_back(f.graph->CalcularDistancia(static_cast<int32_t>(i), n));
        }
    }
    f.csr = std::make_unique<Fixture::Csr>(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(),
                                           costs.begin(), f.points.size());
    f.distance.resize(f.points.size());
    f.rank.resize(f.points.size());
    f.predecessor.resize(f.points.size());
    f.color.resize(f.points.size());
    return f;
}

// Thrown to leave Boost's search early, as its visitors have no return value to stop it with.
struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
  public:
    explicit GoalVisitor(std::size_t goal) : goal_(goal) {}
    template <class G>
    void examine_vertex(std::size_t u, const G&) {
        // A vertex is examined when it leaves the queue, not when it is first reached, so the
        // search ends once the goal is the next to expand.
        if (u == goal_) throw FoundGoal{};
    }

  private:
    std::size_t goal_;
};

// Our expansion order is lowest leg-cost + estimate + weight, so Boost's estimate carries the weight.
class Estimate : public boost::astar_heuristic<Fixture::Csr, int64_t> {
  public:
    Estimate(const RoadGraph& g, int32_t goal) : g_(&g), goal_(goal) {}
    int64_t operator()(std::size_t v) const {
        const auto i = static_cast<int32_t>(v);
        // The weight delays a point's expansion but is never added to the cost of the legs beyond
        // it. With leg cost 300, estimate 500 and weight 50000 the point ranks at 50800, yet its
        // neighbours still build on 300. Widening first keeps the sum in 64 bits.
        return int64_t{g_->CalcularDistancia(i, goal_)} + g_->pontos()[v].peso;
    }

  private:
    const RoadGraph* g_;
    int32_t goal_;
};

// True when the goal was examined, false when the queue ran dry first. Negative indices must be
// turned away here, since the cast to an unsigned vertex number would make them huge.
bool boostRoute(Fixture& f, int32_t from, int32_t to) {
    if (from < 0 || to < 0) return false;
    try {
        // This form of the search resets every vertex's entries before it starts, so nothing
        // carries over from the previous query, and that reset is part of the measured time.
        boost::astar_search(*f.csr, static_cast<std::size_t>(from), Estimate(*f.graph, to),
                            boost::weight_map(boost::get(boost::edge_bundle, *f.csr))
                                .predecessor_map(boost::make_iterator_property_map(
                                    f.predecessor.begin(), boost::get(boost::vertex_index, *f.csr)))
                                .distance_map(boost::make_iterator_property_map(
                                    f.distance.begin(), boost::get(boost::vertex_index, *f.csr)))
                                .rank_map(boost::make_iterator_property_map(
                                    f.rank.begin(), boost::get(boost::vertex_index, *f.csr)))
                                .color_map(boost::make_iterator_property_map(
                                    f.color.begin(), boost::get(boost::vertex_index, *f.csr)))
                                .visitor(GoalVisitor(static_cast<std::size_t>(to))));
    } catch (const FoundGoal&) {
        return true;
    }
    return false;
}

// Takes its own copy because nth_element reorders the samples. The rank is rounded to the nearest
// sample: 3000 samples at 0.99 give 2969.51, hence index 2969.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const auto at = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

template <class Fn>
double timeMicros(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State& state, const char* ours, const char* peer, const std::vector<double>& a,
            const std::vector<double>& b) {
    const double am = percentile(a, 0.5), ap = percentile(a, 0.99);
    const double bm = percentile(b, 0.5), bp = percentile(b, 0.99);
    state.counters[std::string(ours) + "_median_us"] = am;
    state.counters[std::string(ours) + "_p99_us"] = ap;
    state.counters[std::string(peer) + "_median_us"] = bm;
    state.counters[std::string(peer) + "_p99_us"] = bp;
    // A zero peer time gives a ratio of 0, meaning no comparison rather than a very fast result.
    state.counters["ratio_median"] = bm > 0 ? am / bm : 0;
    state.counters["ratio_p99"] = bp > 0 ? ap / bp : 0;
}

// One re-plan: the two nearest-point queries and the search, ours beside Boost's A*.
void BM_Replan(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    std::vector<double> ours, boost;
    std::vector<int32_t> route;
    size_t q = 0;
    int64_t found = 0;
    for (auto _ : state) {
        // Queries are taken in order and wrap after 4096, and both sides get the same pair in each
        // pass.
        const auto& [from, to] = f.queries[q++ % f.queries.size()];
        bool a = false, b = false;
        ours.push_back(timeMicros([&] {
            a = f.graph->FindRoute(f.graph->FindNearestPoint(from), f.graph->FindNearestPoint(to), route);
        }));
        boost.push_back(timeMicros(
            [&] { b = boostRoute(f, f.graph->FindNearestPoint(from), f.graph->FindNearestPoint(to)); }));
        benchmark::DoNotOptimize(route.data());
        // Only the existence of a route is compared, not its path or cost.
        if (a != b) state.SkipWithError("the two searches disagree on whether a route exists");
        found += a;
    }
    state.counters["points"] = static_cast<double>(f.points.size());
    // `q` equals the number of passes, so this is a fraction from 0 to 1; the lower bound of 1
    // avoids dividing by zero.
    state.counters["routes_found"] = static_cast<double>(found) / static_cast<double>(std::max<size_t>(q, 1));
    report(state, "rodovia", "boost", ours, boost);
}

// The nearest-point query: the index beside a scan of every point in index order.
void BM_Nearest(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    std::vector<double> ours, scan;
    size_t q = 0;
    for (auto _ : state) {
        const Vector3 at = f.queries[q++ % f.queries.size()].first;
        int32_t a = -1, b = -1;
        ours.push_back(timeMicros([&] { a = f.graph->FindNearestPoint(at); }));
        scan.push_back(timeMicros([&] {
            float best = FLT_MAX;
            const auto& pontos = f.graph->pontos();
            for (size_t i = 0; i < pontos.size(); ++i) {
                const float d = (at - pontos[i].posicao).sqrMagnitude();
                // The strict comparison keeps the lowest index among equally near points, so the
                // index has to settle ties the same way to pass the check below.
                if (d < best) {
                    best = d;
                    b = static_cast<int32_t>(i);
                }
            }
        }));
        if (a != b) state.SkipWithError("the index and the scan disagree");
    }
    state.counters["points"] = static_cast<double>(f.points.size());
    report(state, "index", "scan", ours, scan);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000);
    // The iteration count belongs to the whole benchmark, so in a full run all three sizes make
    // 3000 passes, fewer than the 4096 queries. A smoke run leaves the count to the library.
    if (!smoke()) b->Arg(100000)->Iterations(3000);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Replan)->Apply(sizes);
BENCHMARK(BM_Nearest)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
