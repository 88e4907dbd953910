// One car of the traffic: where it is on the lanes, how fast it goes and the way it has chosen ahead.
// The traffic manager moves it. Far from the player the car is only drawn where its lane position says;
// near the player it is a physics body (tagged like its object) that the manager steers along the lane
// with bounded forces, so a truck that hits it pushes it off and the car is out of the traffic.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

class Rigidbody;
class BoxCollider;
class TrafficBarrier;
class TrafficManager;
class Mesh;

class TrafficCar : public Component {
    RV_COMPONENT(TrafficCar)
  public:
    float speed = 0.0f;        // m/s along the lane
    float cruiseSpeed = 0.0f;  // m/s it keeps on an open road below the lane's limit
    bool nearPlayer = false;   // a physics body now
    bool crashed = false;      // knocked off its lane; left alone until it is removed
    bool waiting = false;      // stopped by a barrier, a junction or something in its lane
    bool overtaking = false;   // going round something that stands in its lane
    int node = -1;             // the lane node it last passed
    int model = 0;             // index of its model in the manager's list
    float offset = 0.0f;       // m to the left of the lane centre
    int collisions = 0;        // hits by something that is not traffic

    void onCollisionEnter(const Collision& c) override;

    // Everything below is the manager's.
    TrafficManager* manager = nullptr;
    uint32_t id = 0;
    std::deque<int32_t> plan;  // plan[0] → plan[1] is the segment it is on, then the way ahead
    float along = 0.0f;        // m from plan[0]
    float halfLength = 2.1f, halfWidth = 0.9f, height = 1.5f;
    float stoppedFor = 0.0f;  // s standing behind something that is not traffic
    float heldFor = 0.0f;     // s waiting at a barrier while out of the player's reach
    float sinceSwitch = 0.0f;
    TrafficBarrier* holding = nullptr;
    float pastHolding = -1.0f;  // m past the held line, -1 before it
    Random rng;
    Rigidbody* body = nullptr;
    BoxCollider* box = nullptr;
    std::shared_ptr<Mesh> nearMesh, farMesh;  // how it is drawn near the player and far from it
    bool drawnAlone = true;                   // by its own renderer, not in the far cars' mesh
};
RV_DESCRIBE(TrafficCar) {
    RV_BASE(Component);
    RV_FIELD(speed);
    RV_FIELD(cruiseSpeed);
    RV_FIELD(nearPlayer);
    RV_FIELD(crashed);
    RV_FIELD(waiting);
    RV_FIELD(overtaking);
    RV_FIELD(node);
    RV_FIELD(model);
    RV_FIELD(offset);
    RV_FIELD(collisions);
}

}  // namespace engine
