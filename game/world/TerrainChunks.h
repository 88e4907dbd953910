// Draws the Terrain on its object as square chunks, each its own renderer with its own bounds, so the
// renderer culls what is out of view or beyond the draw distance. Each chunk is built from the height
// field at the detail its distance from the main camera asks for (finer near, coarser far) and rebuilt
// only when that level changes; skirts hang from every chunk's edges so neighbours of different detail
// never show a gap. The layer weights colour the vertices (one tint per texture layer) over a detail
// texture, so grass, red earth, sand, rock and asphalt shoulders blend without seams.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/Mesh.h"

namespace engine {
class Terrain;
class Material;
class MeshFilter;
}  // namespace engine

namespace game {

class TerrainChunks : public engine::Component {
    RV_COMPONENT(TerrainChunks)
  public:
    int samplesPerChunk = 32;  // height-field cells along a chunk's side
    // Level i is used up to levelDistances[i] metres from the camera (beyond the last: the last step), at a
    // quality whose draw distance is kReferenceDrawDistance; other qualities scale them with their own
    // draw distance, so a lighter level keeps full detail nearer the camera.
    static constexpr float kReferenceDrawDistance = 1200.0f;
    std::vector<float> levelDistances{150, 400, 800};
    std::vector<int> levelSteps{1, 2, 4, 16};  // height-field cells per mesh cell at each level
    std::vector<engine::Color> layerColors;    // vertex tint per texture layer; white when missing
    float uvTile = 8.0f;                       // metres per repeat of the detail texture
    float skirtDepth = 2.0f;
    // The ground only takes shadows by default: its own would fall on slopes already turned from the
    // sun, and its chunks were most of what the shadow map had to draw.
    bool castShadows = false;
    engine::MaterialRecord material;

    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    int levelOfChunk(int index) const;
    // The factor on levelDistances at the quality in force.
    static float levelDistanceScale();
    // Chooses every chunk's level for a viewer at `viewer` and rebuilds the chunks whose level changed.
    void UpdateLevels(const engine::Vector3& viewer);
    // One chunk's mesh at a level, in the chunk's own space (its corner at the origin).
    std::shared_ptr<engine::Mesh> buildChunk(int cx, int cz, int step) const;

    void onStart() override;
    void onAfterFrame() override;
    void onDestroy() override;

  private:
    struct Chunk {
        int cx = 0, cz = 0;
        int level = -1;
        engine::GameObject* object = nullptr;
        engine::MeshFilter* filter = nullptr;
        engine::Vector3 center;
    };
    void buildChunks();
    float height(int x, int z) const;
    engine::Color tint(int x, int z) const;

    const engine::Terrain* terrain_ = nullptr;
    std::shared_ptr<engine::Material> material_;
    std::vector<Chunk> chunks_;
};

RV_DESCRIBE(TerrainChunks) {
    RV_BASE(engine::Component);
    RV_FIELD(samplesPerChunk);
    RV_FIELD(levelDistances);
    RV_FIELD(levelSteps);
    RV_FIELD(layerColors);
    RV_FIELD(uvTile);
    RV_FIELD(skirtDepth);
    RV_FIELD(castShadows);
    RV_FIELD(material);
}

}  // namespace game
