// The traffic around the player: cars spawned and removed out of the player's sight on the lanes of a
// lane file, as many as the quality level asks for. Every car keeps a gap to the car ahead, slows for
// bends and for the lane's speed limit, gives way at junctions (the car nearest the junction goes
// first), stops at closed barriers (`TrafficBarrier`) and for bodies in its lane (the player's vehicles),
// and goes round a body that has stood in its lane for a while once the other lane is clear.
//
// Cars far from the player are moved along their lane, with no physics at all; near the player
// they are physics bodies. Cars close to the camera are drawn one by one, in full and with their
// shadow; the others, those that some camera can see, together as one mesh of their lighter copies
// rebuilt every frame (one draw, where a draw per car would cost the most). Everything is stepped in the
// physics step, in the order the cars were made, from one random sequence seeded from the runtime's: the same
// seed gives the same traffic. Cars are objects named TrafficCar1, TrafficCar2, … with the tag `carTag`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/traffic/TrafficLanes.h"
#include "engine/traffic/TrafficModels.h"

namespace engine {

class TrafficCar;
class TrafficBarrier;
class Mesh;
class Material;
class Rigidbody;
class BoxCollider;

class TrafficManager : public Component {
    RV_COMPONENT(TrafficManager)
  public:
    std::string laneFile;                   // lane file, relative to the content folder
    std::vector<std::string> carTemplates;  // the car models; the first colour of each is its paint
    std::vector<Color> paintColors;         // paints the cars are given, in turn at random
    std::vector<int> carsPerQualityLevel{8, 14, 20, 28, 36, 48, 60};
    int carCount = -1;                // cars around the player; -1 = by the quality level
    Transform* center = nullptr;      // whose surroundings; the main camera when unset
    float spawnRadius = 380.0f;       // m: cars are made within this
    float minSpawnDistance = 140.0f;  // m: and not nearer than this (after the first fill)
    float removeRadius = 480.0f;      // m: and taken away beyond this, out of sight
    float nearRadius = 110.0f;        // m: physics bodies within this
    float detailDistance = 60.0f;     // m from the camera: nearer cars are drawn in full, with their shadow
    std::vector<std::string> obstacleTags{"Player", "Carreta"};
    std::vector<GameObject*> obstacles;  // more bodies traffic reacts to, whatever their tag
    std::string carTag = "TrafficCar";
    float carMass = 1200.0f;  // kg

    // Counts, for the runner and tests.
    int carsSpawned = 0;
    int carsRemoved = 0;
    int collisions = 0;      // hits of a car by a body that is not traffic
    int carsKnockedOff = 0;  // cars pushed off their lane
    int activeCars = 0;
    int nearCars = 0;
    int farDrawn = 0;  // far cars in sight this frame, drawn in the far cars' mesh

    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onDestroy() override;

    // Drives these lanes instead of the lane file.
    void setLanes(TrafficLanes lanes);
    const TrafficLanes& lanes() const { return lanes_; }
    // Makes a car at `along` metres past `node` towards its first way out, going `speed` m/s; the
    // first steps of its way can be given (`route`, nodes after `node`). Nullptr when the node has no way
    // out.
    TrafficCar* spawnAt(int32_t node, float along = 0.0f, float speed = -1.0f,
                        std::vector<int32_t> route = {});
    const std::vector<TrafficCar*>& cars() const { return cars_; }
    int wantedCars() const;
    // Where the lane puts a car now (its lane position with its offset), and the way it faces.
    Vector3 lanePosition(const TrafficCar& car) const;
    Vector3 laneDirection(const TrafficCar& car) const;
    // Switches automatic spawning and removal off (tests place their own cars).
    void setAutomatic(bool on) { automatic_ = on; }
    void remove(TrafficCar* car);
    // The world was moved by `by` (the floating origin): the lanes and every car go with it, the
    // bodies still moving as they were.
    void shiftOrigin(const Vector3& by);
    void countCollision(TrafficCar& car);

  private:
    struct Circle {
        Vector3 p;
        float r;
        Vector3 v;
        const Rigidbody* body;
    };
    struct Barrier {
        TrafficBarrier* barrier;
        float t;  // m along the segment
    };
    struct Leader {
        float gap = 1e9f;
        float speed = 0;
        bool obstacle = false;  // something that is not moving traffic
    };

    void loadModels();
    void projectBarriers();
    void refreshObstacles();
    void buildIndex();
    void extendPlan(TrafficCar& c) const;
    float accelerationOf(TrafficCar& c, float dt);
    void scanObstacles(const TrafficCar& c, float offset, float from, float to, Leader& out) const;
    void advance(TrafficCar& c, float distance);
    void steerBody(TrafficCar& c, float dt);
    void setNear(TrafficCar& c, bool on);
    void placeOnLane(TrafficCar& c);
    void drawFarCars();
    void manage();
    bool visible(const Vector3& p) const;
    Vector3 centerPosition() const;
    bool oncomingClear(const TrafficCar& c) const;
    float segLength(int32_t a, int32_t b) const { return lanes_.length(a, b); }
    static uint64_t segKey(int32_t a, int32_t b) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
    }

    TrafficLanes lanes_;
    std::vector<TrafficCar*> cars_;
    std::vector<TrafficModel> models_;
    std::unordered_map<uint64_t, std::shared_ptr<Mesh>> paints_;     // by model and paint
    std::unordered_map<uint64_t, std::shared_ptr<Mesh>> farPaints_;  // their far copies
    std::unordered_map<uint64_t, std::vector<Barrier>> barriers_;
    std::unordered_map<uint64_t, std::vector<TrafficCar*>> onSegment_;
    struct Approach {
        TrafficCar* car;
        float distance;
    };
    std::unordered_map<int32_t, std::vector<Approach>> approaching_;
    std::vector<GameObject*> obstacleObjects_;
    std::vector<Circle> circles_;
    std::vector<float> accel_;
    std::vector<int32_t> scratch_;
    GameObject* farBatch_ = nullptr;  // the far cars' shared mesh
    std::shared_ptr<Mesh> farMesh_;
    std::vector<Vector3> farVertices_, farNormals_;
    std::vector<Color> farColors_;
    std::vector<uint32_t> farIndices_;
    Random rng_;
    uint32_t nextId_ = 0;
    float sinceObstacles_ = 1e9f;
    float sinceManage_ = 1e9f;
    bool automatic_ = true;
    bool filled_ = false;
    bool lanesSet_ = false;
    bool started_ = false;
};
RV_DESCRIBE(TrafficManager) {
    RV_BASE(Component);
    RV_FIELD(laneFile);
    RV_FIELD(carTemplates);
    RV_FIELD(paintColors);
    RV_FIELD(carsPerQualityLevel);
    RV_FIELD(carCount);
    RV_FIELD(center);
    RV_FIELD(spawnRadius);
    RV_FIELD(minSpawnDistance);
    RV_FIELD(removeRadius);
    RV_FIELD(nearRadius);
    RV_FIELD(detailDistance);
    RV_FIELD(obstacleTags);
    RV_FIELD(obstacles);
    RV_FIELD(carTag);
    RV_FIELD(carMass);
    RV_FIELD(carsSpawned);
    RV_FIELD(carsRemoved);
    RV_FIELD(collisions);
    RV_FIELD(carsKnockedOff);
    RV_FIELD(activeCars);
    RV_FIELD(nearCars);
    RV_FIELD(farDrawn);
}

}  // namespace engine
