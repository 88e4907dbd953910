/*
 * Works in two passes: the first gives each part a child object with its mesh and one material per
 * submesh, the second runs applyMarkers over the parts that got a mesh. The root stays inactive
 * through both and is switched on last. Textures are shared through a cache that lives for one
 * build() call, while materials are made anew for each submesh, so a marker can change one part's
 * shader without touching another part. A part whose mesh is refused is logged and stays in the
 * tree as an object without mesh, renderer or markers.
 */
#include "game/maps/ObjMapBuilder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "game/maps/MapColliderMesh.h"

namespace game {

namespace {

using TextureCache = std::map<const engine::ObjTexture*, std::shared_ptr<engine::Texture>>;

const engine::Shader* diffuseOf(const ObjMapStyle& s) {
    return s.diffuse ? s.diffuse : engine::Shader::Find("Diffuse");
}

const engine::Shader* transparentOf(const ObjMapStyle& s) {
    return s.transparent ? s.transparent : engine::Shader::Find("Legacy Shaders/Transparent/Cutout/Diffuse");
}

// Materials naming the same image share one texture, as the reader shares the decoded pixels.
std::shared_ptr<engine::Texture> textureOf(const engine::ObjMaterial& m, TextureCache& cache) {
    if (!m.texture || m.texture->width <= 0 || m.texture->height <= 0) return nullptr;
    // The key is the address of the decoded image, which holds because the model outlives the
    // cache. An image that fails below is not stored, so the next material that names it tries
    // again.
    auto it = cache.find(m.texture.get());
    if (it != cache.end()) return it->second;
    const engine::ObjTexture& src = *m.texture;
    auto tex = std::make_shared<engine::Texture2D>(src.width, src.height);
    tex->name = m.texturePath;
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(src.width) *
                                        static_cast<std::size_t>(src.height));
    const std::size_t rowBytes = static_cast<std::size_t>(src.width) * 4;
    // Four bytes per pixel: a 2 by 3 image needs 8 * 3 = 24 bytes. A shorter buffer gives no
    // texture, which keeps the loop below from reading past its end.
    if (src.pixels.size() < rowBytes * static_cast<std::size_t>(src.height)) return nullptr;
    // The reader keeps the top row first; the texture wants the bottom row first.
    for (int y = 0; y < src.height; ++y) {
        // With 3 rows, y = 0 reads source row 2 and y = 2 reads source row 0.
        const std::uint8_t* row = src.pixels.data() + rowBytes * static_cast<std::size_t>(src.height - 1 - y);
        for (int x = 0; x < src.width; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(src.width) +
                   static_cast<std::size_t>(x)] = {p[0], p[1], p[2], p[3]};
        }
    }
    if (!tex->setPixels32(pixels)) return nullptr;
    tex->apply();
    cache.emplace(m.texture.get(), tex);
    return tex;
}

// Makes the mesh relative to `centre`, the same point build() uses as the object's local position,
// so each vertex ends up where the file put it. `r` keeps the first refusal and skips the steps
// after it; its message goes out through `error` together with a null mesh.
std::shared_ptr<engine::Mesh> meshOf(const engine::ObjPart& part, const engine::Vector3& centre,
                                     std::string& error) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = part.name;
    std::vector<engine::Vector3> positions(part.positions);
    for (engine::Vector3& p : positions) p = p - centre;
    // 32-bit first so a large part is checked against its real vertex count; small parts go back to 16.
    mesh->setIndexFormat(engine::IndexFormat::UInt32);
    engine::RenderResult r = mesh->setVertices(positions);
    // Normals and UVs count only when there is exactly one per vertex. Moving the vertices by
    // `centre` does not turn them, so the file's normals go in unchanged.
    if (r && part.normals.size() == positions.size()) r = mesh->setNormals(part.normals);
    if (r && part.uvs.size() == positions.size()) r = mesh->setUV(part.uvs);
    // The count comes first because setTriangles addresses submeshes by index. Submesh i is later
    // drawn with material i of the list made in build().
    if (r) mesh->setSubMeshCount(static_cast<int>(part.submeshes.size()));
    for (std::size_t i = 0; r && i < part.submeshes.size(); ++i)
        r = mesh->setTriangles(part.submeshes[i].indices, static_cast<int>(i));
    if (r && positions.size() <= engine::Mesh::kMaxUInt16Vertices)
        r = mesh->setIndexFormat(engine::IndexFormat::UInt16);
    if (!r) {
        error = r.message;
        return nullptr;
    }
    // Normals are worked out from the triangles, so this has to follow the loop that sets them.
    if (part.normals.size() != positions.size()) mesh->recalculateNormals();
    return mesh;
}

}  // namespace

engine::GameObject* ObjMapBuilder::build(engine::Runtime& rt, const engine::ObjModel& model,
                                         const ObjMapStyle& style, const std::string& name,
                                         engine::Transform* parent) {
    engine::GameObject* root = rt.CreateGameObject(name, parent);
    // Everything is put together while the root is off, so no part runs its hooks half-built.
    root->SetActive(false);
    root->AddComponent<engine::MeshCollider>();

    TextureCache textures;
    const engine::Shader* diffuse = diffuseOf(style);
    std::vector<std::pair<engine::GameObject*, const engine::ObjPart*>> built;
    built.reserve(model.parts.size());
    for (const engine::ObjPart& part : model.parts) {
        engine::GameObject* o = rt.CreateGameObject(part.name, &root->transform());
        const engine::Vector3 centre = part.boundsCenter();
        o->transform().setLocalPosition(centre);
        std::string error;
        std::shared_ptr<engine::Mesh> mesh = meshOf(part, centre, error);
        if (!mesh) {
            rt.log().warning(model.sourcePath + ": " + part.name + ": parte sem malha (" + error + ")");
            continue;
        }
        o->AddComponent<engine::MeshFilter>()->setMesh(std::move(mesh));
        std::vector<std::shared_ptr<engine::Material>> materials;
        materials.reserve(part.submeshes.size());
        for (const engine::ObjSubmesh& s : part.submeshes) {
            // Every submesh adds a material, even when its index is -1 or past the end of the
            // list; it then keeps the plain diffuse one. Skipping it would shift the later
            // materials onto the wrong submeshes.
            auto m = std::make_shared<engine::Material>(diffuse);
            if (s.material >= 0 && static_cast<std::size_t>(s.material) < model.materials.size()) {
                const engine::ObjMaterial& src = model.materials[static_cast<std::size_t>(s.material)];
                m->name = src.name;
                m->color = src.diffuse;
                m->mainTexture = textureOf(src, textures);
            }
            materials.push_back(std::move(m));
        }
        o->AddComponent<engine::MeshRenderer>()->setMaterials(std::move(materials));
        // Keeps a pointer into model.parts, which stays valid because the model is const and is
        // not resized here.
        built.emplace_back(o, &part);
    }
    for (auto& [o, part] : built) applyMarkers(*o, *part, analyzePart(*part), style);
    root->SetActive(true);
    return root;
}

// Does nothing to a part without a renderer. A collider or light that is already there is kept, so
// a second call adds no duplicates.
void ObjMapBuilder::applyMarkers(engine::GameObject& part, const engine::ObjPart& source,
                                 const MapPartInfo& info, const ObjMapStyle& style) {
    auto* renderer = part.GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    if (info.collider && !part.GetComponent<engine::MeshCollider>()) {
        MapColliderMesh shape = buildColliderMesh(source);
        if (!shape.indices.empty()) {
            // The collider shape is moved by the same offset as the drawn mesh: with the object at
            // x = 10, a shape vertex at x = 12 becomes 2. The part must therefore still be at the
            // position build() gave it.
            const engine::Vector3 centre = part.transform().localPosition();
            for (engine::Vector3& p : shape.positions) p = p - centre;
            std::vector<int> triangles(shape.indices.begin(), shape.indices.end());
            part.AddComponent<engine::MeshCollider>()->SetMesh(std::move(shape.positions),
                                                               std::move(triangles));
        }
    }
    if (!info.tag.empty()) part.tag = info.tag;
    if (info.light && !part.GetComponent<engine::Light>()) {
        auto* light = part.AddComponent<engine::Light>();
        light->lightType = engine::LightType::Point;
    }
    if (info.transparent) {
        const engine::Shader* cutout = transparentOf(style);
        // Runs before the minimap step, while the renderer still holds the part's own materials;
        // after it, the shader change would land on the minimap material that other parts share.
        for (int i = 0; i < renderer->materialCount(); ++i) renderer->materialAt(i)->setShader(cutout);
        renderer->castShadows = info.castShadows;
    }
    if (info.minimap) {
        if (style.minimap) {
            // One entry per material slot, so every submesh is drawn with the minimap material,
            // and at least one entry when the renderer has none.
            std::vector<std::shared_ptr<engine::Material>> shared(
                static_cast<std::size_t>(std::max(1, renderer->materialCount())),
                style.minimap->sharedMaterial());
            renderer->setMaterials(std::move(shared));
        } else {
            part.runtime().log().warning(part.path() + ": parte de minimapa sem o material do minimapa");
        }
        part.setLayer(info.layer);
    }
}

}  // namespace game
