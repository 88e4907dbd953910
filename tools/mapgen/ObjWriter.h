// Writes meshes built in the game's space (y up, z forward, x right; Cross(b - a, c - a) out of a
// triangle's front) as a right-handed OBJ, the way modelling programs write them, so that the game's
// reader gives back exactly what was built. Equal texture coordinates and normals are written once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"

namespace mapgen {

struct MeshVertex {
    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Vector2 uv;
};

class ObjWriter {
  public:
    explicit ObjWriter(const std::string& materialLibrary);

    void beginObject(const std::string& name);
    void useMaterial(const std::string& name);
    // One face (a triangle or a convex polygon) in front-facing order.
    void face(const std::vector<MeshVertex>& corners);
    // A quad a b c d in front-facing order, with flat normal and texture coordinates scaled by `uvScale`
    // metres per repeat.
    void quad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
              const engine::Vector3& d, float uvScale = 0);

    const std::string& text() const { return out_; }

  private:
    std::string number(float v) const;
    std::size_t vertexIndex(const engine::Vector3& p);
    std::size_t uvIndex(const engine::Vector2& uv);
    std::size_t normalIndex(const engine::Vector3& n);

    std::string out_;
    std::string currentMaterial_;
    std::map<std::string, std::size_t> positions_, uvs_, normals_;
};

}  // namespace mapgen
