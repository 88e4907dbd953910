/*
 * Keeps one search node per road point and runs route searches directly on those nodes. The
 * constructor copies the points and builds the nearest-point index. FindRoute clears what the
 * previous search wrote, then leaves its costs and predecessor links in the nodes, so
 * RetornarCaminho describes the latest search only. Because searches share this state, two of them
 * cannot run on one graph at the same time.
 */
#include "game/world/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

RoadGraph::RoadGraph(const std::vector<Point>& points) {
    const auto n = static_cast<int32_t>(points.size());
    pontos_.resize(points.size());
    std::vector<engine::Vector3> positions;
    positions.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        Ponto& p = pontos_[i];
        p.posicao = points[i].position;
        p.peso = points[i].weight;
        p.Destinos.reserve(points[i].neighbours.size());
        for (int32_t j : points[i].neighbours) {
            // FindRoute indexes the node arrays with these values unchecked, so a bad index must
            // be dropped here.
            if (j >= 0 && j < n) p.Destinos.push_back(j);
        }
        positions.push_back(p.posicao);
    }
    index_.build(positions);
    state_.assign(points.size(), Untouched);
    openOrder_.assign(points.size(), 0);
}

std::string RoadGraph::checkPoints(const std::vector<Point>& points) {
    const auto n = static_cast<int64_t>(points.size());
    char buf[200];
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) || !std::isfinite(p.position.z)) {
            std::snprintf(buf, sizeof buf, "point %zu: position is not finite", i);
            return buf;
        }
        for (size_t k = 0; k < p.neighbours.size(); ++k) {
            if (p.neighbours[k] < 0 || p.neighbours[k] >= n) {
                std::snprintf(buf, sizeof buf,
                              "point %zu: neighbour %d is out of range (the graph has %lld points)", i,
                              p.neighbours[k], static_cast<long long>(n));
                return buf;
            }
        }
        if (p.origin < -1 || p.origin >= n) {
            std::snprintf(buf, sizeof buf, "point %zu: origin %d is out of range (-1 or 0 to %lld)", i,
                          p.origin, static_cast<long long>(n - 1));
            return buf;
        }
    }
    return "";
}

int32_t RoadGraph::CalcularDistancia(const Ponto& a, const Ponto& b) {
    const float d = PointIndex::sqrDistance(a.posicao, b.posicao);
    // 2147483648 is the first float at or past the int range; NaN (never from sound data) saturates too.
    if (!(d < 2147483648.0f)) return 2147483647;
    // Truncation makes legs shorter than one unit cost 0. Because costs are squared, one leg of 10
    // units costs 100 while ten legs of 1 unit cost 10 in total, so chains of short hops come out
    // cheaper.
    return static_cast<int32_t>(d);
}

int32_t RoadGraph::CalcularDistancia(int32_t a, int32_t b) const {
    return CalcularDistancia(pontos_[static_cast<size_t>(a)], pontos_[static_cast<size_t>(b)]);
}

int32_t RoadGraph::FindNearestPoint(const engine::Vector3& position) const {
    return index_.nearest(position);
}

void RoadGraph::resetSearch() {
    for (int32_t i : touched_) {
        Ponto& p = pontos_[static_cast<size_t>(i)];
        p.gCost = Ponto::InfiniteCost;
        p.hCost = 0;
        p.origem = -1;
        state_[static_cast<size_t>(i)] = Untouched;
    }
    touched_.clear();
    heap_.clear();
}

bool RoadGraph::FindRoute(int32_t inicio, int32_t destino, std::vector<int32_t>& rota) {
    // Runs before the index check, so even a refused request discards the previous search's
    // result.
    resetSearch();
    lastExpansions_ = 0;
    if (!valid(inicio) || !valid(destino)) return false;

    // The open-list order: lowest f first, then the earliest opened.
    auto later = [](const OpenEntry& a, const OpenEntry& b) {
        // The standard heap functions keep the greatest element on top, so the comparison is
        // reversed. Of (f 10, order 3) and (f 10, order 1), the second is popped first.
        return a.f != b.f ? a.f > b.f : a.order > b.order;
    };
    uint32_t nextOrder = 0;
    // Every node reaches the open list at most once per search, and only from untouched.
    auto open = [&](int32_t i) {
        touched_.push_back(i);
        state_[static_cast<size_t>(i)] = Open;
        openOrder_[static_cast<size_t>(i)] = nextOrder++;
    };
    auto push = [&](int32_t i) {
        // The entry stores f as it is now. A later improvement lowers gCost while hCost and the
        // weight stay the same, so the old entry's f can no longer match the node.
        heap_.push_back({pontos_[static_cast<size_t>(i)].fCost(), openOrder_[static_cast<size_t>(i)], i});
        std::push_heap(heap_.begin(), heap_.end(), later);
    };

    Ponto& start = pontos_[static_cast<size_t>(inicio)];
    start.gCost = 0;
    start.hCost = CalcularDistancia(start, pontos_[static_cast<size_t>(destino)]);
    open(inicio);
    push(inicio);

    const Ponto& goal = pontos_[static_cast<size_t>(destino)];
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        const OpenEntry top = heap_.back();
        heap_.pop_back();
        const auto current = static_cast<size_t>(top.node);
        // An improved node is pushed again under its first opening order; older entries are stale.
        if (state_[current] != Open || top.f != pontos_[current].fCost()) continue;

        // The destination is tested when popped, not when first reached, so a cheaper way found
        // meanwhile still counts. When start and destination are equal, the route is that single
        // node and nothing is expanded.
        if (top.node == destino) {
            rota = RetornarCaminho(destino);
            return true;
        }
        state_[current] = Closed;
        ++lastExpansions_;

        const Ponto& atual = pontos_[current];
        for (int32_t n : atual.Destinos) {
            const auto ni = static_cast<size_t>(n);
            if (state_[ni] == Closed) continue;
            Ponto& next = pontos_[ni];
            const int64_t g = atual.gCost + CalcularDistancia(atual, next);
            // Strictly less, so at equal cost the predecessor found first stays.
            if (g < next.gCost) {
                next.origem = top.node;
                next.gCost = g;
                next.hCost = CalcularDistancia(next, goal);
                // The opening order must be assigned before push reads it.
                if (state_[ni] != Open) open(n);
                push(n);
            }
        }
    }
    return false;
}

// Follows predecessors back from the destination and then reverses them: links 7 to 4 to 2 give
// the path 2, 4, 7. A node the latest search did not reach yields a path holding just itself.
std::vector<int32_t> RoadGraph::RetornarCaminho(int32_t destino) const {
    std::vector<int32_t> path;
    if (!valid(destino)) return path;
    path.push_back(destino);
    // Predecessor links form a tree; the bound only guards against misuse between searches.
    for (int32_t i = pontos_[static_cast<size_t>(destino)].origem; i >= 0 && path.size() <= pontos_.size();
         i = pontos_[static_cast<size_t>(i)].origem) {
        path.push_back(i);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<engine::Vector3> RoadGraph::positionsOf(const std::vector<int32_t>& route) const {
    std::vector<engine::Vector3> out;
    out.reserve(route.size());
    for (int32_t i : route) {
        if (valid(i)) out.push_back(pontos_[static_cast<size_t>(i)].posicao);
    }
    return out;
}

int64_t RoadGraph::routeCost(const std::vector<int32_t>& route) const {
    int64_t sum = 0;
    for (size_t k = 1; k < route.size(); ++k) {
        // Legs with an invalid end add nothing, and neither node weights nor whether an edge joins
        // the two nodes is considered.
        if (valid(route[k - 1]) && valid(route[k])) sum += CalcularDistancia(route[k - 1], route[k]);
    }
    return sum;
}

}  // namespace game
