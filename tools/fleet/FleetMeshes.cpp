/*
 * Turns JSON parts lists into merged meshes and writes them to disk. buildAll parses the list and
 * hands each entry to buildMesh, which lets readPart check one part at a time, places that part's
 * primitive and appends it to vertex arrays shared by the whole mesh, with one index list per
 * material slot. Paint coordinates need the extent of all painted parts, so they are worked out in
 * a second pass once every part is in. Errors travel up as strings, where an empty one means
 * success, and each level puts its own context in front.
 */
#include "FleetMeshes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/render/MeshFile.h"
#include "engine/render/Primitives.h"

namespace fleetgen {

namespace {

using engine::Mesh;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using nlohmann::json;

struct Part {
    engine::PrimitiveType kind = engine::PrimitiveType::Cube;
    int slot = 0;
    // Filled from the nine numbers of "t" in this order: position, Euler angles, scale.
    Vector3 position, rotation, scale{1, 1, 1};
    // Used by cubes only; the other shapes are created without it.
    int subdivisions = 1;
};

// Fills `p` field by field and returns at the first problem, so after an error `p` may be half set
// and must not be used.
std::string readPart(const json& j, int slots, Part& p) {
    if (!j.is_object()) return "a part is not an object";
    const std::string kind = j.value("p", "");
    if (kind == "Cube") {
        p.kind = engine::PrimitiveType::Cube;
    } else if (kind == "Cylinder") {
        p.kind = engine::PrimitiveType::Cylinder;
    } else if (kind == "Sphere") {
        p.kind = engine::PrimitiveType::Sphere;
    } else {
        return "unknown part shape \"" + kind + "\"";
    }
    // value() returns a temporary; binding it to a const reference keeps it alive to the end of
    // the function.
    const json& t = j.value("t", json());
    if (!t.is_array() || t.size() != 9) return "a part's placement \"t\" is not nine numbers";
    float f[9];
    for (size_t i = 0; i < 9; ++i) {
        if (!t[i].is_number()) return "a part's placement \"t\" is not nine numbers";
        f[i] = t[i].get<float>();
        // Checked after the conversion, because a number such as 1e300 is finite as a double but
        // not as a float.
        if (!std::isfinite(f[i])) return "a part's placement is not finite";
    }
    p.position = {f[0], f[1], f[2]};
    p.rotation = {f[3], f[4], f[5]};
    p.scale = {f[6], f[7], f[8]};
    // buildMesh divides normals by the scale, so zero cannot be allowed, and a negative scale
    // would mirror the part and turn its triangles inside out.
    if (p.scale.x <= 0 || p.scale.y <= 0 || p.scale.z <= 0) return "a part's scale is not positive";
    // A missing "m" becomes -1 and fails the range check below, so the slot is mandatory.
    p.slot = j.value("m", -1);
    if (p.slot < 0 || p.slot >= slots) return "a part's material slot is out of range";
    // Out-of-range subdivisions are clamped rather than refused: 0 becomes 1 and 40 becomes 16.
    p.subdivisions = std::clamp(j.value("d", 1), 1, 16);
    return "";
}

// Texture coordinates of a painted vertex: the face's side of the vehicle picks the view the image is
// seen from, and the painted extent on that side spans the whole image.
Vector2 skinUV(const Vector3& v, const Vector3& n, const Vector3& lo, const Vector3& hi) {
    // Maps x to 0 at `a` and 1 at `b`; passing the larger bound first mirrors the result. With
    // bounds 0 and 4, x = 1 gives 0.25, and with 4 and 0 it gives 0.75. An extent of almost
    // nothing gives the middle of the image instead of a division by zero.
    auto f = [](float x, float a, float b) { return std::fabs(b - a) > 1e-4f ? (x - a) / (b - a) : 0.5f; };
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) {
        // Seen from the left the front is at the image's left edge; from the right, the rear.
        const float u = n.x < 0 ? f(v.z, hi.z, lo.z) : f(v.z, lo.z, hi.z);
        return {u, f(v.y, lo.y, hi.y)};
    }
    if (az >= ay) {
        // Seen from the front, +x is on the viewer's left, so u runs from hi.x down to lo.x.
        const float u = n.z > 0 ? f(v.x, hi.x, lo.x) : f(v.x, lo.x, hi.x);
        return {u, f(v.y, lo.y, hi.y)};
    }
    // Roof and underside share this mapping, with the front of the vehicle at v = 1.
    return {f(v.x, lo.x, hi.x), f(v.z, lo.z, hi.z)};
}

}  // namespace

// `out` is not touched until every part has been read, so a bad part leaves the caller's mesh as
// it was.
std::string buildMesh(const json& desc, Mesh& out) {
    if (!desc.is_object()) return "the mesh description is not an object";
    const int slots = desc.value("submeshes", 0);
    if (slots < 1 || slots > 64) return "\"submeshes\" must be 1 to 64";
    // Without "skin" the value is -1, which matches no slot, and all parts keep the primitives'
    // coordinates.
    const int skin = desc.value("skin", -1);
    const json& parts = desc.value("parts", json());
    if (!parts.is_array() || parts.empty()) return "\"parts\" is missing or empty";

    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::vector<uint32_t>> indices(static_cast<size_t>(slots));
    std::vector<uint8_t> painted;
    for (size_t i = 0; i < parts.size(); ++i) {
        Part p;
        if (std::string e = readPart(parts[i], slots, p); !e.empty())
            return "part " + std::to_string(i) + ": " + e;
        const Mesh prim = p.kind == engine::PrimitiveType::Cube ? engine::Primitives::cube(p.subdivisions)
                                                                : engine::Primitives::create(p.kind);
        const Quaternion q = Quaternion::Euler(p.rotation);
        // The primitive's indices start at 0, so they are shifted by the number of vertices
        // already merged.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (int k = 0; k < prim.vertexCount(); ++k) {
            const Vector3& v = prim.vertices()[static_cast<size_t>(k)];
            const Vector3& n = prim.normals()[static_cast<size_t>(k)];
            // Scale first, then rotation, then position: the scale acts along the part's own axes.
            vertices.push_back(p.position + q * Vector3{v.x * p.scale.x, v.y * p.scale.y, v.z * p.scale.z});
            // Normals are divided by the scale, not multiplied, to stay perpendicular under uneven
            // scaling. With scale (2,1,1) a normal along (1,1,0) becomes (0.5,1,0) before
            // normalizing, leaning away from the stretched axis.
            normals.push_back((q * Vector3{n.x / p.scale.x, n.y / p.scale.y, n.z / p.scale.z}).normalized());
            uv.push_back(prim.uv()[static_cast<size_t>(k)]);
            painted.push_back(p.slot == skin ? 1 : 0);
        }
        for (uint32_t t : prim.triangles(0)) indices[static_cast<size_t>(p.slot)].push_back(base + t);
    }

    if (skin >= 0 && skin < slots) {
        // Starting from inverted infinite bounds lets the first painted vertex set both corners.
        // If nothing is painted, the bounds stay unused.
        constexpr float inf = std::numeric_limits<float>::infinity();
        Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
        for (size_t k = 0; k < vertices.size(); ++k) {
            if (!painted[k]) continue;
            const Vector3& v = vertices[k];
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        for (size_t k = 0; k < vertices.size(); ++k) {
            if (painted[k]) uv[k] = skinUV(vertices[k], normals[k], lo, hi);
        }
    }

    out.clear();
    out.name = desc.value("name", "");
    // Small meshes keep the default index format; the wider one is chosen before the data goes in.
    if (vertices.size() > Mesh::kMaxUInt16Vertices) (void)out.setIndexFormat(engine::IndexFormat::UInt32);
    (void)out.setVertices(vertices);
    (void)out.setNormals(normals);
    (void)out.setUV(uv);
    out.setSubMeshCount(slots);
    for (int s = 0; s < slots; ++s) {
        if (auto r = out.setTriangles(indices[static_cast<size_t>(s)], s, false); !r) return r.message;
    }
    out.recalculateBounds();
    return "";
}

// Stops at the first error. Meshes written before it stay on disk, and the report keeps their
// counts beside the error.
BuildReport buildAll(const std::string& descriptionPath, const std::string& contentDir) {
    BuildReport report;
    std::ifstream in(descriptionPath);
    if (!in) {
        report.error = descriptionPath + ": cannot open";
        return report;
    }
    // Parsing with exceptions off yields a discarded value on bad JSON. The type checks then run
    // in order, as value() may only be called on an object.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.value("meshes", json()).is_array()) {
        report.error = descriptionPath + ": not a mesh list ({\"meshes\": [...]})";
        return report;
    }
    for (const json& m : doc["meshes"]) {
        const std::string file = m.is_object() ? m.value("file", "") : "";
        // Any ".." refuses the name, even inside one such as "a..b.rvm".
        if (file.empty() || file.find("..") != std::string::npos || file.front() == '/') {
            report.error = descriptionPath + ": a mesh has no file name inside the content folder";
            return report;
        }
        Mesh mesh;
        if (std::string e = buildMesh(m, mesh); !e.empty()) {
            report.error = descriptionPath + ": " + file + ": " + e;
            return report;
        }
        const std::filesystem::path path = std::filesystem::path(contentDir) / file;
        // The error code keeps a failed folder creation from throwing; the write below has its own
        // error return.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (std::string e = engine::MeshFile::write(path.string(), mesh); !e.empty()) {
            report.error = e;
            return report;
        }
        ++report.meshes;
        report.triangles += mesh.indexCount() / 3;
    }
    return report;
}

}  // namespace fleetgen
