// A height-field terrain with texture-layer weights: the ground of a map. Its collider reports the terrain
// object in contacts; ground matching reads the dominant layer under a wheel.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Terrain;

// A view of a terrain's data as the game reads it.
class TerrainData {
  public:
    explicit TerrainData(const Terrain* t) : terrain_(t) {}
    Vector3 size() const;
    int alphamapWidth() const;
    int alphamapHeight() const;
    int alphamapLayers() const;
    // Layer weights of one cell (x across, z along); empty outside the map.
    std::vector<float> GetAlphamaps(int x, int z) const;

  private:
    const Terrain* terrain_;
};

class Terrain : public Collider {
    RV_COMPONENT(Terrain)
  public:
    // A terrain file (".rvt", relative to the content folder) the world generator wrote; when set it
    // replaces the heights, size and layer weights below once, as the terrain is first built.
    std::string terrainFile;
    // Heights in metres, resolutionX × resolutionZ samples over `size` (x, max height, z); row-major in z.
    int resolutionX = 2;
    int resolutionZ = 2;
    std::vector<float> heights{0, 0, 0, 0};
    Vector3 size{100, 10, 100};
    // Layer weights, alphamapWidth × alphamapHeight cells × alphamapLayers, ordered (z, x, layer).
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    int alphamapLayers = 0;
    std::vector<float> alphamaps;

    static Terrain* activeTerrain();
    TerrainData terrainData() const { return TerrainData(this); }
    float SampleHeight(const Vector3& worldPoint) const;
    // Index of the strongest layer under a point, −1 off the map.
    int dominantLayerAt(const Vector3& worldPoint) const;
    std::vector<float> alphamapAt(const Vector3& worldPoint) const;

  protected:
    std::unique_ptr<sim::Collider> makeSim() override;
    void applyShape() override;

  private:
    std::string loadedFile_;
};

RV_DESCRIBE(Terrain) {
    RV_BASE(Collider);
    RV_FIELD(terrainFile);
    RV_FIELD(resolutionX);
    RV_FIELD(resolutionZ);
    RV_FIELD(heights);
    RV_FIELD(size);
    RV_FIELD(alphamapWidth);
    RV_FIELD(alphamapHeight);
    RV_FIELD(alphamapLayers);
    RV_FIELD(alphamaps);
}

}  // namespace engine
