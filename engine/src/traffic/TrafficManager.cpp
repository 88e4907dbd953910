#include "engine/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentPath.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCuller.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderGlobals.h"
#include "engine/traffic/TrafficBarrier.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficModels.h"

namespace engine {

namespace {

// The car-following law: free acceleration towards the wanted speed, braking to keep a gap that grows
// with speed and with how fast the car closes in (the intelligent-driver model).
constexpr float kAccel = 1.6f;         // m/s² on an open road
constexpr float kComfortBrake = 3.0f;  // m/s²
constexpr float kMaxBrake = 8.0f;      // m/s²
constexpr float kTimeGap = 1.3f;       // s
constexpr float kMinGap = 2.5f;        // m between bumpers when standing
constexpr float kLateral = 2.2f;       // m/s² in bends
constexpr float kJunction = 9.0f;      // m: a junction's area, which one car crosses at a time
constexpr float kPlanAhead = 220.0f;   // m of way chosen ahead
constexpr float kLaneChange = 3.6f;    // m to the left when going round
constexpr float kKnockedOff = 2.5f;    // m from the lane at which a near car counts as knocked off
constexpr float kHeadingSpan = 20.0f;  // m over which a way's heading at a junction is taken

float flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
Vector3 flatDir(const Vector3& a, const Vector3& b) {
    Vector3 d = b - a;
    d.y = 0;
    const float m = d.magnitude();
    return m > 1e-5f ? d / m : Vector3::forward();
}
Vector3 leftOf(const Vector3& dir) {
    return {-dir.z, 0, dir.x};
}

}  // namespace

void TrafficManager::setLanes(TrafficLanes lanes) {
    lanes_ = std::move(lanes);
    lanesSet_ = true;
    if (started_) projectBarriers();
}

void TrafficManager::loadModels() {
    models_.clear();
    paints_.clear();
    farPaints_.clear();
    for (const std::string& name : carTemplates) {
        TrafficModel m;
        std::string error;
        if (TrafficModels::build(runtime(), name, m, error))
            models_.push_back(std::move(m));
        else
            runtime().log().error(gameObject()->name + ": TrafficManager.carTemplates: " + error);
    }
}

void TrafficManager::onStart() {
    rng_.InitState(runtime().random().next());
    if (!lanesSet_ && !laneFile.empty()) {
        std::string full, error;
        if (!resolveContentPath(runtime().options().contentDir, laneFile, full)) {
            runtime().log().error(gameObject()->name + ": TrafficManager.laneFile: \"" + laneFile +
                                  "\" is not a file inside the content folder");
        } else {
            lanes_ = TrafficLanes::load(full, error);
            if (!error.empty())
                runtime().log().error(gameObject()->name + ": TrafficManager.laneFile: " + error);
        }
        lanesSet_ = true;
    }
    loadModels();
    projectBarriers();
    if (!models_.empty()) {
        farBatch_ = runtime().CreateGameObject(gameObject()->name + " (far cars)");
        farMesh_ = std::make_shared<Mesh>();
        farMesh_->name = farBatch_->name;
        farMesh_->markDynamic();
        farMesh_->setIndexFormat(IndexFormat::UInt32);
        farBatch_->AddComponent<MeshFilter>()->setSharedMesh(farMesh_);
        auto* r = farBatch_->AddComponent<MeshRenderer>();
        r->castShadows = false;
        r->setMaterials({models_.front().materials.front()});
    }
    started_ = true;
}

void TrafficManager::projectBarriers() {
    // Barriers are fixed scene objects: find the lane segments that pass each one's stop line.
    barriers_.clear();
    for (TrafficBarrier* b : runtime().FindObjectsOfType<TrafficBarrier>(true)) {
        const Vector3 p = b->transform().position();
        const Vector3 facing = flatDir(Vector3::zero(), b->transform().forward());
        lanes_.nodesNear(p, b->reach + 40.0f, scratch_);
        for (int32_t a : scratch_)
            for (int32_t n : lanes_.node(a).next) {
                const Vector3 pa = lanes_.node(a).position, pb = lanes_.node(n).position;
                const float len = flat(pa, pb);
                if (len < 1e-3f) continue;
                const Vector3 d = flatDir(pa, pb);
                const Vector3 rel{p.x - pa.x, 0, p.z - pa.z};
                const float t = Vector3::Dot(rel, d);
                if (t < 0 || t >= len) continue;
                const Vector3 side = rel - d * t;
                // Only lanes running through the line the way the barrier faces: the other side of
                // the road goes by.
                if (side.magnitude() > b->reach || Vector3::Dot(d, facing) < 0.3f) continue;
                barriers_[segKey(a, n)].push_back({b, t});
            }
    }
}

void TrafficManager::onDestroy() {
    for (TrafficCar* c : cars_)
        if (c->holding) c->holding->holder = 0;
    cars_.clear();
    if (farBatch_ && runtime().isAlive(farBatch_)) runtime().Destroy(farBatch_);
    farBatch_ = nullptr;
}

int TrafficManager::wantedCars() const {
    if (carCount >= 0) return carCount;
    if (carsPerQualityLevel.empty()) return 0;
    const int level = std::clamp(RenderGlobals::quality().getQualityLevel(), 0,
                                 static_cast<int>(carsPerQualityLevel.size()) - 1);
    return std::max(0, carsPerQualityLevel[static_cast<size_t>(level)]);
}

Vector3 TrafficManager::centerPosition() const {
    if (center) return center->position();
    if (Camera* cam = Camera::main()) return cam->transform().position();
    return Vector3::zero();
}

bool TrafficManager::visible(const Vector3& p) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vector3 eye = cam->transform().position();
    if ((p - eye).magnitude() > cam->farClipPlane) return false;
    const Vector3 v = cam->WorldToViewportPoint(p);
    return v.z > 0 && v.x > -0.2f && v.x < 1.2f && v.y > -0.2f && v.y < 1.2f;
}

// ---------------------------------------------------------------------------------------------------------
// The way ahead

void TrafficManager::extendPlan(TrafficCar& c) const {
    float ahead = -c.along;
    for (size_t k = 0; k + 1 < c.plan.size(); ++k) ahead += segLength(c.plan[k], c.plan[k + 1]);
    while (ahead < kPlanAhead) {
        const int32_t last = c.plan.back();
        const auto& next = lanes_.node(last).next;
        if (next.empty()) return;
        int32_t pick = next[0];
        if (next.size() > 1) {
            // At a junction any way but back along the road it came by. Lanes run into a junction's
            // middle point from either side of the road, so the last few metres say little of a way's
            // heading: it is taken over some 20 m back along the plan and 20 m out along each way.
            const Vector3 at = lanes_.node(last).position;
            Vector3 back = at;
            float behind = 0;
            for (size_t k = c.plan.size() - 1; k-- > 0 && behind < kHeadingSpan;) {
                behind += segLength(c.plan[k], c.plan[k + 1]);
                back = lanes_.node(c.plan[k]).position;
            }
            const Vector3 arrive = behind > 0 ? flatDir(back, at) : Vector3::zero();
            std::vector<int32_t> ways;
            for (int32_t n : next) {
                int32_t from = last, to = n;
                float out = 0;
                for (int steps = 0; steps < 64; ++steps) {
                    out += segLength(from, to);
                    from = to;
                    if (out >= kHeadingSpan || lanes_.node(to).next.empty()) break;
                    to = lanes_.node(to).next[0];
                }
                if (Vector3::Dot(arrive, flatDir(at, lanes_.node(from).position)) > -0.8f) ways.push_back(n);
            }
            if (ways.empty()) ways = next;
            pick = ways[static_cast<size_t>(c.rng.Range(0, static_cast<int>(ways.size())))];
        }
        c.plan.push_back(pick);
        ahead += segLength(last, pick);
    }
}

void TrafficManager::advance(TrafficCar& c, float distance) {
    c.along += distance;
    while (c.plan.size() > 1) {
        const float len = segLength(c.plan[0], c.plan[1]);
        if (c.along < len) break;
        c.along -= len;
        c.plan.pop_front();
        c.node = c.plan[0];
        extendPlan(c);
    }
    if (c.plan.size() < 2) c.along = 0;
}

Vector3 TrafficManager::lanePosition(const TrafficCar& c) const {
    if (c.plan.size() < 2) return c.plan.empty() ? Vector3::zero() : lanes_.node(c.plan[0]).position;
    const Vector3 a = lanes_.node(c.plan[0]).position, b = lanes_.node(c.plan[1]).position;
    const float len = segLength(c.plan[0], c.plan[1]);
    const Vector3 p = Vector3::LerpUnclamped(a, b, len > 1e-4f ? c.along / len : 0.0f);
    return p + leftOf(laneDirection(c)) * c.offset;
}

Vector3 TrafficManager::laneDirection(const TrafficCar& c) const {
    if (c.plan.size() < 2) return Vector3::forward();
    const Vector3 a = lanes_.node(c.plan[0]).position, b = lanes_.node(c.plan[1]).position;
    Vector3 d = (b - a).normalized();
    // Turn smoothly through a node: over the last 3 m of a segment the heading swings half way to the
    // next one, over the first 3 m of the next it finishes the swing.
    const float len = segLength(c.plan[0], c.plan[1]);
    if (c.plan.size() > 2 && c.along > len - 3.0f) {
        const Vector3 n = (lanes_.node(c.plan[2]).position - b).normalized();
        d = Vector3::Lerp(d, n, 0.5f * (c.along - (len - 3.0f)) / 3.0f).normalized();
    }
    return d;
}

// ---------------------------------------------------------------------------------------------------------
// What stands in the way

void TrafficManager::refreshObstacles() {
    obstacleObjects_.clear();
    auto add = [&](GameObject* o) {
        Rigidbody* body = o->GetComponentInParent<Rigidbody>();
        GameObject* root = body ? body->gameObject() : o;
        if (root->GetComponent<TrafficCar>()) return;
        if (std::find(obstacleObjects_.begin(), obstacleObjects_.end(), root) == obstacleObjects_.end())
            obstacleObjects_.push_back(root);
    };
    for (const std::string& tag : obstacleTags)
        for (GameObject* o : runtime().FindGameObjectsWithTag(tag)) add(o);
    for (GameObject* o : obstacles)
        if (o && runtime().isAlive(o)) add(o);
}

void TrafficManager::buildIndex() {
    // The solid boxes of the obstacles and of knocked-off cars, each as a row of circles on the ground.
    circles_.clear();
    auto addBox = [&](const BoxCollider& box, const Rigidbody* body) {
        if (box.isTrigger || !box.isActiveAndEnabled()) return;
        const Transform& t = box.transform();
        const Vector3 s = Vector3::Scale(box.size, t.lossyScale());
        const Vector3 c = t.TransformPoint(box.center);
        Vector3 axis = t.forward();
        float half = std::fabs(s.z) / 2, r = std::fabs(s.x) / 2;
        if (r > half) std::swap(r, half), axis = t.right();
        axis.y = 0;
        axis = axis.normalized();
        r = std::max(r, 0.3f);
        const Vector3 v = body ? body->velocity() : Vector3::zero();
        const int n = std::max(1, static_cast<int>(std::ceil((half - r) / r)) + 1);
        for (int i = 0; i < n; ++i) {
            const float u = n == 1 ? 0.0f : -(half - r) + 2 * (half - r) * static_cast<float>(i) / (n - 1);
            circles_.push_back({c + axis * u, r, v, body});
        }
    };
    const Vector3 around = centerPosition();
    for (GameObject* o : obstacleObjects_) {
        if (!runtime().isAlive(o) || !o->activeInHierarchy()) continue;
        if (flat(o->transform().position(), around) > nearRadius + 150.0f) continue;
        const Rigidbody* body = o->GetComponent<Rigidbody>();
        for (BoxCollider* b : o->GetComponentsInChildren<BoxCollider>()) addBox(*b, body);
    }
    for (TrafficCar* c : cars_)
        if (c->crashed && c->box) addBox(*c->box, c->body);
    // A car out in the other lane going round something is in the way of the cars coming towards it.
    for (TrafficCar* c : cars_)
        if (!c->crashed && c->offset > 0.3f && c->body)
            for (float u : {-1.0f, 0.0f, 1.0f})
                circles_.push_back(
                    {lanePosition(*c) + laneDirection(*c) * (u * (c->halfLength - c->halfWidth)),
                     c->halfWidth, laneDirection(*c) * c->speed, c->body});

    onSegment_.clear();
    approaching_.clear();
    for (TrafficCar* c : cars_) {
        if (c->crashed || c->plan.size() < 2) continue;
        onSegment_[segKey(c->plan[0], c->plan[1])].push_back(c);
        const float look = std::max(40.0f, c->speed * c->speed / (2 * kComfortBrake) + 20.0f);
        if (lanes_.node(c->plan[0]).junction && c->along < kJunction)
            approaching_[c->plan[0]].push_back({c, -c->along});
        float d = -c->along;
        for (size_t k = 0; k + 1 < c->plan.size(); ++k) {
            d += segLength(c->plan[k], c->plan[k + 1]);
            if (d > look) break;
            if (lanes_.node(c->plan[k + 1]).junction) approaching_[c->plan[k + 1]].push_back({c, d});
        }
    }
}

void TrafficManager::scanObstacles(const TrafficCar& c, float offset, float from, float to,
                                   Leader& out) const {
    if (circles_.empty()) return;
    const Vector3 here = lanePosition(c);
    float d = -c.along;
    for (size_t k = 0; k + 1 < c.plan.size() && d < to; ++k) {
        const Vector3 a0 = lanes_.node(c.plan[k]).position, b0 = lanes_.node(c.plan[k + 1]).position;
        const float len = segLength(c.plan[k], c.plan[k + 1]);
        const Vector3 dir = flatDir(a0, b0);
        const Vector3 a = a0 + leftOf(dir) * offset;
        for (const Circle& o : circles_) {
            if (o.body && o.body == c.body) continue;
            if (flat(o.p, here) > to + 10.0f) continue;
            const Vector3 rel{o.p.x - a.x, 0, o.p.z - a.z};
            const float t = Vector3::Dot(rel, dir);
            if (t < -o.r || t > len + o.r) continue;
            const float side = (rel - dir * t).magnitude();
            if (side > o.r + c.halfWidth + 0.4f) continue;
            if (std::fabs(o.p.y - a.y) > 6.0f) continue;  // a bridge above or a road below
            const float at = d + t;
            if (at < from || at > to) continue;
            const float gap = at - o.r - c.halfLength;
            if (gap < out.gap) {
                out.gap = gap;
                out.speed = std::max(0.0f, Vector3::Dot(o.v, dir));
                out.obstacle = true;
            }
        }
        d += len;
    }
}

bool TrafficManager::oncomingClear(const TrafficCar& c) const {
    const Vector3 p = lanePosition(c), f = laneDirection(c);
    for (const TrafficCar* o : cars_) {
        if (o == &c || o->crashed) continue;
        const Vector3 q = lanePosition(*o);
        if (flat(p, q) > 150.0f) continue;
        if (Vector3::Dot(q - p, f) < -5.0f) continue;
        if (Vector3::Dot(laneDirection(*o), f) < -0.3f) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// The driver

float TrafficManager::accelerationOf(TrafficCar& c, float dt) {
    if (c.plan.size() < 2) {
        c.waiting = true;
        return -1e6f;  // at the end of its lane: stands
    }
    const float v = c.speed;
    const float look = std::max(60.0f, v * v / (2 * kComfortBrake) + 30.0f);
    float v0 = std::min(c.cruiseSpeed, lanes_.node(c.plan[0]).speedLimit);
    Leader lead;
    auto stopAt = [&](float gap, float speed, bool obstacle) {
        if (gap < lead.gap) lead = {gap, speed, obstacle};
    };

    float d = -c.along;  // distance from the car to plan[k]
    bool barrierSeen = false;
    int junctions = 0;
    for (size_t k = 0; k + 1 < c.plan.size() && d < look; ++k) {
        const int32_t a = c.plan[k], b = c.plan[k + 1];
        const float len = segLength(a, b);
        // Traffic on this segment ahead of the car. Where the way bends sharply (lanes run into a
        // junction's middle and out again) the car ahead can be nearer than the way says: the nearer counts.
        if (auto it = onSegment_.find(segKey(a, b)); it != onSegment_.end())
            for (TrafficCar* o : it->second) {
                if (o == &c) continue;
                const float centre = d + o->along;
                if (centre < 0 || (centre == 0 && o->id > c.id)) continue;
                const float across = flat(lanePosition(c), lanePosition(*o));
                stopAt(std::min(centre, across) - c.halfLength - o->halfLength, o->speed, false);
            }
        // The speed limit and the bend at the far end of this segment.
        if (k + 2 < c.plan.size()) {
            const float dEnd = d + len;
            const int32_t n = c.plan[k + 2];
            const Vector3 u = flatDir(lanes_.node(a).position, lanes_.node(b).position);
            const Vector3 w = flatDir(lanes_.node(b).position, lanes_.node(n).position);
            const float turn = std::acos(std::clamp(Vector3::Dot(u, w), -1.0f, 1.0f));
            float vc = lanes_.node(b).speedLimit;
            if (turn > 0.02f) {
                const float radius = 0.5f * (len + segLength(b, n)) / turn;
                vc = std::min(vc, std::sqrt(kLateral * radius));
            }
            vc = std::max(vc, 2.0f);
            // Planned with gentler braking than the comfortable rate, so the car is down to the bend's
            // speed as it gets there rather than braking into it.
            v0 = std::min(v0, std::sqrt(vc * vc + kComfortBrake * std::max(0.0f, dEnd - 2.0f)));
        }
        // A barrier on this segment: one car at a time, and that one waits while it is closed.
        if (!barrierSeen)
            if (auto it = barriers_.find(segKey(a, b)); it != barriers_.end())
                for (const Barrier& bar : it->second) {
                    const float front = d + bar.t - c.halfLength;  // from the car's front to the line
                    if (front < -0.5f) continue;
                    barrierSeen = true;
                    TrafficBarrier& tb = *bar.barrier;
                    if (tb.holder == 0 && front < tb.holdDistance + 2.0f) {
                        tb.holder = c.id;
                        c.holding = &tb;
                        c.pastHolding = -1;
                        c.heldFor = 0;
                    }
                    if (tb.holder == c.id) {
                        c.pastHolding = -1;
                        const bool open = c.nearPlayer ? tb.isOpen() : c.heldFor >= tb.serviceTime;
                        if (!open) {
                            stopAt(front - 0.5f, 0, false);
                            if (c.speed < 0.5f && front < 3.0f) c.heldFor += dt;
                        }
                    } else if (tb.holder != 0) {
                        stopAt(front - tb.holdDistance, 0, false);
                    } else if (!c.nearPlayer || !tb.isOpen()) {
                        stopAt(front - 0.5f, 0, false);  // not reached yet, but closed
                    }
                    break;
                }
        // Junctions: the car nearest goes first; a car inside the junction's area has it. A car told to
        // wait just short of the area may not stop before it is inside: there it still gives way to
        // cars inside and nearer the middle, so two cars never cross it together.
        if (k + 1 < c.plan.size() && lanes_.node(b).junction && junctions < 2) {
            ++junctions;
            const float dJ = d + len;
            const bool inside = dJ <= kJunction;
            if (dJ > 0 && dJ < look) {
                bool yield = false;
                if (auto it = approaching_.find(b); it != approaching_.end())
                    for (const Approach& e : it->second) {
                        if (e.car == &c) continue;
                        // Cars ahead of this one on its own way are followed, not given way to.
                        bool mine = false;
                        for (size_t j = 0; j <= k && !mine; ++j)
                            mine = e.car->plan.size() > 1 && e.car->plan[0] == c.plan[j] &&
                                   e.car->plan[1] == c.plan[j + 1];
                        if (mine) continue;
                        if (e.distance < 0 && k + 2 < c.plan.size() && e.car->plan.size() > 1 &&
                            e.car->plan[0] == b && e.car->plan[1] == c.plan[k + 2])
                            continue;  // it left the junction the way this car will
                        if ((!inside && e.distance < kJunction) || e.distance < dJ ||
                            (e.distance == dJ && e.car->id < c.id))
                            yield = true;
                    }
                // Nor into one a truck is crossing or about to cross.
                const Vector3 jp = lanes_.node(b).position;
                for (const Circle& o : circles_)
                    if (!inside && flat(o.p, jp) < kJunction + o.r + 6.0f && std::fabs(o.p.y - jp.y) < 6.0f)
                        yield = true;
                if (yield) stopAt(dJ - kJunction - c.halfLength, 0, false);
            }
        }
        d += len;
    }
    // The end of a lane that leads nowhere.
    if (d < look && lanes_.node(c.plan.back()).next.empty()) stopAt(d - c.halfLength, 0, false);
    // Bodies standing in the lane (the player's truck, a knocked-off car).
    Leader body;
    scanObstacles(c, c.offset, -c.halfLength, look, body);
    if (body.gap < lead.gap) lead = body;

    // Going round a body that has stood in the lane, once the other lane is clear.
    const bool blocked = body.gap < 12.0f && body.speed < 0.5f;
    if (blocked && c.speed < 0.5f)
        c.stoppedFor += dt;
    else if (!c.overtaking)
        c.stoppedFor = 0;
    if (!c.overtaking && c.stoppedFor > 4.0f && oncomingClear(c)) c.overtaking = true;
    if (c.overtaking) {
        Leader stillThere;
        scanObstacles(c, 0.0f, -c.halfLength - 12.0f, 25.0f, stillThere);
        if (stillThere.gap > 1e8f) c.overtaking = false, c.stoppedFor = 0;
        // Something coming the other way before the car has drawn level: back into its lane and wait.
        Leader ahead;
        scanObstacles(c, 0.0f, 0.0f, 25.0f, ahead);
        if (c.overtaking && ahead.gap < 1e8f && ahead.gap > 0 && !oncomingClear(c))
            c.overtaking = false, c.stoppedFor = 0;
    }
    // Out in the other lane, cars coming towards it are what it must not meet.
    if (c.offset > 0.3f) {
        const Vector3 p = lanePosition(c), f = laneDirection(c);
        for (const TrafficCar* o : cars_) {
            if (o == &c || o->crashed || Vector3::Dot(laneDirection(*o), f) > -0.3f) continue;
            const Vector3 rel = lanePosition(*o) - p;
            const float along = Vector3::Dot(rel, f);
            if (along < 0 || along > look) continue;
            if ((rel - f * along).magnitude() > c.halfWidth + o->halfWidth + 0.6f) continue;
            stopAt(along - c.halfLength - o->halfLength, 0, true);
        }
    }
    const float wantOffset = c.overtaking ? kLaneChange : 0.0f;
    c.offset = Mathf::MoveTowards(c.offset, wantOffset, 1.2f * dt);
    if (c.overtaking) v0 = std::min(v0, 10.0f);

    // The car-following law.
    float acc;
    v0 = std::max(v0, 0.1f);
    const float free = 1.0f - std::pow(v / v0, 4.0f);
    if (lead.gap < 1e8f) {
        const float s = std::max(lead.gap, 0.05f);
        const float sStar =
            kMinGap +
            std::max(0.0f, v * kTimeGap + v * (v - lead.speed) / (2 * std::sqrt(kAccel * kComfortBrake)));
        acc = kAccel * (free - (sStar / s) * (sStar / s));
    } else {
        acc = kAccel * free;
    }
    c.waiting = lead.gap < 8.0f && v < 0.5f;
    return std::clamp(acc, -kMaxBrake, kAccel);
}

// ---------------------------------------------------------------------------------------------------------
// Bodies near the player

void TrafficManager::placeOnLane(TrafficCar& c) {
    const Vector3 p = lanePosition(c);
    c.transform().SetPositionAndRotation(p, Quaternion::LookRotation(laneDirection(c)));
}

void TrafficManager::setNear(TrafficCar& c, bool on) {
    if (c.nearPlayer == on) return;
    c.nearPlayer = on;
    c.sinceSwitch = 0;
    if (on) {
        placeOnLane(c);
        // Settle on the ground under the lane before the body wakes.
        RaycastHit hit;
        const Vector3 p = c.transform().position();
        for (const RaycastHit& h :
             Physics::RaycastAll(p + Vector3{0, 4, 0}, Vector3::down(), 12.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore))
            if (!h.collider->GetComponentInParent<TrafficCar>()) {
                c.transform().setPosition({p.x, h.point.y, p.z});
                break;
            }
        if (c.box) c.box->setEnabled(true);
        if (c.body) {
            c.body->setEnabled(true);
            c.body->setVelocity(laneDirection(c) * c.speed);
            c.body->setAngularVelocity(Vector3::zero());
        }
    } else {
        if (c.body) c.body->setEnabled(false);
        if (c.box) c.box->setEnabled(false);
    }
}

void TrafficManager::steerBody(TrafficCar& c, float dt) {
    Rigidbody& b = *c.body;
    Vector3 target = lanePosition(c);
    const Vector3 here = b.position();
    // The road under the lane.
    float ground = target.y;
    for (const RaycastHit& h :
         Physics::RaycastAll(target + Vector3{0, 3, 0}, Vector3::down(), 8.0f, Physics::DefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore)) {
        if (h.collider->GetComponentInParent<TrafficCar>()) continue;
        ground = h.point.y;
        break;
    }
    target.y = ground;
    Vector3 err = target - here;
    if (std::hypot(err.x, err.z) > kKnockedOff && c.sinceSwitch > 0.5f) {
        c.crashed = true;
        return;
    }
    const Vector3 f = laneDirection(c);
    Vector3 want = f * c.speed + Vector3::ClampMagnitude(err * 5.0f, 4.0f);
    const Vector3 dv = Vector3::ClampMagnitude(want - b.velocity(), 14.0f * dt);
    b.setVelocity(b.velocity() + dv);
    // Turn towards the lane's heading, level on the road.
    Vector3 fwd = f;
    fwd.y = 0;
    const Quaternion goal = Quaternion::LookRotation(fwd.normalized(), Vector3::up());
    const Quaternion q = c.transform().rotation();
    Quaternion delta = goal * Quaternion{-q.x, -q.y, -q.z, q.w};
    if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
    const float angle = 2.0f * std::acos(std::clamp(delta.w, -1.0f, 1.0f));
    const float s = std::sqrt(std::max(0.0f, 1.0f - delta.w * delta.w));
    Vector3 axis = s > 1e-4f ? Vector3{delta.x / s, delta.y / s, delta.z / s} : Vector3::zero();
    b.setAngularVelocity(Vector3::ClampMagnitude(axis * (angle * 6.0f), 3.0f));
}

void TrafficManager::countCollision(TrafficCar& c) {
    ++c.collisions;
    ++collisions;
}

void TrafficCar::onCollisionEnter(const Collision& hit) {
    // Hits by moving things (the player's truck, its trailer); brushing a kerb or the road is not a hit.
    if (!hit.rigidbody || !hit.gameObject || hit.gameObject->GetComponentInParent<TrafficCar>()) return;
    if (manager) manager->countCollision(*this);
    if (hit.relativeVelocity.magnitude() > 3.0f) crashed = true;
}

// ---------------------------------------------------------------------------------------------------------
// The step

void TrafficManager::onPhysicsStep() {
    const float dt = Time::deltaTime();
    sinceObstacles_ += dt;
    if (sinceObstacles_ >= 0.5f) refreshObstacles(), sinceObstacles_ = 0;
    buildIndex();
    accel_.resize(cars_.size());
    for (size_t i = 0; i < cars_.size(); ++i)
        accel_[i] = cars_[i]->crashed ? 0.0f : accelerationOf(*cars_[i], dt);
    for (size_t i = 0; i < cars_.size(); ++i) {
        TrafficCar& c = *cars_[i];
        c.sinceSwitch += dt;
        if (c.crashed) {
            if (c.body && !c.body->useGravity) {
                ++carsKnockedOff;
                c.body->useGravity = true;
                if (c.holding && c.holding->holder == c.id) c.holding->holder = 0;
                c.holding = nullptr;
            }
            c.speed = 0;
            continue;
        }
        const float v = std::max(0.0f, c.speed + accel_[i] * dt);
        const float ds = 0.5f * (c.speed + v) * dt;
        c.speed = v;
        advance(c, ds);
        if (c.holding) {
            // Past the line once the barrier is no longer ahead of the car.
            bool ahead = false;
            float d = -c.along;
            for (size_t k = 0; k + 1 < c.plan.size() && d < 60.0f && !ahead; ++k) {
                if (auto it = barriers_.find(segKey(c.plan[k], c.plan[k + 1])); it != barriers_.end())
                    for (const Barrier& bar : it->second)
                        if (bar.barrier == c.holding && d + bar.t - c.halfLength >= -0.5f) ahead = true;
                d += segLength(c.plan[k], c.plan[k + 1]);
            }
            if (!ahead) {
                c.pastHolding = std::max(0.0f, c.pastHolding) + ds;
                if (c.pastHolding >= c.holding->clearDistance) {
                    if (c.holding->holder == c.id) c.holding->holder = 0;
                    c.holding = nullptr;
                }
            }
        }
        if (c.nearPlayer && c.body) steerBody(c, dt);
    }
}

void TrafficManager::shiftOrigin(const Vector3& by) {
    lanes_.shift(by);
    for (TrafficCar* c : cars_) {
        Transform& t = c->transform();
        const Vector3 v = c->body ? c->body->velocity() : Vector3::zero();
        const Vector3 w = c->body ? c->body->angularVelocity() : Vector3::zero();
        t.setPosition(t.position() + by);
        if (c->body) {
            c->body->setVelocity(v);
            c->body->setAngularVelocity(w);
        }
    }
}

void TrafficManager::remove(TrafficCar* car) {
    auto it = std::find(cars_.begin(), cars_.end(), car);
    if (it == cars_.end()) return;
    if (car->holding && car->holding->holder == car->id) car->holding->holder = 0;
    cars_.erase(it);
    runtime().Destroy(car->gameObject());
    ++carsRemoved;
}

TrafficCar* TrafficManager::spawnAt(int32_t node, float along, float speed, std::vector<int32_t> route) {
    if (node < 0 || node >= lanes_.size() || lanes_.node(node).next.empty()) return nullptr;
    const uint32_t id = ++nextId_;
    GameObject* o = runtime().CreateGameObject("TrafficCar" + std::to_string(id));
    o->SetActive(false);
    o->tag = carTag;
    auto* c = o->AddComponent<TrafficCar>();
    c->id = id;
    c->manager = this;
    c->rng.InitState(rng_.next());
    c->node = node;
    c->plan.push_back(node);
    for (int32_t n : route) c->plan.push_back(n);
    if (c->plan.size() < 2) c->plan.push_back(lanes_.node(node).next[0]);
    extendPlan(*c);
    const float limit = lanes_.node(node).speedLimit;
    c->cruiseSpeed = limit * c->rng.Range(0.85f, 1.05f);
    c->speed = speed >= 0 ? speed : limit * 0.8f;
    advance(*c, along);

    const TrafficModel* m = nullptr;
    if (!models_.empty()) {
        c->model = c->rng.Range(0, static_cast<int>(models_.size()));
        m = &models_[static_cast<size_t>(c->model)];
        // Cars of one model and paint share one mesh, so they draw alike.
        const int paint = paintColors.empty() ? -1 : c->rng.Range(0, static_cast<int>(paintColors.size()));
        auto& mesh = paints_[segKey(c->model, paint)];
        if (!mesh)
            mesh = paint < 0 ? m->mesh : TrafficModels::painted(*m, paintColors[static_cast<size_t>(paint)]);
        auto& far = farPaints_[segKey(c->model, paint)];
        if (!far)
            far = TrafficModels::far(*m, paint < 0 ? nullptr : &paintColors[static_cast<size_t>(paint)]);
        c->nearMesh = mesh;
        c->farMesh = far;
        TrafficModels::dress(*o, *m, mesh);
        c->drawnAlone = !farBatch_;
        o->GetComponent<MeshRenderer>()->setEnabled(c->drawnAlone);
    }
    const Vector3 size = m ? m->size : Vector3{1.8f, 1.5f, 4.2f};
    const Vector3 mid = m ? m->center : Vector3{0, 0.9f, 0};
    c->halfLength = size.z / 2, c->halfWidth = size.x / 2, c->height = size.y;
    c->box = o->AddComponent<BoxCollider>();
    // Clear of the road: the body floats on its lane, so the box stops short of the ground.
    const float clearance = 0.25f;
    c->box->size = {size.x, std::max(0.3f, size.y - clearance), size.z};
    c->box->center = {mid.x, mid.y + clearance / 2, mid.z};
    c->body = o->AddComponent<Rigidbody>();
    c->body->mass = carMass;
    c->body->useGravity = false;
    c->body->angularDrag = 0.5f;
    c->body->setEnabled(false);
    c->box->setEnabled(false);
    placeOnLane(*c);
    o->SetActive(true);
    cars_.push_back(c);
    ++carsSpawned;
    setNear(*c, flat(centerPosition(), lanePosition(*c)) < nearRadius);
    return c;
}

void TrafficManager::manage() {
    const Vector3 around = centerPosition();
    // Take away what is far and out of sight, and what has come to a dead end or been knocked off.
    for (size_t i = cars_.size(); i-- > 0;) {
        TrafficCar* c = cars_[i];
        const Vector3 p = c->crashed ? c->transform().position() : lanePosition(*c);
        const float d = flat(p, around);
        const bool stuck = c->plan.size() < 2 || (lanes_.node(c->plan.back()).next.empty() &&
                                                  c->plan.size() == 2 && c->speed < 0.1f);
        if ((d > removeRadius && !visible(p)) || d > removeRadius * 1.6f ||
            ((stuck || (c->crashed && c->sinceSwitch > 8.0f)) && !visible(p)))
            remove(c);
    }
    const int want = wantedCars();
    if (static_cast<int>(cars_.size()) < want && !lanes_.empty()) {
        lanes_.nodesNear(around, spawnRadius, scratch_);
        const float minD = filled_ ? minSpawnDistance : 30.0f;
        int made = 0;
        const int attempts = filled_ ? 40 : want * 20;
        for (int tries = 0; tries < attempts && !scratch_.empty() && static_cast<int>(cars_.size()) < want &&
                            made < (filled_ ? 2 : want);
             ++tries) {
            const int32_t n = scratch_[static_cast<size_t>(rng_.Range(0, static_cast<int>(scratch_.size())))];
            const Vector3 p = lanes_.node(n).position;
            if (flat(p, around) < minD) continue;
            if (filled_ && visible(p)) continue;
            bool free = true;
            for (const TrafficCar* o : cars_)
                if ((lanePosition(*o) - p).magnitude() < 30.0f) free = false;
            for (const Circle& ob : circles_)
                if (flat(ob.p, p) < 20.0f) free = false;
            if (!free) continue;
            if (spawnAt(n)) ++made;
        }
    }
    filled_ = true;
    nearCars = 0;
    for (TrafficCar* c : cars_) {
        if (c->crashed) continue;
        const float d = flat(lanePosition(*c), around);
        if (!c->nearPlayer && d < nearRadius)
            setNear(*c, true);
        else if (c->nearPlayer && d > nearRadius + 15.0f)
            setNear(*c, false);
        nearCars += c->nearPlayer ? 1 : 0;
    }
    activeCars = static_cast<int>(cars_.size());
}

void TrafficManager::onFrame() {
    sinceManage_ += Time::deltaTime();
    if (automatic_ && (sinceManage_ >= 0.25f || !filled_)) {
        sinceManage_ = 0;
        manage();
    } else {
        activeCars = static_cast<int>(cars_.size());
    }
    // Cars without a body are drawn where their lane puts them.
    for (TrafficCar* c : cars_)
        if (!c->nearPlayer && !c->crashed) placeOnLane(*c);
    drawFarCars();
}

void TrafficManager::drawFarCars() {
    if (!farBatch_) return;
    // What the cameras that draw the cars' layer can see (the view, the mirrors): the far cars out of
    // all of them are left out of the mesh.
    std::vector<Frustum> views;
    const uint32_t layerBit = 1u << static_cast<uint32_t>(farBatch_->layer());
    for (Camera* cam : Camera::allCameras()) {
        if (!(static_cast<uint32_t>(cam->cullingMask) & layerBit)) continue;
        const CameraView v = cam->view();
        views.push_back(Frustum::fromMatrix(v.projectionMatrix(cam->aspect()) * v.viewMatrix()));
    }
    const Camera* main = Camera::main();
    const Vector3 eye = main ? main->transform().position() : centerPosition();
    farVertices_.clear(), farNormals_.clear(), farColors_.clear(), farIndices_.clear();
    farDrawn = 0;
    for (TrafficCar* c : cars_) {
        // Close to the camera a car is drawn on its own, in full: glass, every part and its shadow.
        const bool alone =
            !c->farMesh || c->crashed || (c->transform().position() - eye).magnitude() < detailDistance;
        if (alone != c->drawnAlone) {
            c->drawnAlone = alone;
            if (auto* r = c->gameObject()->GetComponent<MeshRenderer>()) r->setEnabled(alone);
        }
        if (alone) continue;
        const Mesh& m = *c->farMesh;
        const Matrix4x4 world = c->transform().localToWorldMatrix();
        const Bounds box = m.bounds().transformed(world);
        bool seen = false;
        for (const Frustum& f : views) seen = seen || f.intersects(box);
        if (!seen) continue;
        ++farDrawn;
        const auto base = static_cast<uint32_t>(farVertices_.size());
        for (const Vector3& v : m.vertices()) farVertices_.push_back(world.MultiplyPoint3x4(v));
        for (const Vector3& n : m.normals()) farNormals_.push_back(world.MultiplyVector(n));
        farColors_.insert(farColors_.end(), m.colors().begin(), m.colors().end());
        for (uint32_t i : m.triangles(0)) farIndices_.push_back(base + i);
    }
    // The indices go first, so none ever names a vertex that is not there.
    farMesh_->setTriangles(std::vector<uint32_t>{}, 0, false);
    farMesh_->setVertices(farVertices_);
    farMesh_->setNormals(farNormals_.size() == farVertices_.size() ? farNormals_ : std::vector<Vector3>{});
    farMesh_->setColors(farColors_.size() == farVertices_.size() ? farColors_ : std::vector<Color>{});
    farMesh_->setTriangles(farIndices_, 0, true);
}

}  // namespace engine
