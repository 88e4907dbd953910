// Traffic car models: a template's meshes merged into one mesh of two submeshes — everything opaque,
// coloured per vertex with its part's colour, and the glass — so every car is a single ordinary
// renderer of two draws whatever its template is made of. The paint is the colour of the template's
// first part; a car of another paint gets a copy of the mesh with those vertices recoloured, shared by
// every car of that model and paint. Far away a car draws a lighter copy: one opaque submesh, its
// windows tinted glass-dark in place of the see-through pass, wheels of eight sides, none of the parts
// that hardly show outside bigger ones (rims, roof panels), and no shadow.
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
    std::vector<std::shared_ptr<Material>> materials;  // the opaque parts, then the glass
    Color glassLook{0.12f, 0.14f, 0.16f, 1};           // the windows' colour when seen from far
    std::vector<int> paintVertices;                    // vertices in the paint's colour
    std::shared_ptr<Mesh> farMesh;                     // the lighter copy for far away, in one submesh
    std::vector<int> farPaintVertices;                 // its vertices in the paint's colour
    Vector3 size{1.8f, 1.5f, 4.2f};                    // m: its box, origin on the ground between the wheels
    Vector3 center{0, 0.75f, 0};
};

struct TrafficModels {
    // Builds a model from a template; false with `error` when the template is missing or has no mesh.
    static bool build(Runtime& rt, const std::string& templateName, TrafficModel& out, std::string& error);
    // The model's mesh in another paint.
    static std::shared_ptr<Mesh> painted(const TrafficModel& m, const Color& paint);
    // The model's far copy in a paint (null: the template's own).
    static std::shared_ptr<Mesh> far(const TrafficModel& m, const Color* paint);
    // Gives `car` this mesh with the model's materials; `near` false: the far copy with the opaque
    // material only, casting no shadow.
    static void dress(GameObject& car, const TrafficModel& m, std::shared_ptr<Mesh> mesh, bool near = true);
};

}  // namespace engine
