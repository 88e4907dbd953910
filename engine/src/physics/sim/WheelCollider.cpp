#include "engine/physics/sim/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/src/physics/sim/PhysicsWorldImpl.h"

namespace engine::sim {

namespace {
// The suspension ray sees solid colliders on the layers the wheel collides with, never its own body.
struct SuspensionRay : public btCollisionWorld::ClosestRayResultCallback {
    SuspensionRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    const RigidBody* self = nullptr;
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

WheelCollider::WheelCollider(PhysicsWorld& world) : world_(&world) {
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

void WheelCollider::attachTo(RigidBody* body) {
    if (body == body_ || !world_) return;
    if (body && body->world_ != world_) return;
    if (body_) body_->detachWheel(this);
    body_ = body;
    if (body_) body_->attachWheel(this);
    grounded_ = false;
    hit_ = {};
}

void WheelCollider::setLocalPose(const Vector3& p, const Quaternion& q) {
    localPos_ = p;
    localRot_ = q.normalized();
}

float WheelCollider::inertia() const {
    return std::max(0.5f * std::max(mass, 0.0f) * radius * radius, 1e-4f);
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
    Vector3 top = bodyPos + bodyRot * (localPos_ + localRot_ * center);
    float travel = std::max(suspensionDistance, 0.0f);
    float drop = grounded_ ? travel - compression_ : travel;
    pos = top - (frame * Vector3::up()) * drop;
    rot = (frame * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
           Quaternion::AngleAxis(spinAngle_, Vector3::right()))
              .normalized();
}

void WheelCollider::spinAirborne(float dt, int substeps) {
    const float I = inertia();
    const float h = dt / static_cast<float>(substeps);
    const float damping = std::max(wheelDampingRate, 0.0f);
    for (int i = 0; i < substeps; ++i) {
        omega_ += motorTorque / I * h;
        omega_ /= 1.0f + damping * h / I;
        omega_ = applyBrake(omega_, brakeTorque, h, I);
    }
}

void WheelCollider::prepare(float dt, int substeps, float gravity) {
    RigidBody& body = *body_;
    PhysicsWorld::Impl& im = world_->impl();
    const Quaternion bodyRot = body.rotation();
    const Quaternion frame = (bodyRot * localRot_).normalized();
    top_ = body.position() + bodyRot * (localPos_ + localRot_ * center);
    up_ = frame * Vector3::up();
    const float r = std::max(radius, 1e-3f);
    const float travel = std::max(suspensionDistance, 0.0f);
    const float rayLength = travel + r;

    SuspensionRay ray(toBt(top_), toBt(top_ - up_ * rayLength));
    ray.self = &body;
    ray.mask = world_->layerCollisionMask(layer);
    exactRayTest(im.world, ray.m_rayFromWorld, ray.m_rayToWorld, ray);

    lateralForce_ = 0.0f;
    lateralLimit_ = 0.0f;
    held_ = false;
    holdForce_ = 0.0f;
    if (!ray.hasHit() || !ray.collider) {
        grounded_ = false;
        compression_ = 0.0f;
        hit_ = {};
        spinAirborne(dt, substeps);
        spinAngle_ = Mathf::Repeat(spinAngle_ + omega_ * dt * Mathf::Rad2Deg, 360.0f);
        return;
    }

    distance_ = ray.m_closestHitFraction * rayLength;
    compression_ = rayLength - distance_;
    const Vector3 contact = fromBt(ray.m_hitPointWorld);
    Vector3 normal = fromBt(ray.m_hitNormalWorld).normalized();
    if (Vector3::Dot(normal, up_) < 0) normal = -normal;
    Collider* ground = ray.collider;
    groundBody_ = ground->attachedRigidbody();

    // Everything the tyre feels is relative to the surface it stands on (a deck, a trailer).
    groundVelocity_ = groundBody_ ? groundBody_->getPointVelocity(contact) : Vector3{};
    const Vector3 relative = body.getPointVelocity(contact) - groundVelocity_;
    const float compressionSpeed = -Vector3::Dot(relative, up_);

    // The sprung-mass term holds the body's weight, so the spring itself rests at the target position.
    const float target = Mathf::Clamp01(suspensionSpring.targetPosition) * travel;
    float load = sprungMass_ * gravity + suspensionSpring.spring * (compression_ - target) +
                 suspensionSpring.damper * compressionSpeed;
    load = std::max(load, 0.0f);

    // Contact frame: the wheel's heading (after steering) laid onto the ground.
    const Vector3 heading = frame * (Quaternion::AngleAxis(steerAngle, Vector3::up()) * Vector3::forward());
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
    lateralLimit_ = peakBetween(sidewaysFriction, sideSlip, sideSlipPulled) *
                    std::fabs(sidewaysFriction.stiffness) * load;

    // A standing wheel whose brake can stop its spin within the step stays locked; its lengthways
    // force is then found with the body's whole mass (a hand brake on two wheels holds all of it).
    const float I = inertia();
    const float brakeHold = (std::max(brakeTorque, 0.0f) - std::fabs(motorTorque)) / r;
    if (brakeHold > 0.0f && std::fabs(vForward_) <= kSlipSpeedFloor &&
        std::fabs(omega_) * I <= brakeHold * r * dt) {
        const float slip = -vForward_ / slipScale;
        const float slipPulled = -(vForward_ + Vector3::Dot(pull, forward)) / slipScale;
        held_ = true;
        holdBrakeLimit_ = brakeHold;
        holdLimit_ = std::min(brakeHold, peakBetween(forwardFriction, slip, slipPulled) *
                                             std::fabs(forwardFriction.stiffness) * load);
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

void WheelCollider::solveGrip(RigidBody& body, const std::vector<WheelCollider*>& wheels, float dt) {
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
        btVector3 r, s, angular;
        float invEffMass, limit, impulse;
    };
    std::vector<Row> rows;
    rows.reserve(wheels.size() * 2);
    auto addRow = [&](WheelCollider* wheel, const Vector3& dir, float limit, float* out) {
        Row row;
        row.wheel = wheel;
        row.out = out;
        row.r = toBt(wheel->hit_.point) - com;
        row.s = toBt(dir);
        row.angular = invInertia * row.r.cross(row.s);
        row.invEffMass = invMass + row.s.dot(row.angular.cross(row.r));
        row.limit = limit * dt;
        row.impulse = 0.0f;
        rows.push_back(row);
    };
    for (WheelCollider* wheel : wheels) {
        if (!wheel->grounded_) continue;
        if (wheel->lateralLimit_ > 0.0f)
            addRow(wheel, wheel->hit_.sidewaysDir, wheel->lateralLimit_, &wheel->lateralForce_);
        if (wheel->held_ && wheel->holdLimit_ > 0.0f)
            addRow(wheel, wheel->hit_.forwardDir, wheel->holdLimit_, &wheel->holdForce_);
    }
    for (int pass = 0; pass < 8; ++pass) {
        for (Row& row : rows) {
            const btVector3 ground = toBt(row.wheel->groundVelocity_);
            const float slide = row.s.dot(v + w.cross(row.r) - ground);
            const float total = Mathf::Clamp(row.impulse - slide / row.invEffMass, -row.limit, row.limit);
            const float delta = total - row.impulse;
            row.impulse = total;
            v += row.s * (delta * invMass);
            w += row.angular * delta;
        }
    }
    for (Row& row : rows) *row.out = row.impulse / dt;
}

void WheelCollider::integrate(float dt, int substeps) {
    if (!grounded_) return;
    RigidBody& body = *body_;
    btRigidBody* bt = body.body_;
    const float r = std::max(radius, 1e-3f);
    const float load = hit_.force;
    const Vector3 forward = hit_.forwardDir;
    const Vector3 sideways = hit_.sidewaysDir;
    const Vector3 centre = top_ - up_ * (distance_ - r);
    const Vector3 tyrePoint = centre + up_ * (forceAppPointDistance - r);
    const btVector3 origin = bt->getWorldTransform().getOrigin();

    const float share = std::max(sprungMass_, 1.0f);
    const float fxMax = forwardFriction.extremumValue * std::fabs(forwardFriction.stiffness) * load;
    const float fyMax = sidewaysFriction.extremumValue * std::fabs(sidewaysFriction.stiffness) * load;

    // Longitudinal: the wheel's spin and the carried mass's speed evolve together in sub-steps.
    const float I = inertia();
    const float h = dt / static_cast<float>(substeps);
    const float damping = std::max(wheelDampingRate, 0.0f);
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
        omega_ += motorTorque / I * h;
        const float u = omega_ * r - vLocal;
        const float slip = u / std::max(std::fabs(vLocal), kSlipSpeedFloor);
        float fx = u == 0.0f ? 0.0f
                             : Mathf::Sign(u) * forwardFriction.Evaluate(slip) *
                                   std::fabs(forwardFriction.stiffness) * load;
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
        const bool held =
            omega_ == 0.0f && std::max(brakeTorque, 0.0f) >= std::fabs(fx) * r + std::fabs(motorTorque);
        const float rate = held ? slipRate - r * r / I : slipRate;
        const float du = -fx * rate * h;
        if (u != 0.0f && (u + du) * u < 0.0f) fx = u / (rate * h);
        omega_ -= fx * r / I * h;
        vLocal += fx / share * h;
        omega_ /= 1.0f + damping * h / I;
        omega_ = applyBrake(omega_, brakeTorque, h, I);
        sumFx += fx;
        sumFy += fy;
    }
    const float fx = sumFx / static_cast<float>(substeps);
    const float fy = sumFy / static_cast<float>(substeps);
    spinAngle_ = Mathf::Repeat(spinAngle_ + omega_ * dt * Mathf::Rad2Deg, 360.0f);
    hit_.forwardSlip = (omega_ * r - vLocal) / std::max(std::fabs(vLocal), kSlipSpeedFloor);

    // A resting vehicle may sleep; anything that would move it wakes it.
    const bool moving =
        motorTorque != 0.0f || std::fabs(omega_) > 1e-3f || groundVelocity_.sqrMagnitude() > 1e-6f;
    if (body.isSleeping() && !moving) return;
    if (moving) bt->activate(true);

    const Vector3 suspension = up_ * load;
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
