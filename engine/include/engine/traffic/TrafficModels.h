// Traffic car models: a template's meshes merged into one mesh (one submesh per material), so every car
// is a single ordinary renderer whatever its template is made of. The paint is the colour of the
// template's first material; each car gets its own paint on those submeshes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Runtime;
class GameObject;
class Mesh;
class Material;

struct TrafficModel {
    std::string name;
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<int> paintSlots;
    Vector3 size{1.8f, 1.5f, 4.2f};  // m: its box, origin on the ground between the wheels
    Vector3 center{0, 0.75f, 0};
};

struct TrafficModels {
    // Builds a model from a template; false with `error` when the template is missing or has no mesh.
    static bool build(Runtime& rt, const std::string& templateName, TrafficModel& out, std::string& error);
    // The model's materials with the paint slots in `paint`.
    static std::vector<std::shared_ptr<Material>> painted(const TrafficModel& m, const Color& paint);
    // Gives `car` the model's mesh and these materials.
    static void dress(GameObject& car, const TrafficModel& m,
                      std::vector<std::shared_ptr<Material>> materials);
};

}  // namespace engine
