// Our wheel collider against Bullet's own raycast vehicle, side by side on the same 200×200-quad ground
// mesh: one 2000 kg four-wheel body per world step at 30 and at 4 wheel sub-steps, the raycast
// vehicle with the same mass and wheels, and 1, 10 and 100 of our bodies (per-body cost).
//
// Ratios to report: WheelCollider/substeps:N ÷ RaycastVehicle, and per_body of the N-body runs.
// "core_at_50Hz" is the share of one core that 50 steps a second would take.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/physics/sim/Body.h"
#include "engine/physics/sim/Collider.h"
#include "engine/physics/sim/PhysicsWorld.h"
#include "engine/physics/sim/WheelCollider.h"

namespace {

using namespace engine;
using namespace engine::sim;

// Steps vehicles on one wavy ground mesh and compares the engine's WheelCollider with Bullet's
// btRaycastVehicle. runOurs serves the WheelCollider benchmarks: it builds the world, places the
// vehicles, drives them through a warm-up and then times drive-and-step rounds. BM_RaycastVehicle
// repeats that course in a Bullet world, with its numbers converted so that both cars have
// matching geometry and drive. An empty world with only the ground gives the floor. This step of
// 0.02 s matches the 50 steps a second used by the core_at_50Hz counters.
constexpr float kDt = 0.02f;
// Edge length of the square ground, centred on the origin, so it reaches from -200 to 200 on x and
// z.
constexpr float kExtent = 400.0f;
constexpr float kMass = 2000.0f;

bool smoke() {
    return std::getenv("RODOVIA_SMOKE") != nullptr;
}
// With 200 quads a side each is 2 units wide; the smoke run has 40 of 10 units.
int quads() {
    return smoke() ? 40 : 200;
}

// A grid of n by n quads has (n + 1) * (n + 1) vertices, stored row by row along x. For n = 200
// that is 40401 vertices and 80000 triangles.
struct GroundMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    explicit GroundMesh(int n) {
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) {
                // kExtent comes first so the division is done in floats. For n = 200, x = 50 gives
                // -200 + 100 = -100.
                float fx = -kExtent / 2 + kExtent * x / n, fz = -kExtent / 2 + kExtent * z / n;
                // Gentle waves so the suspension works.
                vertices.push_back({fx, 0.15f * std::sin(fx * 0.3f) * std::cos(fz * 0.2f), fz});
            }
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                // a and b are neighbours in one row, c and d the same pair in the next. For n =
                // 200, z = 1, x = 2 they are 203, 204, 404 and 405. Both triangles are wound so
                // that (second - first) x (third - first) points up.
                int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
    }
};

const GroundMesh& ground() {
    static GroundMesh mesh(quads());
    return mesh;
}

// Positions on a grid wide enough that the circles the vehicles drive never cross.
Vector3 slot(int i, int count) {
    // Smallest square grid that holds count. For count = 10, side is 4 and i = 5 falls in column
    // 1, row 1, at x = z = (1 - 1.5) * 40 = -20. With 100 vehicles the outer slots are at 180,
    // still on the ground; a side of 12 would reach 220 and miss it.
    int side = 1;
    while (side * side < count) ++side;
    float spacing = 40.0f;
    float x = (static_cast<float>(i % side) - (side - 1) * 0.5f) * spacing;
    float z = (static_cast<float>(i / side) - (side - 1) * 0.5f) * spacing;
    return {x, 0.8f, z};
}

// Members are destroyed in reverse order, so the wheels and chassis collider go before the body
// they are attached to. The world must outlive them all.
struct OurVehicle {
    std::unique_ptr<Body> body;
    std::unique_ptr<Collider> chassis;
    std::vector<std::unique_ptr<WheelCollider>> wheels;
};

OurVehicle makeOurs(PhysicsWorld& world, const Vector3& at, int substeps) {
    OurVehicle v;
    v.body = std::make_unique<Body>(world);
    v.chassis = std::make_unique<Collider>(world);
    v.chassis->setBox({2.0f, 0.5f, 5.4f});
    v.chassis->setLocalPose({0, 0.6f, 0}, Quaternion::identity());
    v.chassis->attachTo(v.body.get());
    v.body->setMass(kMass);
    v.body->setCenterOfMass({0, 0.1f, 0});
    v.body->maxAngularVelocity = 14;
    // Front wheels come first: 0 and 1 at z = 2.2, then 2 and 3 at z = -2.2. driveOurs relies on
    // this order to steer the front pair and drive the rear pair.
    for (Vector3 c :
         {Vector3{1, 0, 2.2f}, Vector3{-1, 0, 2.2f}, Vector3{1, 0, -2.2f}, Vector3{-1, 0, -2.2f}}) {
        auto w = std::make_unique<WheelCollider>(world);
        w->attachTo(v.body.get());
        w->setLocalPose(c, Quaternion::identity());
        w->settings().mass = 150;
        w->settings().radius = 0.5f;
        w->settings().wheelDampingRate = 0.75f;
        w->settings().suspensionDistance = 0.25f;
        w->settings().suspensionSpring = {45000, 2500, 0.5f};
        w->settings().forwardFriction = {1.0f, 1.5f, 1.5f, 1.0f, 1.5f};
        w->settings().sidewaysFriction = {0.2f, 1.0f, 0.5f, 0.75f, 0.8f};
        v.wheels.push_back(std::move(w));
    }
    // The same count is passed for both sides of the speed threshold, so the number of sub-steps
    // does not change with speed.
    v.wheels[0]->configureVehicleSubsteps(1000, substeps, substeps);
    v.body->setPose(at, Quaternion::identity());
    return v;
}

// Drive in a circle at about 8 m/s.
void driveOurs(OurVehicle& v) {
    float speed = v.body->velocity().magnitude();
    for (int i = 0; i < 4; ++i) {
        // 800 of torque on a wheel of radius 0.5 is a force of 1600, the figure given to Bullet's
        // rear wheels below.
        v.wheels[i]->settings().motorTorque = i >= 2 && speed < 8.0f ? 800.0f : 0.0f;
        if (i < 2) v.wheels[i]->settings().steerAngle = 15.0f;
    }
}

void runOurs(benchmark::State& state, int count, int substeps) {
    PhysicsWorld world;
    Collider groundCollider(world);
    if (!groundCollider.setMesh(ground().vertices, ground().triangles).ok) {
        state.SkipWithError("ground mesh refused");
        return;
    }
    std::vector<OurVehicle> vehicles;
    for (int i = 0; i < count; ++i) vehicles.push_back(makeOurs(world, slot(i, count), substeps));
    // The untimed warm-up of 100 steps covers 2 simulated seconds, letting the vehicles drop onto
    // their suspension and pick up speed before timing starts.
    for (int i = 0; i < (smoke() ? 5 : 100); ++i) {
        for (auto& v : vehicles) driveOurs(v);
        world.step(kDt);
    }
    for (auto _ : state) {
        for (auto& v : vehicles) driveOurs(v);
        world.step(kDt);
        world.drainEvents();
    }
    // An inverted rate is time divided by the value. With 10 bodies, 1000 iterations taking 2 s
    // give 2 / 10000 = 0.2 ms per body and step.
    state.counters["per_body"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // iterations / 50 is the number of simulated seconds. 1000 steps that take 0.4 s give 0.4 / 20
    // = 0.02, or 2 % of a core.
    state.counters["core_at_50Hz"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 50.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WheelCollider(benchmark::State& state) {
    runOurs(state, 1, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_WheelCollider)->ArgName("substeps")->Arg(30)->Arg(4);

void BM_WheelColliderBodies(benchmark::State& state) {
    runOurs(state, static_cast<int>(state.range(0)), 30);
}
BENCHMARK(BM_WheelColliderBodies)->ArgName("bodies")->Arg(1)->Arg(10)->Arg(100);

void BM_WheelColliderBodies4(benchmark::State& state) {
    runOurs(state, static_cast<int>(state.range(0)), 4);
}
BENCHMARK(BM_WheelColliderBodies4)->ArgName("bodies")->Arg(100);

// Bullet's own vehicle in a plain Bullet world with the same ground, chassis, mass and wheels.
void BM_RaycastVehicle(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);

    std::vector<float> verts;
    for (const Vector3& v : ground().vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    // Bullet's array keeps pointers to these buffers instead of copying them, so verts and tris
    // must outlive the ground shape. The strides are in bytes.
    std::vector<int> tris = ground().triangles;
    btTriangleIndexVertexArray array(static_cast<int>(tris.size() / 3), tris.data(), 3 * sizeof(int),
                                     static_cast<int>(verts.size() / 3), verts.data(), 3 * sizeof(float));
    btBvhTriangleMeshShape groundShape(&array, true, true);
    btCollisionObject groundObject;
    groundObject.setCollisionShape(&groundShape);
    // Puts the ground in the static group and masks that group out, so it is never paired with
    // other static objects.
    world.addCollisionObject(&groundObject, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

    // Bullet takes half extents, so this is the same 2 x 0.5 x 5.4 box as in makeOurs.
    btBoxShape box(btVector3(1.0f, 0.25f, 2.7f));
    btCompoundShape chassisShape;
    // Bullet's body origin is its centre of mass. Our box sits at 0.6 and our centre of mass at
    // 0.1, hence an offset of 0.5. The same 0.1 raises the start height from 0.8 to 0.9 and lowers
    // the wheel mounts to -0.1.
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), &box);
    btVector3 inertia;
    box.calculateLocalInertia(kMass, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0)));
    btRigidBody chassis(btRigidBody::btRigidBodyConstructionInfo(kMass, &motion, &chassisShape, inertia));
    // Keeps the body from falling asleep, which would make later steps cheaper than they should
    // be.
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&chassis);

    btDefaultVehicleRaycaster raycaster(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 45000.0f / kMass;  // Bullet scales these by the chassis mass
    tuning.m_suspensionCompression = 2500.0f / kMass;
    tuning.m_suspensionDamping = 2500.0f / kMass;
    tuning.m_maxSuspensionTravelCm = 25.0f;
    tuning.m_frictionSlip = 1.5f;
    btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
    // Axis indices for right, up and forward: x, y and z.
    vehicle.setCoordinateSystem(0, 1, 2);
    world.addAction(&vehicle);
    for (btVector3 c : {btVector3(1, -0.1f, 2.2f), btVector3(-1, -0.1f, 2.2f), btVector3(1, -0.1f, -2.2f),
                        btVector3(-1, -0.1f, -2.2f)}) {
        vehicle.addWheel(c, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.25f, 0.5f, tuning, c.z() > 0);
    }
    // Matches driveOurs: rear wheels 2 and 3 push until 8 m/s, front wheels 0 and 1 steer. Bullet
    // wants the angle in radians.
    auto drive = [&]() {
        float speed = chassis.getLinearVelocity().length();
        for (int i = 2; i < 4; ++i) vehicle.applyEngineForce(speed < 8.0f ? 1600.0f : 0.0f, i);
        vehicle.setSteeringValue(15.0f * SIMD_RADS_PER_DEG, 0);
        vehicle.setSteeringValue(15.0f * SIMD_RADS_PER_DEG, 1);
    };
    for (int i = 0; i < (smoke() ? 5 : 100); ++i) {
        drive();
        // With zero as the maximum number of sub-steps, Bullet advances by exactly the time passed
        // in. Its fixed-step accumulator could otherwise run no step, or more than one, in a call.
        world.stepSimulation(kDt, 0, kDt);
    }
    for (auto _ : state) {
        drive();
        world.stepSimulation(kDt, 0, kDt);
    }
    // These locals are destroyed before the world, which was declared earlier, so they must be
    // taken out while they still exist.
    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    world.removeCollisionObject(&groundObject);
    state.counters["core_at_50Hz"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 50.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaycastVehicle);

// Floor: a step of our world with only the ground in it.
void BM_EmptyWorld(benchmark::State& state) {
    PhysicsWorld world;
    Collider groundCollider(world);
    (void)groundCollider.setMesh(ground().vertices, ground().triangles);
    for (auto _ : state) world.step(kDt);
}
BENCHMARK(BM_EmptyWorld);

}  // namespace

BENCHMARK_MAIN();
