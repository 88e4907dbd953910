/*
 * Converts meshes to and from a compact binary form and reads or writes it as a file. The data is
 * the "RVM1" mark, the vertex count, attribute bits and submesh count, then positions, normals, uv
 * and colours, and finally an index count and indices for each submesh. Nothing in the data marks
 * where a block starts, so encode and decode must keep exactly the same order. Decoding checks
 * counts against the bytes left and returns null with a message on damage.
 */
#include "engine/render/MeshFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/FileAccess.h"

namespace engine {

namespace {
constexpr char kMagic[4] = {'R', 'V', 'M', '1'};
// One bit per optional block, so normals with colours is 5 and the largest valid value is 7.
constexpr uint32_t kNormals = 1, kUV = 2, kColors = 4;

// Writes the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    // Copying the bits keeps the exact value and avoids reading a float through an integer
    // pointer.
    std::memcpy(&bits, &f, 4);
    putU32(out, bits);
}

// Reads forward through bytes owned by the caller. A read that does not fit returns false and
// moves nothing.
struct Cursor {
    const uint8_t* p;
    size_t left;
    bool u32(uint32_t& v) {
        if (left < 4) return false;
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        p += 4;
        left -= 4;
        return true;
    }
    bool floats(float* out, size_t n) {
        // Dividing the bytes left, instead of multiplying n by 4, cannot overflow. After this test
        // the reads in the loop cannot fail.
        if (left / 4 < n) return false;
        for (size_t i = 0; i < n; ++i) {
            uint32_t bits = 0;
            u32(bits);
            std::memcpy(&out[i], &bits, 4);
        }
        return true;
    }
};
}  // namespace

std::vector<uint8_t> MeshFile::encode(const Mesh& mesh) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    const size_t n = mesh.vertices().size();
    uint32_t attributes = (mesh.normals().empty() ? 0 : kNormals) | (mesh.uv().empty() ? 0 : kUV) |
                          (mesh.colors().empty() ? 0 : kColors);
    putU32(out, static_cast<uint32_t>(n));
    putU32(out, attributes);
    putU32(out, static_cast<uint32_t>(mesh.subMeshCount()));
    // A vertex has at most 12 floats (3 + 3 + 2 + 4), so this may reserve too much but saves
    // regrowing the buffer.
    out.reserve(out.size() + n * 4 * 12 + mesh.indexCount() * 4 + 4 * mesh.subMeshCount());
    for (const Vector3& v : mesh.vertices())
        for (float f : {v.x, v.y, v.z}) putFloat(out, f);
    for (const Vector3& v : mesh.normals())
        for (float f : {v.x, v.y, v.z}) putFloat(out, f);
    for (const Vector2& v : mesh.uv())
        for (float f : {v.x, v.y}) putFloat(out, f);
    for (const Color& c : mesh.colors())
        for (float f : {c.r, c.g, c.b, c.a}) putFloat(out, f);
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.triangles(s);
        putU32(out, static_cast<uint32_t>(tris.size()));
        for (uint32_t i : tris) putU32(out, i);
    }
    return out;
}

std::shared_ptr<Mesh> MeshFile::decode(const uint8_t* data, size_t size, std::string& error) {
    // The mark and three counts take 16 bytes, so the three reads below cannot fail and their
    // results are not checked.
    if (size < 16 || std::memcmp(data, kMagic, 4) != 0) {
        error = "not a mesh file (no RVM1 header)";
        return nullptr;
    }
    Cursor c{data + 4, size - 4};
    uint32_t n = 0, attributes = 0, submeshes = 0;
    c.u32(n);
    c.u32(attributes);
    c.u32(submeshes);
    const size_t perVertex = 3 + ((attributes & kNormals) ? 3 : 0) + ((attributes & kUV) ? 2 : 0) +
                             ((attributes & kColors) ? 4 : 0);
    // Limits the counts before memory is allocated for them. The vertex test is coarse: with 120
    // bytes left and positions only, up to 43 vertices pass here, and the exact limit of 10 is
    // enforced by floats(). Each submesh needs at least its 4-byte count.
    if (attributes > 7 || n / 4 > c.left / 4 / perVertex || submeshes > c.left / 4) {
        error = "mesh file is truncated or damaged (" + std::to_string(n) + " vertices, " +
                std::to_string(submeshes) + " submeshes in " + std::to_string(size) + " bytes)";
        return nullptr;
    }
    std::vector<Vector3> positions(n), normals((attributes & kNormals) ? n : 0);
    std::vector<Vector2> uv((attributes & kUV) ? n : 0);
    std::vector<Color> colors((attributes & kColors) ? n : 0);
    // Fills the vectors as one run of floats, which relies on their elements being plain floats
    // without padding. The size_t cast keeps 3 * n from wrapping at 32 bits.
    bool ok = c.floats(reinterpret_cast<float*>(positions.data()), 3 * size_t(n));
    if (ok && !normals.empty()) ok = c.floats(reinterpret_cast<float*>(normals.data()), 3 * size_t(n));
    if (ok && !uv.empty()) ok = c.floats(reinterpret_cast<float*>(uv.data()), 2 * size_t(n));
    if (ok && !colors.empty()) ok = c.floats(reinterpret_cast<float*>(colors.data()), 4 * size_t(n));
    if (!ok) {
        error = "mesh file is truncated (vertex data)";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    // Wide indices come first, or setVertices would refuse more than 65536 vertices; small meshes
    // are switched to 16-bit at the end.
    mesh->setIndexFormat(IndexFormat::UInt32);
    mesh->setVertices(positions);
    if (!normals.empty()) mesh->setNormals(normals);
    if (!uv.empty()) mesh->setUV(uv);
    if (!colors.empty()) mesh->setColors(colors);
    std::vector<uint32_t> indices;
    for (uint32_t s = 0; s < submeshes; ++s) {
        uint32_t count = 0;
        // With count limited to the bytes left, the index reads below cannot run out of data.
        if (!c.u32(count) || count > c.left / 4 || count % 3 != 0) {
            error = "mesh file is truncated or damaged (submesh " + std::to_string(s) + ")";
            return nullptr;
        }
        indices.resize(count);
        for (uint32_t& i : indices) c.u32(i);
        // Checks each index against the vertices, so bad references end decoding. Bounds are left
        // for one pass at the end instead of one per submesh.
        RenderResult r = mesh->setTriangles(indices, static_cast<int>(s), false);
        if (!r) {
            error = "mesh file submesh " + std::to_string(s) + ": " + r.message;
            return nullptr;
        }
    }
    // The data must end exactly after the last submesh; extra bytes are treated as damage.
    if (c.left != 0) {
        error = "mesh file has " + std::to_string(c.left) + " bytes after its end";
        return nullptr;
    }
    if (n <= Mesh::kMaxUInt16Vertices) mesh->setIndexFormat(IndexFormat::UInt16);
    // Missing normals are computed from the triangles, so this has to follow the submesh loop.
    // Such a mesh is written with normals if it is encoded again.
    if (normals.empty()) mesh->recalculateNormals();
    // Bounds are not stored in the data and have to be derived from the vertices.
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> MeshFile::read(const std::string& path, std::string& error) {
    std::string text, why;
    if (!readRegularFile(path, kMaxDataFileBytes, text, why)) {
        error = "cannot open \"" + path + "\": it " + why;
        return nullptr;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    return decode(bytes.data(), bytes.size(), error);
}

std::string MeshFile::write(const std::string& path, const Mesh& mesh) {
    // The whole mesh is encoded in memory before the file is replaced, and the result of the
    // replacement is passed back as it is.
    const std::vector<uint8_t> bytes = encode(mesh);
    return replaceWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace engine
