// The built-in meshes: cube, plane, sphere, cylinder, capsule and quad, sized like the usual editor
// primitives (unit cube, 10×10 plane facing up, unit-diameter sphere, 2-high cylinder and capsule,
// 1×1 quad facing -z) so scene data written for those sizes looks the same.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Primitives {
  public:
    // `subdivisions` quads along each edge of every face (1 = the plain cube), so a deformation has
    // vertices to move.
    static Mesh cube(int subdivisions = 1);
    static Mesh plane(int subdivisions = 10);
    static Mesh sphere(int longitude = 24, int latitude = 16);
    static Mesh cylinder(int segments = 24);
    static Mesh capsule(int segments = 24, int capRings = 8);
    static Mesh quad();
    static Mesh create(PrimitiveType type);
    // One shared read-only instance of each primitive.
    static std::shared_ptr<const Mesh> shared(PrimitiveType type);
};

}  // namespace engine
