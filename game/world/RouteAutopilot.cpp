#include "game/world/RouteAutopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleCommands.h"

namespace game {

using engine::Vector3;

namespace {

Vector3 flat(Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace

void RouteAutopilot::drive(float vertical, float horizontal) {
    engine::Input* in = engine::Input::instance();
    if (!in) return;
    in->setAxisOverride("Vertical", vertical);
    in->setAxisOverride("Horizontal", horizontal);
}

void RouteAutopilot::onDisable() {
    if (engine::Input* in = engine::Input::instance()) {
        in->setAxisOverride("Vertical", std::nullopt);
        in->setAxisOverride("Horizontal", std::nullopt);
    }
}

void RouteAutopilot::onFrame() {
    if (!vehicle || !gps) return;
    if (!startedEngine_ && !vehicle->theEngineIsRunning) {
        VehicleCommands::StartOrStopEngine(*vehicle);
        startedEngine_ = true;
    }
    const engine::Transform& t = vehicle->transform();
    const Vector3 here = t.position();
    const float speed = vehicle->KMh;

    // Arrived (or nowhere to go): stand still; press the pay button once it shows.
    const RouteGuide& g = gps->guide();
    const bool guiding = g.gpsAtivado && !g.rota.empty() && gps->destinoT;
    const float toGoal = gps->destinoT ? flat(gps->destinoT->position() - here).magnitude() : 1e9f;
    if (!guiding || toGoal < stopDistance) {
        drive(speed > 1.0f ? -1.0f : 0.0f, 0.0f);
        if (payButton && !pressed && speed < 3.0f && payButton->gameObject()->activeInHierarchy() &&
            payButton->IsInteractable()) {
            payButton->Press();
            pressed = true;
        }
        return;
    }

    // The point it steers for: past the route point nearest the vehicle (never one already behind it),
    // the first farther than the look-ahead; the destination at the end.
    std::vector<Vector3> path = gps->graph().positionsOf(g.rota);
    path.push_back(gps->destinoT->position());
    size_t nearest = 0;
    for (size_t i = 1; i < path.size(); ++i)
        if (flat(path[i] - here).magnitude() < flat(path[nearest] - here).magnitude()) nearest = i;
    // Slow, it aims nearer, so a truck turning at a junction keeps to its lanes rather than cutting
    // across the other carriageway.
    const float ahead = std::clamp(speed / 3.6f * 1.5f, 6.0f, lookAhead);
    Vector3 aim = path.back();
    for (size_t i = nearest; i < path.size(); ++i)
        if (flat(path[i] - here).magnitude() > ahead) {
            aim = path[i];
            break;
        }
    const Vector3 want = flat(aim - here).normalized();
    const Vector3 facing = flat(t.forward()).normalized();
    const float error = Vector3::SignedAngle(facing, want, Vector3::up());
    const float steer = std::clamp(error / maxSteerAngle, -1.0f, 1.0f);

    // A sharp turn within the preview distance: slow down for it now.
    bool turnAhead = std::fabs(error) > 25.0f;
    float along = 0;
    for (size_t i = nearest; i + 1 < path.size() && along < turnPreview && !turnAhead; ++i) {
        const Vector3 leg = flat(path[i + 1] - path[i]);
        along += leg.magnitude();
        if (leg.magnitude() > 0.5f &&
            std::fabs(Vector3::SignedAngle(facing, leg.normalized(), Vector3::up())) > 40.0f)
            turnAhead = true;
    }
    float target = turnAhead ? bendKMh : cruiseKMh;
    target = std::min(target, std::max(8.0f, (toGoal - stopDistance) * 1.2f));
    const float throttle = std::clamp((target - speed) * 0.15f, -1.0f, 1.0f);
    drive(throttle, steer);
}

}  // namespace game
