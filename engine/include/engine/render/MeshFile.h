// The compact binary mesh file the content generators write (".rvm"): a mesh's vertex attributes and
// submesh index lists, little-endian, read back without parsing text. Layout:
//   "RVM1", u32 vertexCount, u32 attributes (bit 0 normals, 1 uv, 2 colours), u32 submeshCount,
//   positions (3 floats each), [normals (3 floats)], [uv (2 floats)], [colours (4 floats)],
//   per submesh: u32 indexCount, u32 indices.
// Reading checks every count against the bytes present and every index against the vertex count, so a
// truncated or damaged file is refused with a message and never read past its end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshFile {
  public:
    static std::vector<uint8_t> encode(const Mesh& mesh);
    // Null with `error` set when the bytes are not a whole, valid mesh file.
    static std::shared_ptr<Mesh> decode(const uint8_t* data, size_t size, std::string& error);
    static std::shared_ptr<Mesh> read(const std::string& path, std::string& error);
    // Writes through a temporary file and a rename, so a reader never sees half a file. "" on success.
    static std::string write(const std::string& path, const Mesh& mesh);
};

}  // namespace engine
