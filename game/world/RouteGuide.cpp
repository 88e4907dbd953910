/*
 * Keeps a route between calls and reports what to draw instead of drawing it. LigarGPS fills rota
 * and sets gpsAtivado; update then works on both each frame and does nothing once guidance is off
 * or the route is empty. A frame either replans or drops a passed point, not both.
 */
#include "game/world/RouteGuide.h"

namespace game {

void RouteGuide::drawRoute(const RoadGraph& graph, const std::vector<int32_t>& route, GuidanceUpdate& out) {
    out.redraw = true;
    out.routePositions = graph.positionsOf(route);
}

GuidanceUpdate RouteGuide::LigarGPS(RoadGraph& graph, const engine::Vector3& origem,
                                    const engine::Vector3& destino) {
    GuidanceUpdate out;
    const int32_t from = graph.FindNearestPoint(origem);
    const int32_t to = graph.FindNearestPoint(destino);
    if (graph.FindRoute(from, to, rota)) {
        // A one-node route has nothing to draw; the strip keeps what it showed.
        if (rota.size() >= 2) drawRoute(graph, rota, out);
    } else {
        // The old route led somewhere else: clear it and its strip rather than follow it.
        rota.clear();
        out.redraw = true;
    }
    gpsAtivado = true;
    out.enableLines = true;
    return out;
}

GuidanceUpdate RouteGuide::update(RoadGraph& graph, const GuidanceInput& input) {
    GuidanceUpdate out;
    if (!gpsAtivado || rota.empty()) return out;
    // Only the first two indices are checked because update itself looks up no others.
    for (size_t k = 0; k < rota.size() && k < 2; ++k) {
        // The graph was replaced under a stale route; there is nothing sound left to follow.
        if (rota[k] < 0 || rota[k] >= graph.size()) {
            rota.clear();
            return out;
        }
    }
    const auto& pontos = graph.pontos();
    const engine::Vector3 first = pontos[static_cast<size_t>(rota[0])].posicao;
    out.playerLine = true;
    out.playerLineFrom = input.origem;
    out.playerLineTo = first;

    tempo += input.deltaTime;

    // Arrival is tested only on a one-point route, in squared units: a radius of 20 compares
    // against 400.
    if (rota.size() < 2) {
        if (PointIndex::sqrDistance(input.origem, input.destino) < distanciadestinosqr) {
            gpsAtivado = false;
            out.arrived = true;
        }
        return out;
    }
    // The player line above refreshes every frame; the searches below wait for limiteTempo, about
    // every fifth frame at 0.02 s.
    if (tempo < limiteTempo) return out;
    tempo = 0;

    const int32_t nearest = graph.FindNearestPoint(input.origem);
    if (nearest < 0) return out;
    const engine::Vector3 toNearest =
        (pontos[static_cast<size_t>(nearest)].posicao - input.iconPosition).normalized();
    const float dot = engine::Vector3::Dot(input.iconForward, toNearest);
    // With a unit iconForward, a dot above 0.5 means the nearest point lies within 60 degrees of
    // the heading.
    if (dot > 0.5f && nearest != rota[0]) {
        if (graph.FindRoute(nearest, graph.FindNearestPoint(input.destino), rota)) {
            out.replanned = true;
            if (rota.size() >= 2) drawRoute(graph, rota, out);
        }
        return out;
    }
    const engine::Vector3 second = pontos[static_cast<size_t>(rota[1])].posicao;
    // The first point counts as passed once the icon is nearer the second than the first is: with
    // points at 0 and 10, an icon at 1 gives 81 < 100.
    if (PointIndex::sqrDistance(input.iconPosition, second) < PointIndex::sqrDistance(first, second)) {
        rota.erase(rota.begin());
        out.droppedNode = true;
        drawRoute(graph, rota, out);
    }
    return out;
}

}  // namespace game
