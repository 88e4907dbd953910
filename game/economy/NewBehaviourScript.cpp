/*
 * Hitches and releases a trailer through one configurable joint on this object. Trigger contact
 * records the trailer and, while the key is held, calls GetTrailler(), which gathers hold time
 * before couple() sets up the joint; Acoplar() goes straight to couple() once inReach() finds a
 * body. Desacoplar() removes the joint and lowers the legs. All these paths ask joint() which
 * joint counts, so they agree even in the frame of a removal.
 */
#include "game/economy/NewBehaviourScript.h"

#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/Collider.h"

namespace game {

namespace {

constexpr const char* kTrailerTag = "Carreta";
constexpr const char* kFifthWheel = "Pos_Articulado";

// The pull grows with the offset until the force cap: an offset of 0.5 gives 50000, 1 gives
// 100000, and 2 still gives 100000.
engine::JointDrive stiffDrive() {
    engine::JointDrive d;
    d.positionSpring = 100000.0f;
    d.positionDamper = 0.0f;
    d.maximumForce = 100000.0f;
    return d;
}

}  // namespace

// A joint handed to Destroy() stays listed on the object until the frame ends. Skipping it keeps a
// coupling in that same frame from reusing a joint that is about to vanish.
engine::ConfigurableJoint* NewBehaviourScript::joint() const {
    for (engine::ConfigurableJoint* j : gameObject()->GetComponents<engine::ConfigurableJoint>())
        if (j != removed_) return j;
    return nullptr;
}

engine::Rigidbody* NewBehaviourScript::coupled() const {
    engine::ConfigurableJoint* j = joint();
    return j ? j->connectedBody : nullptr;
}

// Carreta keeps pointing at the last trailer after contact ends, so PodeEngatar is what tells
// whether it is still close enough.
engine::Rigidbody* NewBehaviourScript::inReach() const {
    if (!PodeEngatar || !Carreta) return nullptr;
    return Carreta->gameObject()->GetComponent<engine::Rigidbody>();
}

void NewBehaviourScript::onTriggerStay(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kTrailerTag)) return;
    PodeEngatar = true;
    engine::Transform& trailer = other->gameObject()->transform();
    Carreta = &trailer;
    PeBaixo = trailer.Find("PeBaixo");
    PeAlto = trailer.Find("PeAlto");
    if (engine::TouchInput::GetKey(teclaEngatar))
        GetTrailler(other->gameObject()->GetComponent<engine::Rigidbody>());
}

void NewBehaviourScript::onTriggerExit(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag(kTrailerTag)) PodeEngatar = false;
}

void NewBehaviourScript::onFrame() {
    if (engine::TouchInput::GetKeyDown(teclaDesacoplar)) Desacoplar();
}

void NewBehaviourScript::setAnchor(engine::ConfigurableJoint& j) {
    if (engine::Transform* fifth = transform().Find(kFifthWheel))
        j.anchor = transform().InverseTransformPoint(fifth->position());
}

void NewBehaviourScript::GetTrailler(engine::Rigidbody* trailer) {
    engine::ConfigurableJoint* j = joint();
    if (!j) j = gameObject()->AddComponent<engine::ConfigurableJoint>();
    if (!trailer) return;
    if (j->connectedBody == trailer) return;  // already hitched
    // The time adds up over calls: with 0.25 s per call, four calls reach 1.0 and the fifth goes
    // on to couple.
    if (time_Engate < kHoldSeconds) {
        time_Engate += engine::Time::deltaTime();
        setAnchor(*j);
        return;
    }
    couple(*j, *trailer);
}

void NewBehaviourScript::couple(engine::ConfigurableJoint& j, engine::Rigidbody& trailer) {
    setAnchor(j);
    j.xDrive = j.yDrive = j.zDrive = stiffDrive();
    j.enableCollision = true;
    j.connectedMassScale = 5.0f;
    j.autoConfigureConnectedAnchor = false;
    // Zero puts the trailer's end of the joint at the trailer's own origin, which holds only with
    // automatic configuration switched off.
    j.connectedAnchor = engine::Vector3(0, 0, 0);
    j.rotationDriveMode = engine::RotationDriveMode::XYAndZ;
    // Only the Y offset is locked. X and Z are held by the drives alone, and the free angles let
    // the trailer swing behind the truck.
    j.xMotion = engine::ConfigurableJointMotion::Free;
    j.yMotion = engine::ConfigurableJointMotion::Locked;
    j.zMotion = engine::ConfigurableJointMotion::Free;
    j.angularXMotion = j.angularYMotion = j.angularZMotion = engine::ConfigurableJointMotion::Free;
    j.connectedBody = &trailer;
    j.pushToSim();
    setLegs(&trailer.transform(), true);
    time_Engate = 0.0f;  // the next coupling holds the key again and anchors at the fifth wheel again
}

void NewBehaviourScript::setLegs(engine::Transform* trailer, bool raised) {
    if (!trailer) return;
    if (engine::Transform* low = trailer->Find("PeBaixo")) low->gameObject()->SetActive(!raised);
    if (engine::Transform* high = trailer->Find("PeAlto")) high->gameObject()->SetActive(raised);
}

void NewBehaviourScript::Desacoplar() {
    if (!Carreta) return;  // no trailer ever came near
    PeBaixo = Carreta->Find("PeBaixo");
    PeAlto = Carreta->Find("PeAlto");
    if (engine::ConfigurableJoint* j = joint()) {
        j->setEnabled(false);  // lets go of the trailer now, not at the end of the frame
        runtime().Destroy(j);
        removed_ = j;
    }
    setLegs(Carreta, false);
}

void NewBehaviourScript::Acoplar() {
    engine::Rigidbody* trailer = inReach();
    if (!trailer) return;
    engine::ConfigurableJoint* j = joint();
    // A joint left without a body by an unfinished key hold is reused here, which keeps the truck
    // at one joint.
    if (!j) j = gameObject()->AddComponent<engine::ConfigurableJoint>();
    if (j->connectedBody == trailer) return;
    couple(*j, *trailer);
}

}  // namespace game
