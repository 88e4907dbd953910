#include "game/road/FerryCrossing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "game/economy/DataGame.h"
#include "game/presentation/VehicleSkidMarks.h"

namespace game {

namespace {
void show(engine::GameObject* o, bool on) {
    if (o && !o->isDestroyed() && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void FerryCrossing::onStart() {
    body_ = GetComponent<engine::Rigidbody>();
    if (!body_ || !body_->isKinematic) {
        switchOffForSetUp("FerryCrossing: the ferry needs a kinematic Rigidbody to carry what stands on it");
        return;
    }
    if (!destino) {
        switchOffForSetUp("FerryCrossing: destino is not set");
        return;
    }
    origem_ = transform().position();
    alvo_ = destino->position();
    heading_ = transform().eulerAngles().y;
    haveEnds_ = true;
    dock();
}

void FerryCrossing::onEnable() {
    // Shown again after the landing put it back: docked wherever it now stands.
    if (!haveEnds_ || moving_) return;
    const engine::Vector3 p = transform().position();
    atDestination_ = (p - alvo_).magnitude() < (p - origem_).magnitude();
    dock();
}

void FerryCrossing::dock() {
    show(BotaoPartir, true);
    show(AvisoTravessia, false);
}

bool FerryCrossing::onDeck(const engine::Vector3& p) const {
    const engine::Vector3 local = transform().InverseTransformPoint(p);
    return std::fabs(local.x) <= tamanhoConves.x / 2 && std::fabs(local.z) <= tamanhoConves.z / 2 &&
           local.y >= -1.0f && local.y <= tamanhoConves.y;
}

void FerryCrossing::Partir() {
    if (!haveEnds_ || moving_ || !isActiveAndEnabled()) return;
    from_ = atDestination_ ? alvo_ : origem_;
    to_ = atDestination_ ? origem_ : alvo_;
    riders_.clear();
    const engine::Quaternion toDeck = transform().rotation().inverse();
    for (RodoVehicleController* v : runtime().FindObjectsOfType<RodoVehicleController>())
        if (onDeck(v->transform().position())) {
            // A braked truck carried at the ferry's speed reads as skidding; it leaves no marks aboard.
            auto* marks = v->GetComponent<VehicleSkidMarks>();
            riders_.push_back({v, toDeck * (v->transform().position() - transform().position()),
                               toDeck * v->transform().rotation(), marks && marks->enabled()});
            if (marks) marks->setEnabled(false);
        }
    DataGame::Result -= tarifa;
    planPath();
    moving_ = true;
    travelled_ = 0.0f;
    speed_ = 0.0f;
    show(BotaoPartir, false);
    show(AvisoTravessia, true);
    show(OutraBalsa, false);
    onPartida.Invoke(*this, "onPartida");
}

void FerryCrossing::onPhysicsStep() {
    if (!moving_ || !body_ || leg_ >= legs_.size()) return;
    using engine::Mathf::DeltaAngle;
    const float dt = engine::Time::deltaTime();
    const Leg& l = legs_[leg_];
    const float turn = std::fabs(DeltaAngle(l.yawFrom, l.yawTo));
    // A moving leg in metres, a turning one in degrees; both ease out and in.
    const bool turning = turn > 0.01f;
    const float length = turning ? turn : (l.to - l.from).magnitude();
    const float top = turning ? giro : velocidade;
    const float rate = turning ? giro : aceleracao;
    const float left = std::max(0.0f, length - travelled_);
    speed_ = std::min({speed_ + rate * dt, top, std::max(std::sqrt(2.0f * rate * left), 0.05f * top)});
    travelled_ = std::min(length, travelled_ + speed_ * dt);
    const float t = length > 0 ? travelled_ / length : 1.0f;
    const engine::Vector3 pivot = l.from + (l.to - l.from) * t;
    const float yaw = engine::Mathf::LerpAngle(l.yawFrom, l.yawTo, t);
    carryRiders(pivot, yaw, dt);
    position_ = pivot;
    yaw_ = yaw;
    body_->MovePosition(pivot);
    body_->MoveRotation(engine::Quaternion::Euler(0, yaw, 0));
    if (travelled_ < length) return;
    travelled_ = 0.0f;
    speed_ = 0.0f;
    if (++leg_ < legs_.size()) return;
    moving_ = false;
    atDestination_ = !atDestination_;
    for (Rider& r : riders_) {
        if (!runtime().isAlive(r.vehicle->gameObject())) continue;
        r.vehicle->handBrakeTrue = false;
        if (auto* marks = r.vehicle->GetComponent<VehicleSkidMarks>(); marks && r.marked)
            marks->setEnabled(true);
    }
    riders_.clear();
    dock();
    onChegada.Invoke(*this, "onChegada");
}

void FerryCrossing::carryRiders(const engine::Vector3& pivot, float yaw, float dt) {
    // Each rider keeps the place on the deck it had when the ferry left: put where that place is now and
    // given the velocity that takes it to where the place will be after this step. Left to the tyres
    // alone, a braked truck creeps across a deck that turns or moves across its length.
    if (dt <= 0) return;
    const engine::Quaternion now = engine::Quaternion::Euler(0, yaw_, 0);
    const engine::Quaternion next = engine::Quaternion::Euler(0, yaw, 0);
    const float spin = engine::Mathf::DeltaAngle(yaw_, yaw) * 3.14159265f / 180.0f / dt;
    for (Rider& r : riders_) {
        if (!runtime().isAlive(r.vehicle->gameObject()) || !r.vehicle->rodo_Rigidbody) continue;
        engine::Rigidbody& b = *r.vehicle->rodo_Rigidbody;
        const engine::Vector3 here = position_ + now * r.position;
        b.transform().SetPositionAndRotation(here, now * r.rotation);
        b.setVelocity((pivot + next * r.position - here) / dt);
        b.setAngularVelocity({0, spin, 0});
    }
}

void FerryCrossing::planPath() {
    // Out along the berth's axis (astern when the other berth lies behind), a turn on the spot towards the
    // far berth's axis point, the crossing, a turn back to the berth's heading, and in along the axis.
    const float r = heading_ * 3.14159265f / 180.0f;
    const engine::Vector3 axis{std::sin(r), 0, std::cos(r)};
    const float out = engine::Vector3::Dot(axis, to_ - from_) < 0 ? -saida : saida;
    const engine::Vector3 a = from_ + axis * out, b = to_ - axis * out;
    const engine::Vector3 d = b - a;
    float across = heading_;
    if (d.x * d.x + d.z * d.z > 1e-4f) across = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
    // Bow or stern first, whichever needs the smaller turn.
    if (std::fabs(engine::Mathf::DeltaAngle(heading_, across)) > 90.0f) across += 180.0f;
    yaw_ = heading_;
    position_ = from_;
    legs_ = {{from_, a, heading_, heading_},
             {a, a, heading_, across},
             {a, b, across, across},
             {b, b, across, heading_},
             {b, to_, heading_, heading_}};
    leg_ = 0;
}

void FerryCrossing::onAfterFrame() {
    // The controls of the frame are read before the next physics steps; holding the brake here keeps
    // the riders still on the deck whatever the controls asked.
    if (!moving_) return;
    for (Rider& r : riders_)
        if (runtime().isAlive(r.vehicle->gameObject())) r.vehicle->handBrakeTrue = true;
}

}  // namespace game
