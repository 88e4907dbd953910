/*
 * Copies the component's friction and bounce settings into one sim material, created on first use
 * and refreshed on every call, so all its holders see changes.
 */
#include "engine/physics/PhysicMaterial.h"

namespace engine {

const sim::PhysicMaterialPtr& PhysicMaterial::simMaterial() {
    if (!sim_)
        sim_ = std::make_shared<sim::PhysicMaterial>(gameObject() ? gameObject()->name : std::string());
    sim_->dynamicFriction = dynamicFriction;
    sim_->staticFriction = staticFriction;
    sim_->bounciness = bounciness;
    sim_->frictionCombine = frictionCombine;
    sim_->bounceCombine = bounceCombine;
    return sim_;
}

}  // namespace engine

RV_DEFINE_TYPE(engine::PhysicMaterial)
