/*
 * Keeps a terrain's height grid and its texture layer weights, and answers queries about both at
 * world points. setHeights turns normalised samples into metres, builds a Bullet heightfield that
 * reads the same buffer, and swaps it in; sampleHeight later reads that buffer too, so queries
 * match the collision surface. The layer weights have a grid of their own, independent of the
 * height resolution. Queries measure from the terrain's corner along the world x and z axes.
 */
#include "engine/physics/sim/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/src/physics/sim/PhysicsWorldImpl.h"

namespace engine::sim {

TerrainCollider::TerrainCollider(PhysicsWorld& world) : Collider(world) {
    // A flat 1 m square until heights arrive.
    (void)setHeights(2, 2, {0, 0, 0, 0}, {1, 1, 1});
}

TerrainCollider::~TerrainCollider() = default;

// Samples are stored row by row along x, then z, as fractions of size.y; values outside 0 to 1 are
// clamped. All checks finish before a member changes, so a rejected call leaves the previous
// terrain in place.
Status TerrainCollider::setHeights(int resolutionX, int resolutionZ, std::vector<float> heights,
                                   const Vector3& size) {
    if (resolutionX < 2 || resolutionZ < 2) {
        return Status::Error("terrain: the height grid needs at least 2×2 samples, got " +
                             std::to_string(resolutionX) + "×" + std::to_string(resolutionZ));
    }
    if (heights.size() != static_cast<std::size_t>(resolutionX) * static_cast<std::size_t>(resolutionZ)) {
        return Status::Error("terrain: " + std::to_string(resolutionX) + "×" + std::to_string(resolutionZ) +
                             " samples expected, got " + std::to_string(heights.size()));
    }
    // Written as negated comparisons so that NaN fails as well. A height of zero is allowed and
    // gives flat ground.
    if (!(size.x > 0) || !(size.z > 0) || !(size.y >= 0) || !std::isfinite(size.x) ||
        !std::isfinite(size.y) || !std::isfinite(size.z)) {
        return Status::Error("terrain: size must be positive in x and z and not negative in y");
    }
    std::vector<float> metres(heights.size());
    float lo = 1e30f, hi = -1e30f;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (!std::isfinite(heights[i]))
            return Status::Error("terrain: height sample " + std::to_string(i) + " is not finite");
        metres[i] = Mathf::Clamp01(heights[i]) * size.y;
        lo = std::min(lo, metres[i]);
        hi = std::max(hi, metres[i]);
    }
    // Flat ground would give the shape bounds without thickness, so they get a millimetre.
    if (hi - lo < 1e-3f) hi = lo + 1e-3f;
    auto* shape = new btHeightfieldTerrainShape(resolutionX, resolutionZ, metres.data(), lo, hi, 1, false);
    // N samples span N - 1 cells: 5 samples over 8 m are 2 m apart. The vertical scale stays 1
    // because the samples are already in metres.
    shape->setLocalScaling(btVector3(size.x / static_cast<float>(resolutionX - 1), 1.0f,
                                     size.z / static_cast<float>(resolutionZ - 1)));
    // The shape being replaced still points into the old buffer, so it is kept alive until this
    // function returns, after replaceShape.
    std::vector<float> old;
    old.swap(heightsMetres_);
    heightsMetres_ = std::move(metres);  // the buffer Bullet reads moves with the vector
    resX_ = resolutionX;
    resZ_ = resolutionZ;
    terrainSize_ = size;
    // Bullet centres the grid on its bounds; the terrain's origin is its corner at height 0.
    shapeOffset_ = {size.x * 0.5f, (lo + hi) * 0.5f, size.z * 0.5f};
    replaceShape(shape, ColliderShape::Terrain);
    return Status::Ok();
}

// Weights are kept as given, neither clamped nor normalised. On an error the earlier map stays.
Status TerrainCollider::setAlphamaps(int width, int height, int layers, std::vector<float> weights) {
    if (width < 1 || height < 1 || layers < 1) {
        return Status::Error("terrain: alphamap width, height and layer count must be at least 1");
    }
    std::size_t expected =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(layers);
    if (weights.size() != expected) {
        return Status::Error("terrain: alphamap of " + std::to_string(width) + "×" + std::to_string(height) +
                             "×" + std::to_string(layers) + " needs " + std::to_string(expected) +
                             " weights, got " + std::to_string(weights.size()));
    }
    alphaW_ = width;
    alphaH_ = height;
    alphaLayers_ = layers;
    weights_ = std::move(weights);
    return Status::Ok();
}

float TerrainCollider::alphamap(int x, int z, int layer) const {
    if (x < 0 || z < 0 || layer < 0 || x >= alphaW_ || z >= alphaH_ || layer >= alphaLayers_) return 0.0f;
    // The layer index varies fastest, then x, then z. In a map 4 wide with 3 layers, x = 2, z = 1,
    // layer 1 is at (1 * 4 + 2) * 3 + 1 = 19.
    return weights_[(static_cast<std::size_t>(z) * alphaW_ + x) * alphaLayers_ + layer];
}

std::optional<std::vector<float>> TerrainCollider::alphamapAt(const Vector3& worldPoint) const {
    if (alphaW_ <= 0 || alphaH_ <= 0) return std::nullopt;
    Vector3 origin = terrainPosition();
    float fx = (worldPoint.x - origin.x) / terrainSize_.x * static_cast<float>(alphaW_);
    float fz = (worldPoint.z - origin.z) / terrainSize_.z * static_cast<float>(alphaH_);
    // Converting a float that does not fit an int is undefined, so huge and non-finite values
    // leave before the casts below.
    if (!std::isfinite(fx) || !std::isfinite(fz) || std::fabs(fx) > 1e9f || std::fabs(fz) > 1e9f)
        return std::nullopt;
    // Truncation toward zero: a point just before the near edge still reads index 0.
    int x = static_cast<int>(fx);
    int z = static_cast<int>(fz);
    // The far edge is outside: on 100 m with 50 cells, 37 m falls in cell 18, while 100 m gives
    // index 50 and no result.
    if (x < 0 || z < 0 || x >= alphaW_ || z >= alphaH_) return std::nullopt;
    std::vector<float> out(static_cast<std::size_t>(alphaLayers_));
    for (int l = 0; l < alphaLayers_; ++l) out[l] = alphamap(x, z, l);
    return out;
}

int TerrainCollider::dominantLayerAt(const Vector3& worldPoint) const {
    auto w = alphamapAt(worldPoint);
    if (!w || w->empty()) return -1;
    int best = 0;
    for (int i = 1; i < static_cast<int>(w->size()); ++i) {
        // The strict comparison gives a tie to the lower layer.
        if ((*w)[i] > (*w)[best]) best = i;
    }
    return best;
}

// Points beyond the terrain take the height of the nearest edge, since both coordinates are
// clamped. The point's own y is not used.
float TerrainCollider::sampleHeight(const Vector3& worldPoint) const {
    Vector3 origin = terrainPosition();
    float gx = Mathf::Clamp01((worldPoint.x - origin.x) / terrainSize_.x) * static_cast<float>(resX_ - 1);
    float gz = Mathf::Clamp01((worldPoint.z - origin.z) / terrainSize_.z) * static_cast<float>(resZ_ - 1);
    // On the far edge the index would name a cell that does not exist, so the last cell is used
    // with a fraction of 1.
    int x = std::min(static_cast<int>(gx), resX_ - 2);
    int z = std::min(static_cast<int>(gz), resZ_ - 2);
    float u = gx - static_cast<float>(x), v = gz - static_cast<float>(z);
    auto h = [&](int i, int j) { return heightsMetres_[static_cast<std::size_t>(j) * resX_ + i]; };
    // Same split as the collision triangles: the diagonal runs from (x+1, z) to (x, z+1).
    float y;
    // Each half is a plane through three corners. With heights 0 at (x, z), 2 at (x+1, z), 4 at
    // (x, z+1) and 10 opposite, u = 0.25, v = 0.5 gives 2.5 from the first plane, and u = 0.75, v
    // = 0.5 gives 4.5 from the second. They agree on the diagonal.
    if (u + v <= 1.0f) {
        y = h(x, z) + u * (h(x + 1, z) - h(x, z)) + v * (h(x, z + 1) - h(x, z));
    } else {
        y = h(x + 1, z + 1) + (1 - u) * (h(x, z + 1) - h(x + 1, z + 1)) +
            (1 - v) * (h(x + 1, z) - h(x + 1, z + 1));
    }
    return origin.y + y;
}

}  // namespace engine::sim
