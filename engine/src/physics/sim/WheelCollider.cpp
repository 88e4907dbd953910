#include "engine/physics/sim/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/src/physics/sim/PhysicsWorldImpl.h"

namespace engine::sim {

namespace {
// The bump stop: overlap it leaves alone (m), the share of the rest it removes per step, and the
// fastest it pushes a body out (m/s).
constexpr float kStopSlop = 0.01f;
constexpr float kStopRecovery = 0.2f;
constexpr float kStopMaxPushOut = 0.5f;
constexpr float kStopMargin = 0.05f;   // m
constexpr float kStopFriction = 0.8f;  // a pressed tyre's grip, as a share of its push
// cos 60°: the steepest the ground may meet a wheel's axis and still carry it on the tread.
constexpr float kMinTreadCosine = 0.5f;

// The suspension ray sees solid colliders on the layers the wheel collides with, never its own body.
struct SuspensionRay : public btCollisionWorld::ClosestRayResultCallback {
    SuspensionRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    const Body* self = nullptr;
    std::uint32_t mask = PhysicsLayers::AllLayers;
    Collider* collider = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o) return false;
        if (o->getUserIndex() == kBodyObject) return o->getUserPointer() != self;
        if (o->getUserIndex() == kColliderObject) {
            auto* c = static_cast<const Collider*>(o->getUserPointer());
            return !c->isTrigger() && c->attachedRigidbody() != self;
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Impl::resolve(r.m_collisionObject, child);
        if (!c || !c->enabled() || c->isTrigger()) return m_closestHitFraction;
        if (c->layer() >= 0 && c->layer() < PhysicsLayers::Count && !((mask >> c->layer()) & 1u)) {
            return m_closestHitFraction;
        }
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The most a curve gives between two slips. Over one step gravity sweeps a standing tyre's slip from
// where it was to where it would get without grip; the tyre answers with what it has on the way, so a
// tyre whose peak suffices holds instead of creeping at a slip the peak needs.
float peakBetween(const WheelFrictionCurve& curve, float a, float b) {
    float lo = std::fabs(a), hi = std::fabs(b);
    if (a * b <= 0.0f) {
        hi = std::max(lo, hi);
        lo = 0.0f;
    } else if (lo > hi) {
        std::swap(lo, hi);
    }
    float best = std::max(curve.Evaluate(lo), curve.Evaluate(hi));
    if (lo <= curve.extremumSlip && curve.extremumSlip <= hi)
        best = std::max(best, curve.Evaluate(curve.extremumSlip));
    return best;
}

// Brake torque takes spin away but never turns it round.
float applyBrake(float omega, float brakeTorque, float h, float inertia) {
    float loss = std::max(brakeTorque, 0.0f) * h / inertia;
    return std::fabs(omega) <= loss ? 0.0f : omega - Mathf::Sign(omega) * loss;
}
}  // namespace

WheelCollider::WheelCollider(PhysicsWorld& world, WheelSettings* settings)
    : world_(&world), settings_(settings ? settings : &own_) {
    world.impl().wheels.push_back(this);
}

WheelCollider::~WheelCollider() {
    if (!world_) return;
    if (body_) body_->detachWheel(this);
    auto& list = world_->impl().wheels;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void WheelCollider::detachFromWorld() {
    body_ = nullptr;
    world_ = nullptr;
}

void WheelCollider::attachTo(Body* body) {
    if (body == body_ || !world_) return;
    if (body && body->world_ != world_) return;
    if (body_) body_->detachWheel(this);
    body_ = body;
    if (body_) body_->attachWheel(this);
    grounded_ = false;
    hit_ = {};
    hasStepped_ = false;
}

bool WheelCollider::disturbedAtRest() {
    if (!hasStepped_) return true;
    // A parked vehicle's brake may keep growing; a stronger brake never sets a still wheel moving, a
    // weaker one than it had may.
    const WheelSettings& now = *settings_;
    if (now.brakeTorque > stepped_.brakeTorque) stepped_.brakeTorque = now.brakeTorque;
    if (!(now == stepped_) || std::fabs(omega_) > 1e-3f) return true;
    const auto moves = [](const Body* ground, const Vector3& at) {
        return ground && !ground->isSleeping() && ground->getPointVelocity(at).sqrMagnitude() > 1e-6f;
    };
    return (grounded_ && moves(groundBody_, hit_.point)) || (stopping_ && moves(stopGroundBody_, stopPoint_));
}

void WheelCollider::groundChanged(const Collider* c, const Body* b, bool gone) {
    const bool onIt = (grounded_ && ((c && hit_.collider == c) || (b && groundBody_ == b))) ||
                      (stopping_ && b && stopGroundBody_ == b);
    if (!onIt) return;
    if (body_) body_->wakeUp();
    if (!gone) return;
    if (c && hit_.collider == c) hit_.collider = nullptr;
    if (b && groundBody_ == b) groundBody_ = nullptr;
    if (b && stopGroundBody_ == b) stopGroundBody_ = nullptr;
}

void WheelCollider::setLocalPose(const Vector3& p, const Quaternion& q) {
    localPos_ = p;
    localRot_ = q.normalized();
}

float WheelCollider::inertia() const {
    return std::max(0.5f * std::max(settings_->mass, 0.0f) * settings_->radius * settings_->radius, 1e-4f);
}

float WheelCollider::rpm() const {
    return omega_ * 60.0f / (2.0f * Mathf::PI);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::configureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
    if (body_) body_->configureVehicleSubsteps(speedThreshold, stepsBelowThreshold, stepsAboveThreshold);
}

void WheelCollider::getWorldPose(Vector3& pos, Quaternion& rot) const {
    Quaternion bodyRot = body_ ? body_->rotation() : Quaternion::identity();
    Vector3 bodyPos = body_ ? body_->position() : Vector3{};
    Quaternion frame = (bodyRot * localRot_).normalized();
    Vector3 top = bodyPos + bodyRot * (localPos_ + localRot_ * settings_->center);
    float travel = std::max(settings_->suspensionDistance, 0.0f);
    float drop = grounded_ ? travel - compression_ : travel;
    pos = top - (frame * Vector3::up()) * drop;
    rot = (frame * Quaternion::AngleAxis(settings_->steerAngle, Vector3::up()) *
           Quaternion::AngleAxis(spinAngle_, Vector3::right()))
              .normalized();
}

void WheelCollider::spinAirborne(float dt, int substeps) {
    const float I = inertia();
    const float h = dt / static_cast<float>(substeps);
    const float damping = std::max(settings_->wheelDampingRate, 0.0f);
    for (int i = 0; i < substeps; ++i) {
        omega_ += settings_->motorTorque / I * h;
        omega_ /= 1.0f + damping * h / I;
        omega_ = applyBrake(omega_, settings_->brakeTorque, h, I);
    }
}

void WheelCollider::probeStop(Body& body, float r) {
    // The tyre at full compression is a disc of the wheel's radius about its top, in the wheel's
    // plane. A ray straight down through that point finds the surface under it at any roll; the disc
    // reaches below the surface by its radius, foreshortened by the tilt, less the height of the top.
    stopDepth_ = 0.0f;
    stopping_ = false;
    stopForce_ = 0.0f;
    stopGripForce_ = {};
    stopGroundBody_ = nullptr;
    stopGroundVelocity_ = {};
    const Vector3 g = world_->gravity();
    const Vector3 down = g.sqrMagnitude() > 1e-12f ? g.normalized() : -up_;
    SuspensionRay probe(toBt(top_ - down * r), toBt(top_ + down * r));
    probe.self = &body;
    probe.mask = world_->layerCollisionMask(layer);
    exactRayTest(world_->impl().world, probe.m_rayFromWorld, probe.m_rayToWorld, probe);
    if (!probe.hasHit() || !probe.collider) return;
    Vector3 n = fromBt(probe.m_hitNormalWorld).normalized();
    if (Vector3::Dot(n, down) > 0) n = -n;
    const Vector3 axle = (body.rotation() * localRot_).normalized() * Vector3::right();
    const Vector3 inPlane = n - axle * Vector3::Dot(n, axle);  // the disc's "up" towards the surface
    const float reach = r * inPlane.magnitude();
    const float height = Vector3::Dot(n, top_ - fromBt(probe.m_hitPointWorld));
    const float depth = reach - height;
    // Within a margin the stop is kept as a contact that may still close (so a resting tyre does not
    // flicker between touching and not); the body may come as near as the gap, no nearer.
    if (depth <= -kStopMargin) return;
    stopping_ = true;
    stopDepth_ = depth;
    stopNormal_ = n;
    stopPoint_ = reach > 1e-6f ? top_ - inPlane * (r / inPlane.magnitude()) : top_;
    stopGroundBody_ = probe.collider->attachedRigidbody();
    stopGroundVelocity_ = stopGroundBody_ ? stopGroundBody_->getPointVelocity(stopPoint_) : Vector3{};
}

void WheelCollider::prepare(float dt, int substeps, float gravity) {
    Body& body = *body_;
    PhysicsWorld::Impl& im = world_->impl();
    const Quaternion bodyRot = body.rotation();
    const Quaternion frame = (bodyRot * localRot_).normalized();
    top_ = body.position() + bodyRot * (localPos_ + localRot_ * settings_->center);
    up_ = frame * Vector3::up();
    const float r = std::max(settings_->radius, 1e-3f);
    const float travel = std::max(settings_->suspensionDistance, 0.0f);
    const float rayLength = travel + r;

    SuspensionRay ray(toBt(top_), toBt(top_ - up_ * rayLength));
    ray.self = &body;
    ray.mask = world_->layerCollisionMask(layer);
    exactRayTest(im.world, ray.m_rayFromWorld, ray.m_rayToWorld, ray);

    lateralForce_ = 0.0f;
    lateralLimit_ = 0.0f;
    held_ = false;
    holdForce_ = 0.0f;
    probeStop(body, r);
    Vector3 normal;
    if (ray.hasHit() && ray.collider) {
        normal = fromBt(ray.m_hitNormalWorld).normalized();
        if (Vector3::Dot(normal, up_) < 0) normal = -normal;
    }
    // A tyre stands on its tread. Met at a steep angle to the wheel's axis (a truck on its side, its
    // rays grazing the ground) a surface touches only the sidewall, which the bump stop and the body's
    // colliders stand for; a spring pushing along the axis there would shove the body along the ground.
    if (!ray.hasHit() || !ray.collider || Vector3::Dot(normal, up_) < kMinTreadCosine) {
        grounded_ = false;
        compression_ = 0.0f;
        hit_ = {};
        spinAirborne(dt, substeps);
        spinAngle_ = Mathf::Repeat(spinAngle_ + omega_ * dt * Mathf::Rad2Deg, 360.0f);
        // A wheel spinning in the air keeps its body awake, or it would stop turning.
        if (settings_->motorTorque != 0.0f || std::fabs(omega_) > 1e-3f) body.body_->activate(true);
        return;
    }

    distance_ = ray.m_closestHitFraction * rayLength;
    compression_ = rayLength - distance_;
    const Vector3 contact = fromBt(ray.m_hitPointWorld);
    Collider* ground = ray.collider;
    groundBody_ = ground->attachedRigidbody();

    // Everything the tyre feels is relative to the surface it stands on (a deck, a trailer).
    groundVelocity_ = groundBody_ ? groundBody_->getPointVelocity(contact) : Vector3{};
    const Vector3 relative = body.getPointVelocity(contact) - groundVelocity_;
    const float compressionSpeed = -Vector3::Dot(relative, up_);

    // The sprung-mass term holds the body's weight, so the spring itself rests at the target position.
    const float target = Mathf::Clamp01(settings_->suspensionSpring.targetPosition) * travel;
    float load = sprungMass_ * gravity + settings_->suspensionSpring.spring * (compression_ - target) +
                 settings_->suspensionSpring.damper * compressionSpeed;
    load = std::max(load, 0.0f);

    // Contact frame: the wheel's heading (after steering) laid onto the ground.
    const Vector3 heading =
        frame * (Quaternion::AngleAxis(settings_->steerAngle, Vector3::up()) * Vector3::forward());
    Vector3 forward = (heading - normal * Vector3::Dot(heading, normal)).normalized();
    if (forward.sqrMagnitude() < 0.5f)
        forward = Vector3::Cross(frame * Vector3::right(), normal).normalized();
    const Vector3 sideways = Vector3::Cross(normal, forward);
    vForward_ = Vector3::Dot(relative, forward);
    vSideways_ = Vector3::Dot(relative, sideways);

    // Slips measured at this step's start, and where gravity alone would take them by its end.
    const Vector3 pull = body.useGravity() ? world_->gravity() * dt : Vector3{};
    const float slipScale = std::max(std::fabs(vForward_), kSlipSpeedFloor);
    const float sideSlip = vSideways_ / slipScale;
    const float sideSlipPulled = (vSideways_ + Vector3::Dot(pull, sideways)) / slipScale;
    lateralLimit_ = peakBetween(settings_->sidewaysFriction, sideSlip, sideSlipPulled) *
                    std::fabs(settings_->sidewaysFriction.stiffness) * load;

    // A standing wheel whose brake can stop its spin within the step stays locked; its lengthways
    // force is then found with the body's whole mass (a hand brake on two wheels holds all of it).
    const float I = inertia();
    const float brakeHold = (std::max(settings_->brakeTorque, 0.0f) - std::fabs(settings_->motorTorque)) / r;
    if (brakeHold > 0.0f && std::fabs(vForward_) <= kSlipSpeedFloor &&
        std::fabs(omega_) * I <= brakeHold * r * dt) {
        const float slip = -vForward_ / slipScale;
        const float slipPulled = -(vForward_ + Vector3::Dot(pull, forward)) / slipScale;
        held_ = true;
        holdBrakeLimit_ = brakeHold;
        holdLimit_ = std::min(brakeHold, peakBetween(settings_->forwardFriction, slip, slipPulled) *
                                             std::fabs(settings_->forwardFriction.stiffness) * load);
    }

    grounded_ = true;
    hit_.point = contact;
    hit_.normal = normal;
    hit_.forwardDir = forward;
    hit_.sidewaysDir = sideways;
    hit_.force = load;
    hit_.sidewaysSlip = sideSlip;
    hit_.collider = ground;
}

void WheelCollider::solveGrip(Body& body, const std::vector<WheelCollider*>& wheels, float dt) {
    // The grip force of every wheel is what stops its contact sliding by the end of this step (gravity
    // included), up to the curve's force: sideways always, lengthways where a brake holds the wheel.
    // The wheels share one body (a push at one wheel also rolls and yaws it), so the impulses are found
    // together, by a few sequential passes over the rows.
    btRigidBody* bt = body.body_;
    const float invMass = bt->getInvMass();
    if (invMass <= 0.0f || dt <= 0.0f) return;
    const btMatrix3x3& invInertia = bt->getInvInertiaTensorWorld();
    const btVector3 com = bt->getWorldTransform().getOrigin();
    // Where gravity and the springs would take the body by the end of the step without grip.
    btVector3 v = bt->getLinearVelocity();
    btVector3 w = bt->getAngularVelocity();
    if (body.useGravity() && body.world_) v += toBt(body.world_->gravity() * dt) * bt->getLinearFactor();
    for (WheelCollider* wheel : wheels) {
        if (!wheel->grounded_) continue;
        const btVector3 push = toBt(wheel->up_ * (wheel->hit_.force * dt));
        v += push * (invMass * bt->getLinearFactor());
        w += (invInertia * (toBt(wheel->hit_.point) - com).cross(push)) * bt->getAngularFactor();
    }
    struct Row {
        WheelCollider* wheel;
        float* out;
        btVector3 r, s, angular, ground;
        float invEffMass, lo, hi, target, impulse;
        int frictionOf;  // the stop row whose push limits this one, or -1
    };
    std::vector<Row> rows;
    rows.reserve(wheels.size() * 5);
    auto addRow = [&](WheelCollider* wheel, const Vector3& at, const Vector3& dir, const Vector3& ground,
                      float lo, float hi, float target, float* out) {
        Row row;
        row.wheel = wheel;
        row.out = out;
        row.ground = toBt(ground);
        row.r = toBt(at) - com;
        row.s = toBt(dir);
        row.angular = invInertia * row.r.cross(row.s);
        row.invEffMass = invMass + row.s.dot(row.angular.cross(row.r));
        row.lo = lo * dt;
        row.hi = hi * dt;
        row.target = target;
        row.impulse = 0.0f;
        row.frictionOf = -1;
        rows.push_back(row);
    };
    for (WheelCollider* wheel : wheels) {
        // A tyre pressed past full compression sits on its bump stop, solid like the rest of the body:
        // the ground stops it as it stops the body's colliders. (Else a hard landing or a roll sinks it
        // through the surface, and the wheels of the other side alone hold the body up at a slant.)
        // The stop only pushes, and eases an overlap out over a few steps.
        if (wheel->stopping_) {
            const float depth = wheel->stopDepth_;
            const float pushOut =
                depth < 0.0f
                    ? depth / dt
                    : std::min(std::max(depth - kStopSlop, 0.0f) * kStopRecovery / dt, kStopMaxPushOut);
            addRow(wheel, wheel->stopPoint_, wheel->stopNormal_, wheel->stopGroundVelocity_, 0.0f,
                   std::numeric_limits<float>::infinity(), pushOut, &wheel->stopForce_);
        }
        // A tyre on its tread grips through the tyre model; pressed in on its side it grips as rubber
        // does, in both directions along the surface.
        if (wheel->stopping_ && !wheel->grounded_) {
            const int stop = static_cast<int>(rows.size()) - 1;
            Vector3 t1 = Vector3::Cross(wheel->stopNormal_, Vector3::right());
            if (t1.sqrMagnitude() < 0.1f) t1 = Vector3::Cross(wheel->stopNormal_, Vector3::forward());
            t1 = t1.normalized();
            const Vector3 t2 = Vector3::Cross(wheel->stopNormal_, t1);
            for (const Vector3& t : {t1, t2}) {
                addRow(wheel, wheel->stopPoint_, t, wheel->stopGroundVelocity_, 0.0f, 0.0f, 0.0f, nullptr);
                rows.back().frictionOf = stop;
            }
        }
        if (!wheel->grounded_) continue;
        if (wheel->lateralLimit_ > 0.0f)
            addRow(wheel, wheel->hit_.point, wheel->hit_.sidewaysDir, wheel->groundVelocity_,
                   -wheel->lateralLimit_, wheel->lateralLimit_, 0.0f, &wheel->lateralForce_);
        if (wheel->held_ && wheel->holdLimit_ > 0.0f)
            addRow(wheel, wheel->hit_.point, wheel->hit_.forwardDir, wheel->groundVelocity_,
                   -wheel->holdLimit_, wheel->holdLimit_, 0.0f, &wheel->holdForce_);
    }
    for (int pass = 0; pass < 8; ++pass) {
        for (Row& row : rows) {
            if (row.frictionOf >= 0) {
                row.hi = kStopFriction * rows[static_cast<std::size_t>(row.frictionOf)].impulse;
                row.lo = -row.hi;
            }
            const float slide = row.s.dot(v + w.cross(row.r) - row.ground) - row.target;
            const float total = Mathf::Clamp(row.impulse - slide / row.invEffMass, row.lo, row.hi);
            const float delta = total - row.impulse;
            row.impulse = total;
            v += row.s * (delta * invMass);
            w += row.angular * delta;
        }
    }
    for (WheelCollider* wheel : wheels) wheel->stopGripForce_ = {};
    for (Row& row : rows) {
        if (row.frictionOf >= 0)
            row.wheel->stopGripForce_ += fromBt(row.s) * (row.impulse / dt);
        else
            *row.out = row.impulse / dt;
    }
}

void WheelCollider::integrate(float dt, int substeps) {
    Body& body = *body_;
    btRigidBody* bt = body.body_;
    // A body resting on its stops may sleep; one pressed in deeper is woken and pushed out.
    if (stopForce_ > 0.0f && !(body.isSleeping() && stopDepth_ <= kStopSlop)) {
        const Vector3 stop = stopNormal_ * stopForce_ + stopGripForce_;
        bt->applyForce(toBt(stop), toBt(stopPoint_) - bt->getWorldTransform().getOrigin());
        bt->activate(true);
        if (stopGroundBody_ && !stopGroundBody_->isKinematic() && stopGroundBody_->inWorld_) {
            btRigidBody* g = stopGroundBody_->body_;
            g->applyForce(toBt(-stop), toBt(stopPoint_) - g->getWorldTransform().getOrigin());
            g->activate(true);
        }
    }
    if (!grounded_) return;
    const float r = std::max(settings_->radius, 1e-3f);
    // The tread carries what the bump stop takes too.
    const float load = hit_.force + stopForce_;
    const Vector3 forward = hit_.forwardDir;
    const Vector3 sideways = hit_.sidewaysDir;
    const Vector3 centre = top_ - up_ * (distance_ - r);
    const Vector3 tyrePoint = centre + up_ * (settings_->forceAppPointDistance - r);
    const btVector3 origin = bt->getWorldTransform().getOrigin();

    const float share = std::max(sprungMass_, 1.0f);
    const float fxMax =
        settings_->forwardFriction.extremumValue * std::fabs(settings_->forwardFriction.stiffness) * load;
    const float fyMax =
        settings_->sidewaysFriction.extremumValue * std::fabs(settings_->sidewaysFriction.stiffness) * load;

    // Longitudinal: the wheel's spin and the carried mass's speed evolve together in sub-steps.
    const float I = inertia();
    const float h = dt / static_cast<float>(substeps);
    const float damping = std::max(settings_->wheelDampingRate, 0.0f);
    // How fast ω·r − v changes per N·s of tyre force: the wheel, the carried mass and the body's pitch.
    const btVector3 rel = toBt(tyrePoint) - origin;
    const btVector3 f = toBt(forward);
    const float pitchCompliance =
        std::max(0.0f, f.dot((bt->getInvInertiaTensorWorld() * rel.cross(f)).cross(rel)));
    const float slipRate = r * r / I + 1.0f / share + pitchCompliance;
    float vLocal = vForward_;
    float sumFx = 0.0f, sumFy = 0.0f;
    // A held wheel stays locked unless the brake itself gives way; then it turns as any other.
    const bool locked = held_ && std::fabs(holdForce_) < holdBrakeLimit_ * 0.999f;
    if (locked) {
        omega_ = 0.0f;
        float fx = holdForce_, fy = lateralForce_;
        if (fxMax > 0.0f && fyMax > 0.0f) {
            const float e = (fx / fxMax) * (fx / fxMax) + (fy / fyMax) * (fy / fyMax);
            if (e > 1.0f) {
                fx /= std::sqrt(e);
                fy /= std::sqrt(e);
            }
        }
        sumFx = fx * static_cast<float>(substeps);
        sumFy = fy * static_cast<float>(substeps);
    }
    for (int i = 0; i < substeps && !locked; ++i) {
        omega_ += settings_->motorTorque / I * h;
        const float u = omega_ * r - vLocal;
        const float slip = u / std::max(std::fabs(vLocal), kSlipSpeedFloor);
        float fx = u == 0.0f ? 0.0f
                             : Mathf::Sign(u) * settings_->forwardFriction.Evaluate(slip) *
                                   std::fabs(settings_->forwardFriction.stiffness) * load;
        float fy = lateralForce_;
        if (fxMax > 0.0f && fyMax > 0.0f) {
            const float e = (fx / fxMax) * (fx / fxMax) + (fy / fyMax) * (fy / fyMax);
            if (e > 1.0f) {
                const float k = 1.0f / std::sqrt(e);
                fx *= k;
                fy *= k;
            }
        } else {
            fx = fxMax > 0.0f ? fx : 0.0f;
            fy = fyMax > 0.0f ? fy : 0.0f;
        }
        // Never push the slip speed through zero within a sub-step: that is where forces chatter. A
        // wheel its brake holds does not give way, so then only the body's side moves.
        const bool held = omega_ == 0.0f && std::max(settings_->brakeTorque, 0.0f) >=
                                                std::fabs(fx) * r + std::fabs(settings_->motorTorque);
        const float rate = held ? slipRate - r * r / I : slipRate;
        const float du = -fx * rate * h;
        if (u != 0.0f && (u + du) * u < 0.0f) fx = u / (rate * h);
        omega_ -= fx * r / I * h;
        vLocal += fx / share * h;
        omega_ /= 1.0f + damping * h / I;
        omega_ = applyBrake(omega_, settings_->brakeTorque, h, I);
        sumFx += fx;
        sumFy += fy;
    }
    const float fx = sumFx / static_cast<float>(substeps);
    const float fy = sumFy / static_cast<float>(substeps);
    spinAngle_ = Mathf::Repeat(spinAngle_ + omega_ * dt * Mathf::Rad2Deg, 360.0f);
    hit_.forwardSlip = (omega_ * r - vLocal) / std::max(std::fabs(vLocal), kSlipSpeedFloor);

    // A resting vehicle may sleep; anything that would move it wakes it.
    const bool moving =
        settings_->motorTorque != 0.0f || std::fabs(omega_) > 1e-3f || groundVelocity_.sqrMagnitude() > 1e-6f;
    if (body.isSleeping() && !moving) return;
    if (moving) bt->activate(true);

    const Vector3 suspension = up_ * hit_.force;
    const Vector3 tyre = forward * fx + sideways * fy;
    bt->applyForce(toBt(suspension), toBt(hit_.point) - origin);
    bt->applyForce(toBt(tyre), rel);
    if (groundBody_ && !groundBody_->isKinematic() && groundBody_->inWorld_) {
        btRigidBody* g = groundBody_->body_;
        g->applyForce(toBt(-(suspension + tyre)), toBt(hit_.point) - g->getWorldTransform().getOrigin());
        g->activate(true);
    }
}

}  // namespace engine::sim
