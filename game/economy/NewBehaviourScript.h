// Coupling a semi-trailer to the truck by key. While a trailer's collider (tagged "Carreta", with its
// rigid body on the same object) touches the truck's trigger volume, holding the coupling key for one
// second of physics time hitches it: a configurable joint on the truck, anchored at the truck's
// fifth wheel ("Pos_Articulado"), holds the trailer by stiff position drives, and the trailer's legs go
// up ("PeBaixo" hidden, "PeAlto" shown). The uncoupling key takes the joint away and puts the legs down.
// `Acoplar()` couples at once, for a touch button.
//
// Every coupling starts its hold time afresh and anchors at the fifth wheel; a truck carries at most one
// coupling joint; uncoupling before any trailer came near does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class NewBehaviourScript : public engine::Component {
    RV_COMPONENT(NewBehaviourScript)
  public:
    static constexpr float kHoldSeconds = 1.0f;

    engine::Transform* PeAlto = nullptr;
    engine::Transform* PeBaixo = nullptr;
    bool PodeEngatar = false;
    engine::Transform* Carreta = nullptr;
    float time_Engate = 0.0f;
    engine::KeyCode teclaEngatar = engine::KeyCode::T;     // held to couple
    engine::KeyCode teclaDesacoplar = engine::KeyCode::Z;  // pressed to uncouple

    void GetTrailler(engine::Rigidbody* trailer);
    void Desacoplar();
    void Acoplar();

    // The coupling joint, or null.
    engine::ConfigurableJoint* joint() const;
    // The trailer the joint holds, or null.
    engine::Rigidbody* coupled() const;

    void onTriggerStay(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
    void onFrame() override;

  private:
    void couple(engine::ConfigurableJoint& j, engine::Rigidbody& trailer);
    void setAnchor(engine::ConfigurableJoint& j);
    static void setLegs(engine::Transform* trailer, bool raised);
    engine::Rigidbody* inReach() const;
    engine::ConfigurableJoint* removed_ = nullptr;  // destroyed at the end of this frame
};
RV_DESCRIBE(NewBehaviourScript) {
    RV_BASE(engine::Component);
    RV_FIELD(PeAlto);
    RV_FIELD(PeBaixo);
    RV_FIELD(PodeEngatar);
    RV_FIELD(Carreta);
    RV_FIELD(time_Engate);
    RV_FIELD(teclaEngatar);
    RV_FIELD(teclaDesacoplar);
    RV_OP(Desacoplar);
    RV_OP(Acoplar);
}

}  // namespace game
