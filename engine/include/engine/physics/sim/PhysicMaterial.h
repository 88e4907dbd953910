// A physics material: friction and bounce shared by colliders. Game code compares materials by
// identity (the same shared object), so colliders hold a shared pointer and never copy it.
#pragma once

#include <memory>
#include <string>

namespace engine::sim {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

class PhysicMaterial {
  public:
    explicit PhysicMaterial(std::string materialName = {}) : name(std::move(materialName)) {}

    std::string name;
    float dynamicFriction = 0.6f;  // 0…1
    float staticFriction = 0.6f;   // 0…1
    float bounciness = 0.0f;       // 0…1
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, float b, PhysicMaterialCombine mode);
};

using PhysicMaterialPtr = std::shared_ptr<PhysicMaterial>;

}  // namespace engine::sim
