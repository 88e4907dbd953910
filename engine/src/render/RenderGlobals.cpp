/*
 * Owns the render state shared by the whole program: the current settings, the quality levels, the
 * sun's object id and three caches of named or loaded resources. The caches hold weak pointers, so
 * a resource lives as long as some caller keeps it and is shared with others who ask meanwhile.
 * Loading first resolves the path against the content folder, then looks in the cache, and reads
 * the file when no live copy is found. Failures are returned as a null pointer with the text in
 * `error`. Nothing here takes a lock around the caches.
 */
#include "engine/render/RenderGlobals.h"

#include <filesystem>
#include <map>

#include "engine/core/ContentPath.h"
#include "engine/obj/ObjReader.h"
#include "engine/render/MeshFile.h"

namespace engine {

namespace {
struct State {
    RenderSettings settings;
    QualitySettings quality;
    uint64_t sun = 0;
    // Keyed by the caller's name, while the two maps below are keyed by the resolved file path, so
    // different spellings that resolve to one path share one entry.
    std::map<std::string, std::weak_ptr<RenderTexture>> renderTextures;
    std::map<std::string, std::weak_ptr<Texture2D>> textures;
    std::map<std::string, std::weak_ptr<const Mesh>> meshes;
};
// Built on first use, so other static initialisers may call in without depending on the order of
// initialisation.
State& state() {
    static State s;
    return s;
}

}  // namespace

RenderSettings& RenderGlobals::settings() {
    return state().settings;
}
QualitySettings& RenderGlobals::quality() {
    return state().quality;
}
// 0 means that no sun is chosen; RenderGather::gather then matches no light.
uint64_t RenderGlobals::sunObject() {
    return state().sun;
}
void RenderGlobals::setSunObject(uint64_t objectId) {
    state().sun = objectId;
}

// The size always applies to a new texture. A live one keeps its own size unless `resize` is set,
// so a caller that does not care can pass any size without disturbing the others.
std::shared_ptr<RenderTexture> RenderGlobals::renderTexture(const std::string& name, int width, int height,
                                                            bool resize) {
    auto& slot = state().renderTextures[name];
    std::shared_ptr<RenderTexture> rt = slot.lock();
    if (!rt) {
        rt = std::make_shared<RenderTexture>(width, height);
        rt->name = name;
        // The slot is weak: if the caller drops the returned pointer, the next call creates a new
        // texture.
        slot = rt;
    } else if (resize && (rt->width() != width || rt->height() != height)) {
        rt->resize(width, height);
    }
    return rt;
}

std::shared_ptr<Texture2D> RenderGlobals::loadTexture(const std::string& contentDir, const std::string& path,
                                                      std::string& error) {
    std::string full;
    if (!resolveContentPath(contentDir, path, full)) {
        error = "texture path \"" + path + "\" must be relative to the content folder and stay inside it";
        return nullptr;
    }
    // A failed load leaves this slot empty, so the next request reads the file again.
    auto& slot = state().textures[full];
    if (auto t = slot.lock()) return t;
    auto t = std::make_shared<Texture2D>(1, 1);
    RenderResult r = t->loadImageFile(full);
    if (!r) {
        error = "texture \"" + path + "\": " + r.message;
        return nullptr;
    }
    t->name = path;
    slot = t;
    return t;
}

namespace {
// Joins all parts of an OBJ model into one mesh with one submesh per material, or a single submesh
// when the model has no materials.
std::shared_ptr<Mesh> meshFromObj(const std::string& file, std::string& error) {
    ObjReadOptions options;
    options.loadTextures = false;
    ObjReadResult r = ObjReader::read(file, options);
    if (!r.ok()) {
        error = r.error;
        return nullptr;
    }
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<std::vector<uint32_t>> lists(std::max<size_t>(1, r.model.materials.size()));
    for (const ObjPart& part : r.model.parts) {
        // Indices count from the start of their own part, so they are shifted by the vertices
        // already added. If earlier parts gave 100 vertices, index 3 becomes 103.
        const auto base = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(), part.positions.begin(), part.positions.end());
        normals.insert(normals.end(), part.normals.begin(), part.normals.end());
        uvs.insert(uvs.end(), part.uvs.begin(), part.uvs.end());
        for (const ObjSubmesh& sub : part.submeshes) {
            // A material number past the end goes into the last list: with 2 materials, number 5
            // lands in list 1.
            auto& list = lists[std::min<size_t>(static_cast<size_t>(sub.material), lists.size() - 1)];
            for (uint32_t i : sub.indices) list.push_back(base + i);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    // Wide indices are set before the triangles go in, since the joined vertices may exceed the
    // 16-bit range. The format is narrowed below once the vertex count is known to fit.
    mesh->setIndexFormat(IndexFormat::UInt32);
    mesh->setVertices(positions);
    mesh->setNormals(normals);
    mesh->setUV(uvs);
    for (size_t s = 0; s < lists.size(); ++s) mesh->setTriangles(lists[s], static_cast<int>(s), false);
    if (positions.size() <= Mesh::kMaxUInt16Vertices) mesh->setIndexFormat(IndexFormat::UInt16);
    mesh->recalculateBounds();
    return mesh;
}
}  // namespace

std::shared_ptr<const Mesh> RenderGlobals::loadMesh(const std::string& contentDir, const std::string& path,
                                                    std::string& error) {
    std::string full;
    if (!resolveContentPath(contentDir, path, full)) {
        error = "mesh path \"" + path + "\" must be relative to the content folder and stay inside it";
        return nullptr;
    }
    auto& slot = state().meshes[full];
    if (auto m = slot.lock()) return m;
    std::string why;
    std::shared_ptr<Mesh> m;
    // The extension is compared as written, so just the three spellings below are accepted.
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext == ".rvm") {
        m = MeshFile::read(full, why);
    } else if (ext == ".obj" || ext == ".OBJ") {
        m = meshFromObj(full, why);
    } else {
        why = "unknown mesh file type (expected .rvm or .obj)";
    }
    if (!m) {
        error = "mesh \"" + path + "\": " + why;
        return nullptr;
    }
    m->name = path;
    slot = m;
    return m;
}

// The settings are overwritten in place, so references handed out earlier and the addresses
// registered in registerRenderTypes stay valid. Resources still held by callers live on, but later
// requests no longer find them and make new ones.
void RenderGlobals::reset() {
    State& s = state();
    s.settings = RenderSettings{};
    s.quality = QualitySettings{};
    s.sun = 0;
    s.renderTextures.clear();
    s.textures.clear();
    s.meshes.clear();
}

}  // namespace engine
