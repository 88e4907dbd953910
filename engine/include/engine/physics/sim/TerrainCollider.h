// A height-field terrain with texture-layer weight maps. Heights are normalised samples (0…1 of
// size.y) on a resolutionX × resolutionZ grid stored row by row along z; layer weights are stored in
// (z, x, layer) order. The terrain's origin is its collider's world position (terrains are not
// rotated); the grid spans size.x by size.z from there.
#pragma once

#include <optional>
#include <vector>

#include "engine/physics/sim/Collider.h"

namespace engine::sim {

class TerrainCollider : public Collider {
  public:
    explicit TerrainCollider(PhysicsWorld& world);
    ~TerrainCollider() override;

    Status setHeights(int resolutionX, int resolutionZ, std::vector<float> heights, const Vector3& size);
    Status setAlphamaps(int width, int height, int layers, std::vector<float> weights);

    Vector3 terrainPosition() const { return worldPosition(); }
    Vector3 terrainSize() const { return terrainSize_; }
    int resolutionX() const { return resX_; }
    int resolutionZ() const { return resZ_; }
    int alphamapWidth() const { return alphaW_; }
    int alphamapHeight() const { return alphaH_; }
    int alphamapLayers() const { return alphaLayers_; }
    float alphamap(int x, int z, int layer) const;

    // The 1×1 block of layer weights under a world point: x index = trunc((p.x − origin.x) ÷ size.x ×
    // width), z likewise; none at or beyond the far edges, at negative indices or without maps.
    std::optional<std::vector<float>> alphamapAt(const Vector3& worldPoint) const;
    // Index of the strongest layer there (first on ties, 0 when all are 0), −1 when there is none.
    int dominantLayerAt(const Vector3& worldPoint) const;
    // World height of the surface under a point, bilinear between samples (clamped to the grid).
    float sampleHeight(const Vector3& worldPoint) const;

  private:
    std::vector<float> heightsMetres_;  // what Bullet reads; must live as long as the shape
    Vector3 terrainSize_{1, 1, 1};
    int resX_ = 0, resZ_ = 0;
    std::vector<float> weights_;
    int alphaW_ = 0, alphaH_ = 0, alphaLayers_ = 0;
};

}  // namespace engine::sim
