// The plain data an OBJ file is read into: named parts in file order, each with its own vertex arrays and
// one triangle list per material, and the materials those lists use. Nothing here touches the scene, the
// GPU or the physics, so a model can be read on a worker thread and handed to the main thread whole.
//
// Space is the engine's (y up, z forward, x right). OBJ files are right-handed, so the reader negates x and
// reverses each triangle: what faced the viewer in the modelling program still does, and
// Vector3::Cross(b - a, c - a) of a triangle (a, b, c) points out of its front side. Texture coordinates are
// as in the file (v = 0 at the bottom of the image); texture pixels are stored top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Decoded image of a material's diffuse map.
struct ObjTexture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, 8 bits per channel, top row first
};

struct ObjMaterial {
    std::string name;
    Color diffuse = Color::white();  // Kd; alpha from d (or 1 - Tr)
    // The diffuse map as found next to the MTL or OBJ file; the path written in the MTL when it was not
    // found; empty when the material has no map.
    std::string texturePath;
    // Shared by every material naming the same image; null when there is no map or it could not be read.
    std::shared_ptr<const ObjTexture> texture;
};

// Triangles of one part drawn with one material; three indices into the part's vertex arrays per triangle.
struct ObjSubmesh {
    int material = 0;  // index into ObjModel::materials
    std::vector<std::uint32_t> indices;
};

// One OBJ object (or group, in a file without objects): a mesh of its own.
struct ObjPart {
    std::string name;  // as written in the file (invalid UTF-8 replaced by U+FFFD)
    // The three arrays have one entry per vertex. Normals are the file's where it gives them, otherwise
    // smoothed from the faces sharing the vertex; texture coordinates are (0, 0) where the file has none.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<ObjSubmesh> submeshes;  // in order of first use in the part
    Vector3 boundsMin;
    Vector3 boundsMax;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const {
        std::size_t n = 0;
        for (const ObjSubmesh& s : submeshes) n += s.indices.size() / 3;
        return n;
    }
    Vector3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
};

struct ObjModel {
    std::string sourcePath;
    std::vector<ObjPart> parts;          // in the order their first face appears in the file; none is empty
    std::vector<ObjMaterial> materials;  // the materials the parts use, in order of first use
    // What was wrong but did not stop the load (a missing MTL or texture, an unknown statement), in
    // Portuguese, ready to show to the player.
    std::vector<std::string> warnings;
};

}  // namespace engine
