// A physics material as scene data: a component on an object of the scene (usually under a
// "PhysicMaterials" holder), so colliders reference it by object path. Identity is what ground matching
// compares; friction and bounce feed the contacts.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsReflection.h"
#include "engine/physics/sim/PhysicMaterial.h"

namespace engine {

using sim::PhysicMaterialCombine;

class PhysicMaterial : public Component {
    RV_COMPONENT(PhysicMaterial)
  public:
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // The simulation's copy, kept in step with the fields.
    const sim::PhysicMaterialPtr& simMaterial();

  private:
    sim::PhysicMaterialPtr sim_;
};

RV_DESCRIBE(PhysicMaterial) {
    RV_BASE(Component);
    RV_FIELD(dynamicFriction);
    RV_FIELD(staticFriction);
    RV_FIELD(bounciness);
    RV_FIELD(frictionCombine);
    RV_FIELD(bounceCombine);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::PhysicMaterial)
