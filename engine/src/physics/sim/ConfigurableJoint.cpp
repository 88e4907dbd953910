/*
 * Joins a body to another body, or to a fixed point in the world, with a Bullet six-axis
 * constraint plus spring drives applied as forces. Changes do not touch the constraint at once:
 * they set dirty_ or differ from the built_ snapshot, needsRebuild reports it, and rebuild makes a
 * new constraint. In each step applyDrives must run before the solver and checkBreak after it,
 * since both write currentForce_. Once broken_ is set, the joint is neither rebuilt nor driven.
 */
#include "engine/physics/sim/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/src/physics/sim/PhysicsWorldImpl.h"

namespace engine::sim {

// Without settings the joint uses its own copy in own_. Settings passed in are held by pointer and
// must outlive the joint. No constraint exists until rebuild runs.
ConfigurableJoint::ConfigurableJoint(PhysicsWorld& world, Body& body, JointSettings* settings)
    : world_(&world), settings_(settings ? settings : &own_), body_(&body) {
    feedback_ = new btJointFeedback();
    world.impl().joints.push_back(this);
}

ConfigurableJoint::~ConfigurableJoint() {
    if (world_) {
        destroyConstraint();
        auto& list = world_->impl().joints;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        auto& brokenList = world_->impl().brokenJoints;
        brokenList.erase(std::remove(brokenList.begin(), brokenList.end(), this), brokenList.end());
    }
    delete constraint_;
    // Freed after the constraint, because Bullet writes the applied forces into it.
    delete feedback_;
}

void ConfigurableJoint::detachFromWorld() {
    // Needs world_ and both body pointers to remove the constraint and wake the bodies, so it runs
    // before they are cleared.
    destroyConstraint();
    world_ = nullptr;
    body_ = nullptr;
    connected_ = nullptr;
}

void ConfigurableJoint::setConnectedBody(Body* other) {
    // A joint from a body to itself is treated as one to the world.
    if (other == body_) other = nullptr;
    connected_ = other;
    lostConnected_ = false;
    if (settings_->autoConfigureConnectedAnchor && body_) {
        // Finds where the anchor is now and stores that point in the other body's frame, so the
        // two anchors start out together. An unrotated body at (0, 2, 0) with anchor (0, 1, 0)
        // gives (0, 3, 0); for an unrotated body at (0, 5, 0) that is stored as (0, -2, 0).
        Vector3 worldAnchor = body_->position() + body_->rotation() * settings_->anchor;
        settings_->connectedAnchor =
            other ? other->rotation().inverse() * (worldAnchor - other->position()) : worldAnchor;
    }
    dirty_ = true;
}

// The body must still be usable here, because destroyConstraint may wake it.
void ConfigurableJoint::bodyGone(Body* b) {
    if (b != body_ && b != connected_) return;
    destroyConstraint();
    if (b == body_) body_ = nullptr;
    if (b == connected_) {
        connected_ = nullptr;
        // Keeps rebuild from taking the null connected_ for a joint to the world, which would pin
        // body_ in place. setConnectedBody clears the flag.
        lostConnected_ = true;
    }
}

void ConfigurableJoint::destroyConstraint() {
    if (constraint_ && world_) {
        world_->impl().world.removeConstraint(constraint_);
        // What the joint held may move on its own now (a trailer let go of on a slope).
        if (body_) body_->wakeUp();
        if (connected_) connected_->wakeUp();
    }
    delete constraint_;
    constraint_ = nullptr;
    dirty_ = true;
}

// Collects the values that call for a new constraint when they change. A new setting that affects
// frames or limits belongs here too. Drives are left out because applyDrives reads them afresh on
// each call.
ConfigurableJoint::Built ConfigurableJoint::snapshot() const {
    Built b{};
    b.anchor = settings_->anchor;
    b.connectedAnchor = settings_->connectedAnchor;
    ConfigurableJointMotion m[6] = {settings_->xMotion,        settings_->yMotion,
                                    settings_->zMotion,        settings_->angularXMotion,
                                    settings_->angularYMotion, settings_->angularZMotion};
    std::copy(m, m + 6, b.m);
    b.linearLimit = settings_->linearLimit.limit;
    b.ax0 = settings_->lowAngularXLimit.limit;
    b.ax1 = settings_->highAngularXLimit.limit;
    b.ay = settings_->angularYLimit.limit;
    b.az = settings_->angularZLimit.limit;
    // The joint frames are measured from the centres of mass, so a shifted centre also calls for a
    // rebuild.
    b.comA = body_ ? body_->centerOfMass() : Vector3{};
    b.comB = connected_ ? connected_->centerOfMass() : Vector3{};
    b.enabled = enabled;
    b.collision = settings_->enableCollision;
    b.connected = connected_;
    return b;
}

bool ConfigurableJoint::needsRebuild() const {
    if (broken_ || !world_ || !body_) return false;
    return dirty_ || !(snapshot() == built_);
}

void ConfigurableJoint::rebuild() {
    destroyConstraint();
    // Cleared after destroyConstraint, which sets it, and before the early returns, so a disabled
    // joint is not rebuilt again until something changes.
    dirty_ = false;
    built_ = snapshot();
    if (!enabled || broken_ || lostConnected_ || !body_ || !body_->inWorld_) return;
    if (connected_ && !connected_->inWorld_) return;

    btRigidBody* a = body_->body_;
    btRigidBody* b = connected_ ? connected_->body_ : &btTypedConstraint::getFixedBody();
    // Frames sit at the anchors; Bullet's body frames are at the centres of mass.
    btTransform frameA(btQuaternion::getIdentity(), toBt(settings_->anchor - body_->centerOfMass()));
    Quaternion jointRot = body_->rotation();
    btTransform frameB;
    if (connected_) {
        // Gives both frames the same orientation at this moment, so angular limits count from the
        // relative rotation the bodies have when the constraint is built.
        Quaternion rel = (connected_->rotation().inverse() * jointRot).normalized();
        frameB = btTransform(toBt(rel), toBt(settings_->connectedAnchor - connected_->centerOfMass()));
    } else {
        // The fixed body sits at the world origin, so world coordinates serve directly as its
        // frame.
        frameB = btTransform(toBt(jointRot), toBt(settings_->connectedAnchor));
    }
    constraint_ = new btGeneric6DofSpring2Constraint(*a, *b, frameA, frameB, RO_XYZ);

    auto limits = [](ConfigurableJointMotion motion, float lo, float hi, float& outLo, float& outHi) {
        switch (motion) {
            case ConfigurableJointMotion::Locked:
                // Equal bounds lock the axis.
                outLo = outHi = 0;
                break;
            case ConfigurableJointMotion::Limited:
                // Sorted, because lower above upper would free the axis: limits of 30 and -10
                // become -10 to 30.
                outLo = std::min(lo, hi);
                outHi = std::max(lo, hi);
                break;
            case ConfigurableJointMotion::Free:
                outLo = 1;  // lower above upper: no limit
                outHi = -1;
                break;
        }
    };
    const float lin = std::fabs(settings_->linearLimit.limit);
    ConfigurableJointMotion linear[3] = {settings_->xMotion, settings_->yMotion, settings_->zMotion};
    for (int i = 0; i < 3; ++i) {
        float lo = 0, hi = 0;
        limits(linear[i], -lin, lin, lo, hi);
        constraint_->setLimit(i, lo, hi);
    }
    float angLo[3] = {settings_->lowAngularXLimit.limit, -std::fabs(settings_->angularYLimit.limit),
                      -std::fabs(settings_->angularZLimit.limit)};
    float angHi[3] = {settings_->highAngularXLimit.limit, std::fabs(settings_->angularYLimit.limit),
                      std::fabs(settings_->angularZLimit.limit)};
    ConfigurableJointMotion angular[3] = {settings_->angularXMotion, settings_->angularYMotion,
                                          settings_->angularZMotion};
    for (int i = 0; i < 3; ++i) {
        float lo = 0, hi = 0;
        limits(angular[i], angLo[i] * Mathf::Deg2Rad, angHi[i] * Mathf::Deg2Rad, lo, hi);
        // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5, with angles in
        // radians, so 90 degrees becomes about 1.571.
        constraint_->setLimit(3 + i, lo, hi);
    }
    if (std::isfinite(settings_->breakForce) && world_)
        constraint_->setBreakingImpulseThreshold(settings_->breakForce * world_->lastStepLength());
    constraint_->setJointFeedback(feedback_);
    // The second argument turns collisions between the linked bodies off, hence the negation.
    world_->impl().world.addConstraint(constraint_, !settings_->enableCollision);
    a->activate(true);
    if (connected_) b->activate(true);
}

// Works out one spring and damper force per axis that is not locked, along the axes of body_, and
// applies it with opposite signs to the two sides.
void ConfigurableJoint::applyDrives(float dt) {
    currentForce_ = {};
    if (!constraint_ || broken_ || !enabled) return;
    Body& A = *body_;
    const Quaternion rot = A.rotation();
    const Vector3 pa = A.position() + rot * settings_->anchor;
    const Vector3 pb = connected_
                           ? connected_->position() + connected_->rotation() * settings_->connectedAnchor
                           : settings_->connectedAnchor;
    const Vector3 va = A.getPointVelocity(pa);
    const Vector3 vb = connected_ ? connected_->getPointVelocity(pb) : Vector3{};
    const bool bMoves = connected_ && !connected_->isKinematic();
    // Mass scales multiply each side's inverse mass as the joint sees it.
    const float scaleA = std::max(settings_->massScale, 0.0f);
    const float scaleB = std::max(settings_->connectedMassScale, 0.0f);
    const float invA = A.isKinematic() ? 0.0f : scaleA / A.mass();
    const float invB = bMoves ? scaleB / connected_->mass() : 0.0f;
    const float invEff = invA + invB;
    // Neither side can be moved by the drive, so there is nothing to do.
    if (invEff <= 0.0f) return;

    const Vector3 d = pb - pa;
    const Vector3 v = vb - va;
    const JointDrive* drives[3] = {&settings_->xDrive, &settings_->yDrive, &settings_->zDrive};
    const ConfigurableJointMotion motions[3] = {settings_->xMotion, settings_->yMotion, settings_->zMotion};
    const Vector3 axes[3] = {rot * Vector3::right(), rot * Vector3::up(), rot * Vector3::forward()};
    Vector3 total;
    for (int i = 0; i < 3; ++i) {
        const JointDrive& drive = *drives[i];
        if (motions[i] == ConfigurableJointMotion::Locked) continue;
        const float k = std::max(drive.positionSpring, 0.0f);
        const float c = std::max(drive.positionDamper, 0.0f);
        if (k <= 0.0f && c <= 0.0f) continue;
        // Backward-Euler spring: stable for any stiffness at this step length.
        const float x = Vector3::Dot(d, axes[i]);
        const float vel = Vector3::Dot(v, axes[i]);
        const float c2 = c + dt * k;
        // Solves for the force using the position and velocity at the end of the step. With k =
        // 100, c = 0, dt = 0.1, x = 1, vel = 0 and invEff = 1, c2 is 10 and f = -100 / 2 = -50,
        // half of what a plain spring would give.
        float f = -(k * x + c2 * vel) / (1.0f + dt * c2 * invEff);
        const float limit = std::max(drive.maximumForce, 0.0f);
        f = Mathf::Clamp(f, -limit, limit);
        total += axes[i] * f;
    }
    // Returning here avoids waking bodies that the drives do not push.
    if (total.sqrMagnitude() == 0.0f) return;
    currentForce_ = total;
    // Each side moves as if its inverse mass were scaled, as the joint's solver would have it.
    if (!A.isKinematic()) {
        btRigidBody* a = A.body_;
        // Bullet takes the offset from the centre of mass. With mass 2 and massScale 2 the body
        // accelerates by total * 2 / 2, which matches invA = 1 above.
        a->applyForce(toBt(-total * scaleA), toBt(pa) - a->getWorldTransform().getOrigin());
        a->activate(true);
    }
    if (bMoves) {
        btRigidBody* b = connected_->body_;
        b->applyForce(toBt(total * scaleB), toBt(pb) - b->getWorldTransform().getOrigin());
        b->activate(true);
    }
}

void ConfigurableJoint::checkBreak(float dt) {
    if (!constraint_ || broken_) return;
    Vector3 constraintForce = fromBt(feedback_->m_appliedForceBodyB);
    // Adds the solver's force to the drive force from applyDrives. A drive force of 300 and a
    // constraint force of 800 in the same direction make 1100 and break a joint rated 1000, though
    // Bullet's own threshold sees only the 800.
    currentForce_ += constraintForce;
    bool snapped =
        !constraint_->isEnabled() || (std::isfinite(settings_->breakForce) &&
                                      currentForce_.magnitude() > settings_->breakForce && dt > 0.0f);
    if (!snapped) return;
    broken_ = true;
    destroyConstraint();
    world_->impl().brokenJoints.push_back(this);
}

}  // namespace engine::sim
