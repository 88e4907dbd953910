/*
 * Splits a terrain's height field into a grid of child objects and gives each a mesh whose
 * coarseness follows its distance from the viewer. buildChunks runs at start and makes the objects
 * without meshes. UpdateLevels then picks each chunk's level and calls buildChunk when it differs
 * from the stored one. Both rely on terrain_, which buildChunks sets first.
 */
#include "game/world/TerrainChunks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderGlobals.h"

namespace game {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Out-of-range indexes are pulled back to the border, which lets the normal calculation ask for
// samples beyond the terrain's edge. Stored heights are fractions of size.y: 0.25 on a terrain 200
// high gives 50.
float TerrainChunks::height(int x, int z) const {
    const engine::Terrain& t = *terrain_;
    x = std::clamp(x, 0, t.resolutionX - 1);
    z = std::clamp(z, 0, t.resolutionZ - 1);
    return std::clamp(t.heights[static_cast<size_t>(z) * t.resolutionX + x], 0.0f, 1.0f) * t.size.y;
}

// Averages the layer colours by their weights at this sample. Dividing by the total keeps the
// brightness when the weights do not add up to 1; missing weights or a near-zero total give white.
Color TerrainChunks::tint(int x, int z) const {
    const engine::Terrain& t = *terrain_;
    if (t.alphamapLayers <= 0 || t.alphamapWidth <= 0) return Color::white();
    // Height samples sit on cell corners; the weight map covers the same extent in its own cells.
    int ax = std::clamp(x * t.alphamapWidth / std::max(1, t.resolutionX - 1), 0, t.alphamapWidth - 1);
    // On a side of 513 samples over 512 weight cells, sample 512 maps to cell 512, one past the
    // end, and the clamp brings it to 511.
    int az = std::clamp(z * t.alphamapHeight / std::max(1, t.resolutionZ - 1), 0, t.alphamapHeight - 1);
    size_t base = (static_cast<size_t>(az) * t.alphamapWidth + ax) * t.alphamapLayers;
    if (base + t.alphamapLayers > t.alphamaps.size()) return Color::white();
    Color c{0, 0, 0, 1};
    float total = 0;
    for (int l = 0; l < t.alphamapLayers; ++l) {
        float w = t.alphamaps[base + l];
        Color lc = l < static_cast<int>(layerColors.size()) ? layerColors[l] : Color::white();
        c.r += lc.r * w;
        c.g += lc.g * w;
        c.b += lc.b * w;
        total += w;
    }
    if (total <= 1e-4f) return Color::white();
    return {c.r / total, c.g / total, c.b / total, 1};
}

std::shared_ptr<engine::Mesh> TerrainChunks::buildChunk(int cx, int cz, int step) const {
    const engine::Terrain& t = *terrain_;
    step = std::max(1, step);
    const float dx = t.size.x / (t.resolutionX - 1), dz = t.size.z / (t.resolutionZ - 1);
    const int x0 = cx * samplesPerChunk, z0 = cz * samplesPerChunk;
    const int x1 = std::min(x0 + samplesPerChunk, t.resolutionX - 1);
    const int z1 = std::min(z0 + samplesPerChunk, t.resolutionZ - 1);
    std::vector<int> xs, zs;
    for (int x = x0; x < x1; x += step) xs.push_back(x);
    // The far border is added on its own, so the chunk reaches its neighbour even when step does
    // not divide its width: 0 to 20 by 16 gives 0, 16, 20.
    xs.push_back(x1);
    for (int z = z0; z < z1; z += step) zs.push_back(z);
    zs.push_back(z1);
    const int nx = static_cast<int>(xs.size()), nz = static_cast<int>(zs.size());
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    const size_t ring = 2 * static_cast<size_t>(nx + nz);
    pos.reserve(static_cast<size_t>(nx) * nz + ring);
    auto add = [&](int x, int z, float drop) {
        const float y = height(x, z);
        pos.push_back({(x - x0) * dx, y - drop, (z - z0) * dz});
        const int s = step;
        // The slope is read from the whole height field, not just this chunk, so neighbours built
        // at the same step get equal normals along their shared border.
        Vector3 n{(height(x - s, z) - height(x + s, z)) / (2 * s * dx), 1.0f,
                  (height(x, z - s) - height(x, z + s)) / (2 * s * dz)};
        nrm.push_back(n.normalized());
        // Counted from the terrain's corner, not the chunk's, so the texture runs on across chunk
        // borders.
        uv.push_back({x * dx / uvTile, z * dz / uvTile});
        col.push_back(tint(x, z));
    };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) add(xs[i], zs[j], 0);
    std::vector<uint32_t> idx;
    idx.reserve(static_cast<size_t>(nx - 1) * (nz - 1) * 6 + ring * 6);
    for (int j = 0; j + 1 < nz; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            uint32_t a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
            idx.insert(idx.end(), {a, c, d, a, d, b});  // clockwise seen from above
        }
    // Skirts: the edge loop again, lowered, showing from either side.
    std::vector<uint32_t> edge;
    // Walks the border once round and ends on vertex 0 again to close the loop: a 33 by 33 grid
    // gives 129 entries and 128 skirt panels.
    for (int i = 0; i < nx; ++i) edge.push_back(i);
    for (int j = 1; j < nz; ++j) edge.push_back(j * nx + nx - 1);
    for (int i = nx - 2; i >= 0; --i) edge.push_back((nz - 1) * nx + i);
    for (int j = nz - 2; j >= 1; --j) edge.push_back(j * nx);
    edge.push_back(0);
    // Lowered vertices are appended in edge order, so entry k has its copy at base + k; the panel
    // loop below relies on this.
    const auto base = static_cast<uint32_t>(pos.size());
    for (uint32_t e : edge) {
        pos.push_back(pos[e] - Vector3{0, skirtDepth, 0});
        nrm.push_back(nrm[e]);
        uv.push_back(uv[e]);
        col.push_back(col[e]);
    }
    // A material coloured by vertex is drawn without back-face culling, so one winding already shows from
    // both sides; the second would only shade every skirt pixel again. The one kept is the one drawn last
    // before, the one whose pixels were seen.
    const bool bothSides = material_ && material_->shader() && material_->shader()->usesVertexColor();
    for (size_t k = 0; k + 1 < edge.size(); ++k) {
        uint32_t a = edge[k], b = edge[k + 1], c = base + static_cast<uint32_t>(k), d = c + 1;
        if (!bothSides) idx.insert(idx.end(), {a, b, d, a, d, c});
        idx.insert(idx.end(), {a, d, b, a, c, d});
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "TerrainChunk";
    mesh->setIndexFormat(engine::IndexFormat::UInt32);
    mesh->setVertices(pos);
    mesh->setNormals(nrm);
    mesh->setUV(uv);
    mesh->setColors(col);
    mesh->setTriangles(idx, 0, true);
    if (pos.size() <= engine::Mesh::kMaxUInt16Vertices) mesh->setIndexFormat(engine::IndexFormat::UInt16);
    return mesh;
}

void TerrainChunks::buildChunks() {
    terrain_ = gameObject()->GetComponent<engine::Terrain>();
    if (!terrain_) {
        runtime().log().error(gameObject()->path() +
                              ": TerrainChunks: no Terrain on this object; nothing drawn");
        return;
    }
    // samplesPerChunk is a divisor below and levelSteps is indexed by level, so neither may be
    // zero or empty.
    if (samplesPerChunk < 1 || levelSteps.empty()) {
        runtime().log().error(gameObject()->path() +
                              ": TerrainChunks: samplesPerChunk and levelSteps must be set");
        return;
    }
    std::string error;
    material_ = material.build(runtime().options().contentDir, error);
    if (!error.empty()) runtime().log().error(gameObject()->path() + ": TerrainChunks.material: " + error);
    const engine::Terrain& t = *terrain_;
    const int cells = samplesPerChunk;
    // Rounded up so a remainder gets its own shorter chunk: 100 cells at 32 a chunk give 4 chunks,
    // the last 4 cells wide.
    const int countX = (t.resolutionX - 1 + cells - 1) / cells,
              countZ = (t.resolutionZ - 1 + cells - 1) / cells;
    const float dx = t.size.x / (t.resolutionX - 1), dz = t.size.z / (t.resolutionZ - 1);
    for (int cz = 0; cz < countZ; ++cz)
        for (int cx = 0; cx < countX; ++cx) {
            Chunk c;
            c.cx = cx;
            c.cz = cz;
            c.object = runtime().CreateGameObject("Chunk " + std::to_string(cx) + " " + std::to_string(cz),
                                                  &gameObject()->transform());
            c.object->setLayer(gameObject()->layer());
            c.object->transform().setLocalPosition({cx * cells * dx, 0, cz * cells * dz});
            c.filter = c.object->AddComponent<engine::MeshFilter>();
            auto* r = c.object->AddComponent<engine::MeshRenderer>();
            if (material_) r->setMaterials({material_});
            r->castShadows = castShadows;
            // Worked out once, in world space; UpdateLevels measures distance to this point, so it
            // holds as long as the terrain object stays put.
            c.center =
                gameObject()->transform().position() +
                Vector3{(cx + 0.5f) * cells * dx, height(cx * cells + cells / 2, cz * cells + cells / 2),
                        (cz + 0.5f) * cells * dz};
            chunks_.push_back(c);
        }
}

int TerrainChunks::levelOfChunk(int index) const {
    return index >= 0 && index < chunkCount() ? chunks_[static_cast<size_t>(index)].level : -1;
}

// A draw distance of 600 gives 0.5; zero or less leaves the level distances unscaled.
float TerrainChunks::levelDistanceScale() {
    const float draw = engine::RenderGlobals::quality().current().drawDistance;
    return draw > 0 ? std::clamp(draw / kReferenceDrawDistance, 0.25f, 2.0f) : 1.0f;
}

void TerrainChunks::UpdateLevels(const Vector3& viewer) {
    if (!terrain_) return;
    const int last = static_cast<int>(levelSteps.size()) - 1;
    const float scale = levelDistanceScale();
    for (Chunk& c : chunks_) {
        // Dividing the distance equals multiplying the thresholds: at scale 0.5 a chunk 100 m away
        // counts as 200 and passes the 150 limit.
        const float d = Vector3::Distance(viewer, c.center) / scale;
        int level = 0;
        // Stops at the last step or when the distances run out, whichever comes first. With the
        // defaults, 500 passes 150 and 400 but not 800, which gives level 2 and step 4.
        while (level < last && level < static_cast<int>(levelDistances.size()) &&
               d > levelDistances[static_cast<size_t>(level)])
            ++level;
        // New chunks hold -1, so their first pass always builds a mesh.
        if (level == c.level) continue;
        c.level = level;
        c.filter->setSharedMesh(buildChunk(c.cx, c.cz, levelSteps[static_cast<size_t>(level)]));
    }
}

void TerrainChunks::onStart() {
    buildChunks();
    engine::Camera* cam = engine::Camera::main();
    // Without a main camera the terrain's own position stands in, so the chunks still get meshes.
    UpdateLevels(cam ? cam->transform().position() : gameObject()->transform().position());
}

void TerrainChunks::onAfterFrame() {
    if (engine::Camera* cam = engine::Camera::main()) UpdateLevels(cam->transform().position());
}

void TerrainChunks::onDestroy() {
    for (Chunk& c : chunks_)
        if (runtime().isAlive(c.object)) runtime().Destroy(c.object);
    chunks_.clear();
}

}  // namespace game
