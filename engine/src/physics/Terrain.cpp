/*
 * Feeds a height grid and painted layer weights to a sim::TerrainCollider and answers height and
 * layer queries from it. applyShape first loads the named terrain file into the component's own
 * fields, then hands those fields to the collider, so data set directly and data from a file take
 * the same path. TerrainData reads the same fields through its terrain_ pointer.
 */
#include "engine/physics/Terrain.h"

#include "engine/core/ContentPath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TerrainFile.h"
#include "engine/physics/sim/TerrainCollider.h"

namespace engine {

std::unique_ptr<sim::Collider> Terrain::makeSim() {
    return std::make_unique<sim::TerrainCollider>(PhysicsSystem::of(runtime()).world());
}

void Terrain::applyShape() {
    if (!shapeDirty_) return;
    // The cast relies on makeSim building a TerrainCollider and nothing else.
    auto* t = static_cast<sim::TerrainCollider*>(sim_.get());
    if (!terrainFile.empty() && terrainFile != loadedFile_) {
        // Remembered before loading, so a file that fails is reported once and not tried again
        // until the path changes.
        loadedFile_ = terrainFile;
        std::string full, error;
        TerrainFileData d;
        if (!resolveContentPath(runtime().options().contentDir, terrainFile, full)) {
            error = "path \"" + terrainFile + "\" must be relative to the content folder and stay inside it";
        } else if (TerrainFile::read(full, d, error)) {
            // The fields are replaced only after the whole file has been read. On failure the
            // earlier values stay and are still sent to the collider below.
            resolutionX = d.resolutionX;
            resolutionZ = d.resolutionZ;
            size = d.size;
            heights = std::move(d.heights);
            alphamapWidth = d.alphamapWidth;
            alphamapHeight = d.alphamapHeight;
            alphamapLayers = d.alphamapLayers;
            alphamaps = std::move(d.alphamaps);
        }
        if (!error.empty())
            runtime().log().error(gameObject()->path() + ": Terrain.terrainFile: \"" + terrainFile +
                                  "\": " + error);
    }
    sim::Status st = t->setHeights(resolutionX, resolutionZ, heights, size);
    if (!st) runtime().log().error(gameObject()->path() + ": Terrain: " + st.message);
    if (alphamapLayers > 0) {
        st = t->setAlphamaps(alphamapWidth, alphamapHeight, alphamapLayers, alphamaps);
        if (!st) runtime().log().error(gameObject()->path() + ": Terrain: " + st.message);
    }
}

Terrain* Terrain::activeTerrain() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    return rt->FindObjectOfType<Terrain>();
}

float Terrain::SampleHeight(const Vector3& p) const {
    auto* t = static_cast<const sim::TerrainCollider*>(sim_.get());
    // The terrain's own height is taken off: a sampled 12 on a terrain placed at y = 5 gives 7.
    return t ? t->sampleHeight(p) - transform().position().y : 0.0f;
}

int Terrain::dominantLayerAt(const Vector3& p) const {
    auto* t = static_cast<const sim::TerrainCollider*>(sim_.get());
    // Without a collider the answer is -1, which cannot be mistaken for layer 0.
    return t ? t->dominantLayerAt(p) : -1;
}

std::vector<float> Terrain::alphamapAt(const Vector3& p) const {
    auto* t = static_cast<const sim::TerrainCollider*>(sim_.get());
    if (!t) return {};
    auto w = t->alphamapAt(p);
    return w ? *w : std::vector<float>{};
}

Vector3 TerrainData::size() const {
    return terrain_->size;
}
int TerrainData::alphamapWidth() const {
    return terrain_->alphamapWidth;
}
int TerrainData::alphamapHeight() const {
    return terrain_->alphamapHeight;
}
int TerrainData::alphamapLayers() const {
    return terrain_->alphamapLayers;
}
std::vector<float> TerrainData::GetAlphamaps(int x, int z) const {
    const Terrain& t = *terrain_;
    if (x < 0 || z < 0 || x >= t.alphamapWidth || z >= t.alphamapHeight || t.alphamapLayers <= 0) return {};
    // Weights run layer by layer within a cell, then along x, then along z. With width 4 and 3
    // layers, cell x = 2, z = 1 starts at (1 * 4 + 2) * 3 = 18 and covers entries 18 to 20.
    size_t base = (static_cast<size_t>(z) * t.alphamapWidth + x) * t.alphamapLayers;
    // The sizes and the array are separate fields, so the array may be shorter than the sizes
    // claim.
    if (base + t.alphamapLayers > t.alphamaps.size()) return {};
    return {t.alphamaps.begin() + base, t.alphamaps.begin() + base + t.alphamapLayers};
}

}  // namespace engine
