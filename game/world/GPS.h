// The GPS: the road graph of the driving scene, the route search and the guidance of every frame.
// The graph comes from the scene's `points`, from a graph file named by `graphFile` (relative to the
// content folder, e.g. "gps/testtrack.json"), or from the `PointEdit` children when neither is
// given. A graph that cannot be used is reported and switches the GPS off.
//
// Every frame the minimap icon `playerIcone` follows `playerReal`; while guidance is on, the short
// strip joins `origemT` to the route, the route is re-planned every `limiteTempo` seconds when the
// vehicle heads for another road point, passed points are dropped, and guidance switches off once
// the route is down to its last point and `origemT` is within `distanciadestino` of `destinoT`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/world/RoadGraph.h"
#include "game/world/RouteDrawer.h"
#include "game/world/RouteGuide.h"
#include "game/world/WorldReflection.h"

namespace game {

class GPS : public engine::Component {
    RV_COMPONENT(GPS)
  public:
    // Authoring display only.
    float gizmoSize = 1;
    bool mostrarGizmos = true;
    float alturaAutomatica = 1;
    engine::GameObject* DirectionalGizmo = nullptr;

    engine::Transform* playerReal = nullptr;
    engine::Transform* playerIcone = nullptr;
    std::vector<Point> points;
    // A graph file under the content folder; when set it replaces `points`.
    std::string graphFile;
    engine::Transform* origemT = nullptr;
    engine::Transform* destinoT = nullptr;
    RouteDrawer* routeDrawer = nullptr;

    // Guidance on from `origem` to `destino`, replacing any earlier route.
    void LigarGPS(engine::GameObject* origem, engine::GameObject* destino);
    // Kept for the buttons that call it; guidance ends on arrival.
    void DesligarGPS() {}
    // Searches between two nodes; on success sets `rota` and draws it.
    bool FindRoute(int32_t inicio, int32_t destino);
    int32_t FindNearestPoint(const engine::Vector3& position) const;
    // The leg cost between two nodes; 0 for an index that is not a node.
    int32_t CalcularDistancia(int32_t a, int32_t b) const;
    // The node of lowest fCost in `list`, the earliest on a tie; -1 for an empty list.
    int32_t MenorFCost(const std::vector<int32_t>& list) const;
    std::vector<int32_t> RetornarCaminho(int32_t destino) const;
    void MostrarRota();
    // Authoring: builds `points` from the PointEdit children, in child order.
    void LoadGPSData();
    // LigarGPS by object paths, the form buttons and scripts pass (paths from the scene root).
    void ligarGPSByPath(const std::string& origem, const std::string& destino);

    RouteGuide& guide() { return guide_; }
    const RouteGuide& guide() const { return guide_; }
    const RoadGraph& graph() const { return graph_; }
    // The graph loaded and guidance possible (false after a bad graph).
    bool ready() const { return ready_; }

    void onStart() override;
    void onFrame() override;

  private:
    bool prepare();
    bool loadGraphFile(std::string& error);
    bool buildFromChildren(std::string& error);
    void apply(const GuidanceUpdate& update);
    bool alive(const engine::Transform* t) const;
    void placeIcon();
    RoadGraph graph_;
    RouteGuide guide_;
    bool prepared_ = false;
    bool ready_ = false;
};

RV_DESCRIBE(GPS) {
    RV_BASE(engine::Component);
    RV_FIELD(gizmoSize);
    RV_FIELD(mostrarGizmos);
    RV_FIELD(alturaAutomatica);
    RV_FIELD(DirectionalGizmo);
    RV_FIELD(playerReal);
    RV_FIELD(playerIcone);
    RV_FIELD(points);
    RV_FIELD(graphFile);
    b.property(
        "distanciadestino", [](const GPS& g) { return g.guide().distanciadestino; },
        [](GPS& g, float v) { g.guide().distanciadestino = v; });
    RV_FIELD(origemT);
    RV_FIELD(destinoT);
    b.property(
        "rota", [](const GPS& g) { return g.guide().rota; },
        [](GPS& g, const std::vector<int32_t>& v) { g.guide().rota = v; });
    RV_FIELD(routeDrawer);
    b.property(
        "tempo", [](const GPS& g) { return g.guide().tempo; }, [](GPS& g, float v) { g.guide().tempo = v; });
    b.property(
        "limiteTempo", [](const GPS& g) { return g.guide().limiteTempo; },
        [](GPS& g, float v) { g.guide().limiteTempo = v; });
    b.property(
        "gpsAtivado", [](const GPS& g) { return g.guide().gpsAtivado; },
        [](GPS& g, bool v) { g.guide().gpsAtivado = v; });
    b.property(
        "distanciadestinosqr", [](const GPS& g) { return g.guide().distanciadestinosqr; },
        [](GPS& g, float v) { g.guide().distanciadestinosqr = v; });
    b.op("LigarGPS", &GPS::ligarGPSByPath);
    RV_OP(DesligarGPS);
    RV_OP(FindRoute);
    RV_OP(MostrarRota);
    RV_OP(LoadGPSData);
}

}  // namespace game

RV_EXTERN_TYPE(game::GPS)
