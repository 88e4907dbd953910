// libFuzzer entry point for the OBJ reader. One input holds up to three files separated by a line "%%":
// the OBJ, then "a.mtl", then "t.png", so one corpus exercises the OBJ parser, the MTL parser and the image
// decoder together. Besides not crashing, a model that loads must be well-formed; anything else aborts so
// the fuzzer keeps the input. The normal build replays the corpus through this same function.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/obj/ObjReader.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "model invariant broken: %s\n", what);
        std::abort();
    }
}

bool finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void checkModel(const engine::ObjModel& model, const engine::ObjReadOptions& options) {
    check(!model.parts.empty(), "a loaded model has parts");
    for (const engine::ObjPart& p : model.parts) {
        const std::size_t n = p.positions.size();
        check(p.normals.size() == n && p.uvs.size() == n, "vertex arrays have one entry per vertex");
        check(!p.submeshes.empty() && p.triangleCount() > 0, "no empty parts");
        for (const engine::Vector3& v : p.positions) {
            check(finite(v), "positions are finite");
            check(std::fabs(v.x) <= options.maxCoordinate && std::fabs(v.y) <= options.maxCoordinate &&
                      std::fabs(v.z) <= options.maxCoordinate,
                  "positions are within the coordinate limit");
        }
        for (const engine::Vector3& v : p.normals) check(finite(v), "normals are finite");
        for (const engine::Vector2& t : p.uvs)
            check(std::isfinite(t.x) && std::isfinite(t.y), "uvs are finite");
        for (const engine::ObjSubmesh& s : p.submeshes) {
            check(s.material >= 0 && static_cast<std::size_t>(s.material) < model.materials.size(),
                  "submesh material exists");
            check(s.indices.size() % 3 == 0 && !s.indices.empty(), "whole triangles");
            for (std::uint32_t i : s.indices) check(i < n, "indices inside the part");
        }
    }
    for (const engine::ObjMaterial& m : model.materials) {
        if (m.texture)
            check(m.texture->pixels.size() ==
                      static_cast<std::size_t>(m.texture->width) * m.texture->height * 4,
                  "texture size matches its pixels");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    int count = 0;
    for (; count < 2; ++count) {
        std::size_t sep = input.find("\n%%\n");
        if (sep == std::string_view::npos) break;
        parts[count] = input.substr(0, sep);
        input.remove_prefix(sep + 4);
    }
    parts[count] = input;
    std::map<std::string, std::string> files;
    if (count >= 1) files["a.mtl"] = std::string(parts[1]);
    if (count >= 2) files["t.png"] = std::string(parts[2]);

    engine::ObjReadOptions options;
    options.maxTextureSize = 512;  // keeps decoding of fuzzed images quick
    engine::ObjReadResult result = engine::ObjReader::readMemory(parts[0], files, options, "fuzz.obj");
    if (result.ok())
        checkModel(result.model, options);
    else
        check(!result.error.empty(), "a failure says why");
    return 0;
}
