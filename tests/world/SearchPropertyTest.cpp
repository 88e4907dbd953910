// The search and nearest-point query against a plain implementation of the rules they must keep:
// linear open and closed lists, 32-bit costs from a 2147483647 sentinel, a scan for the lowest fCost
// that keeps the earliest element on a tie, and a scan in index order for the nearest point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <random>

#include "GraphFixtures.h"
#include "game/world/RoadGraph.h"

namespace game {
namespace {

struct PlainNode {
    int32_t origem = -1;
    std::vector<int32_t> Destinos;
    engine::Vector3 posicao;
    int32_t peso = 0;
    int32_t gCost = 0;
    int32_t hCost = 0;
};

// Keeps the low 32 bits, so a sum past the largest int32 comes out negative: 2147483648 becomes
// -2147483648. The callers add in 64 bits first, because overflow in a signed 32-bit sum would be
// undefined.
int32_t wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

class PlainSearch {
  public:
    explicit PlainSearch(const std::vector<Point>& points) {
        for (const Point& p : points) {
            PlainNode n;
            n.posicao = p.position;
            n.peso = p.weight;
            n.Destinos = p.neighbours;
            nodes.push_back(n);
        }
    }

    int32_t cost(int32_t a, int32_t b) const {
        const engine::Vector3 d = nodes[a].posicao - nodes[b].posicao;
        const float sq = d.sqrMagnitude();
        // The limit is tested before the cast, since casting a float outside the int32 range is
        // undefined. 2147483648 is a power of two and so exact as a float, which 2147483647 is
        // not.
        return sq >= 2147483648.0f ? 2147483647 : static_cast<int32_t>(sq);
    }
    // The weight counts here, in the order of expansion, and not in gCost; a heavy node is
    // expanded later but makes the route no dearer.
    int32_t fCost(int32_t i) const { return wrap(int64_t{nodes[i].gCost} + nodes[i].hCost + nodes[i].peso); }
    int32_t nearest(const engine::Vector3& p) const {
        float best = FLT_MAX;
        int32_t found = -1;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const float d = (p - nodes[i].posicao).sqrMagnitude();
            // The strict comparison keeps the lowest index on a tie. It also rejects a distance
            // that overflowed to infinity, so a position far from everything gives -1.
            if (d < best) {
                best = d;
                found = static_cast<int32_t>(i);
            }
        }
        return found;
    }
    int32_t lowestF(const std::vector<int32_t>& list) const {
        int32_t pick = list.front();
        for (int32_t n : list) {
            // Strictly lower, so among equal costs the element that entered the list first is
            // picked.
            if (fCost(n) < fCost(pick)) pick = n;
        }
        return pick;
    }
    // On success `rota` is replaced by the indices from start to destination; on failure it is
    // left alone. Both indices must be valid, as nothing here checks them.
    bool route(int32_t inicio, int32_t destino, std::vector<int32_t>& rota) {
        std::vector<int32_t> open{inicio};
        std::vector<int32_t> closed;
        // hCost needs no reset: it is written whenever a node is opened, and fCost is read for
        // open nodes alone.
        for (PlainNode& n : nodes) {
            n.gCost = 2147483647;
            n.origem = -1;
        }
        nodes[inicio].gCost = 0;
        nodes[inicio].hCost = cost(inicio, destino);
        while (!open.empty()) {
            const int32_t atual = lowestF(open);
            if (atual == destino) {
                rota = {destino};
                // Walks the predecessors back from the destination. The start keeps -1, because it
                // is closed before its neighbours are looked at, and that ends the walk.
                for (int32_t i = nodes[destino].origem; i >= 0; i = nodes[i].origem) rota.push_back(i);
                std::reverse(rota.begin(), rota.end());
                return true;
            }
            open.erase(std::find(open.begin(), open.end(), atual));
            closed.push_back(atual);
            for (int32_t n : nodes[atual].Destinos) {
                // A closed node is not opened again even when a cheaper way to it turns up later.
                // The result can therefore miss the cheapest route, and the graph under test has
                // to give the same one.
                if (std::find(closed.begin(), closed.end(), n) != closed.end()) continue;
                const int32_t g = wrap(int64_t{nodes[atual].gCost} + cost(atual, n));
                if (g < nodes[n].gCost) {
                    nodes[n].origem = atual;
                    nodes[n].gCost = g;
                    nodes[n].hCost = cost(n, destino);
                    // A node that is already open keeps its place in the list when its cost
                    // improves, so ties are settled by when it was first opened.
                    if (std::find(open.begin(), open.end(), n) == open.end()) open.push_back(n);
                }
            }
        }
        return false;
    }

    std::vector<PlainNode> nodes;
};

std::vector<Point> randomGraph(std::mt19937& rng) {
    const int n = std::uniform_int_distribution<int>(1, 40)(rng);
    // Small integer coordinates make equal distances, equal costs and coincident points common.
    const bool integer = rng() % 3 != 0;
    std::uniform_int_distribution<int> cell(0, 4);
    std::uniform_real_distribution<float> real(0, 100);
    std::uniform_int_distribution<int> degree(0, 4);
    std::uniform_int_distribution<int> target(0, n - 1);
    std::vector<Point> points(static_cast<size_t>(n));
    for (Point& p : points) {
        p.position = integer ? engine::Vector3(static_cast<float>(cell(rng)), static_cast<float>(cell(rng)),
                                               static_cast<float>(cell(rng)))
                             : engine::Vector3(real(rng), real(rng), real(rng));
        // The target may repeat or be the point itself, which brings duplicate edges and
        // self-loops into the comparison.
        for (int k = degree(rng); k > 0; --k) p.neighbours.push_back(target(rng));
        const unsigned roll = rng() % 10;
        // Six in ten points have no weight, three have 0 to 39 and one has up to 19999, so weights
        // both nudge and dominate the order.
        p.weight = roll < 6
                       ? 0
                       : (roll < 9 ? static_cast<int32_t>(rng() % 40) : static_cast<int32_t>(rng() % 20000));
    }
    return points;
}

TEST(SearchProperty, SameRoutesAndCostsAsPlainLinearLists) {
    std::mt19937 rng(20240611);
    int found = 0;
    int missing = 0;
    for (int graph = 0; graph < 400; ++graph) {
        const std::vector<Point> points = randomGraph(rng);
        RoadGraph fast(points);
        PlainSearch plain(points);
        std::uniform_int_distribution<int32_t> node(0, static_cast<int32_t>(points.size()) - 1);
        for (int query = 0; query < 12; ++query) {
            const int32_t a = node(rng);
            const int32_t b = node(rng);
            // -5 is no valid index, so a failed search that wrote to its output would show up as a
            // difference.
            std::vector<int32_t> expected{-5};
            std::vector<int32_t> actual{-5};
            const bool ok = plain.route(a, b, expected);
            ASSERT_EQ(fast.FindRoute(a, b, actual), ok) << "graph " << graph << " " << a << "->" << b;
            ASSERT_EQ(actual, expected) << "graph " << graph << " " << a << "->" << b;
            for (size_t i = 0; i < points.size(); ++i) {
                const PlainNode& p = plain.nodes[i];
                const Ponto& q = fast.pontos()[i];
                // The two sides mark an unreached node differently. No real cost can be mistaken
                // for the mark: coordinates stay within 100, so a leg costs at most about 30000,
                // and a path has at most 39 legs.
                const int64_t g = p.gCost == 2147483647 ? Ponto::InfiniteCost : p.gCost;
                ASSERT_EQ(q.gCost, g) << "graph " << graph << " node " << i;
                ASSERT_EQ(q.origem, p.origem) << "graph " << graph << " node " << i;
            }
            (ok ? found : missing)++;
        }
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(found, 1500);
    // Out of 400 graphs with 12 queries, or 4800 searches.
    EXPECT_GT(missing, 500);
}

TEST(SearchProperty, NearestPointMatchesAScanInIndexOrder) {
    std::mt19937 rng(7);
    struct Layout {
        int count;
        float scale;
        bool integer;
    };
    // Integer grids give many exact ties; the tiny scale checks ties among underflowing distances.
    const Layout layouts[] = {{1, 10, true},       {37, 3, true},         {5000, 20, true},
                              {5000, 1000, false}, {3000, 1e-20f, false}, {2000, 1e6f, false}};
    for (const Layout& layout : layouts) {
        std::vector<Point> points;
        std::uniform_real_distribution<float> real(-layout.scale, layout.scale);
        std::uniform_int_distribution<int> cell(static_cast<int>(-layout.scale),
                                                static_cast<int>(layout.scale));
        auto sample = [&] { return layout.integer ? static_cast<float>(cell(rng)) : real(rng); };
        for (int i = 0; i < layout.count; ++i)
            points.push_back(testing::pt(sample(), sample() * 0.1f, sample(), {}));
        RoadGraph fast(points);
        PlainSearch plain(points);
        for (int q = 0; q < 2000; ++q) {
            // The factor 1.2 puts some queries outside the area the points cover, where the
            // nearest point lies on its edge.
            const engine::Vector3 at(sample() * 1.2f, sample() * 0.1f, sample() * 1.2f);
            ASSERT_EQ(fast.FindNearestPoint(at), plain.nearest(at))
                << layout.count << " points, query " << at.x << "," << at.y << "," << at.z;
        }
    }
}

}  // namespace
}  // namespace game
