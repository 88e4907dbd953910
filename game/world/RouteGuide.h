// The GPS's guidance while driving, kept free of scene objects so it can be driven and tested on its
// own: switching on for an origin and a destination, the re-plan every `limiteTempo` seconds when the
// vehicle heads for a road point other than the route's first, dropping route points the vehicle
// has passed, and switching off on arrival once the route is down to its last point. The owning
// component reads the transforms, calls these, and applies the returned drawing requests to its
// line strips.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "game/world/RoadGraph.h"

namespace game {

// What one frame of guidance sees of the scene.
struct GuidanceInput {
    // Position of what is guided (`origemT`) and of the destination (`destinoT`).
    engine::Vector3 origem;
    engine::Vector3 destino;
    // The minimap player icon: the vehicle's position relative to the GPS object, and its heading.
    engine::Vector3 iconPosition;
    engine::Vector3 iconForward = engine::Vector3::forward();
    // Frame time in seconds.
    float deltaTime = 0;
};

// What the owning component must do with its strips after a call.
struct GuidanceUpdate {
    // Run the short strip from `playerLineFrom` (the vehicle) to `playerLineTo` (the first route point).
    bool playerLine = false;
    engine::Vector3 playerLineFrom;
    engine::Vector3 playerLineTo;
    // Hand `routePositions` to the route strip (all its points, in order).
    bool redraw = false;
    std::vector<engine::Vector3> routePositions;
    // Switch both strips on (guidance switched on) or off (arrived).
    bool enableLines = false;
    bool arrived = false;
    // What happened, for logs and tests.
    bool replanned = false;
    bool droppedNode = false;
};

class RouteGuide {
  public:
    // Arrival radius in world units; `prepare` squares it into `distanciadestinosqr`.
    float distanciadestino = 20;
    float distanciadestinosqr = 400;
    // Seconds since the last re-plan check, and the re-plan period in seconds.
    float tempo = 0;
    float limiteTempo = 0.1f;
    bool gpsAtivado = false;
    // Node indices of the current route, the first nearest the vehicle.
    std::vector<int32_t> rota;

    // Call once the settings are loaded, before guidance starts.
    void prepare() { distanciadestinosqr = distanciadestino * distanciadestino; }

    // Switches guidance on from `origem` to `destino`, replacing any route: searched from the node
    // nearest each. When there is no path the route is left empty, so nothing stale is followed.
    GuidanceUpdate LigarGPS(RoadGraph& graph, const engine::Vector3& origem, const engine::Vector3& destino);

    // One frame of guidance (after the player icon has been placed).
    GuidanceUpdate update(RoadGraph& graph, const GuidanceInput& input);

  private:
    static void drawRoute(const RoadGraph& graph, const std::vector<int32_t>& route, GuidanceUpdate& out);
};

}  // namespace game
