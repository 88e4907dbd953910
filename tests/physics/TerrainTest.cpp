#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace physics_test;

namespace {

// 100 × 50 m terrain at (10, 0, 20) with a 4 × 2 alphamap of 3 layers; cell (x, z) is dominated by
// layer (x + z) % 3 with weight 0.7, the others 0.15 — except cell (3, 1), which is all zero.
struct TerrainScene {
    PhysicsWorld world;
    TerrainCollider terrain{world};
    TerrainScene() {
        std::vector<float> h(5 * 3, 0.0f);
        EXPECT_TRUE(terrain.setHeights(5, 3, h, {100, 10, 50}).ok);
        terrain.setWorldPose({10, 0, 20}, Quaternion::identity());
        std::vector<float> w;
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 4; ++x)
                for (int l = 0; l < 3; ++l) {
                    bool blank = x == 3 && z == 1;
                    w.push_back(blank ? 0.0f : (l == (x + z) % 3 ? 0.7f : 0.15f));
                }
        EXPECT_TRUE(terrain.setAlphamaps(4, 2, 3, w).ok);
    }
};

TEST(Terrain, LayerWeightsAreReadByTruncatedCellIndex) {
    TerrainScene s;
    struct Case {
        Vector3 point;
        int dominant;
    };
    const Case cases[] = {
        {{10, 0, 20}, 0},        // origin corner: cell (0, 0)
        {{34.9f, 0, 44.9f}, 0},  // still cell (0, 0)
        {{35.1f, 0, 20}, 1},     // cell (1, 0)
        {{85, 0, 45.1f}, 0},     // cell (3, 1): every weight 0 gives layer 0
        {{60, 0, 50}, 0},        // cell (2, 1): (2 + 1) % 3
        {{110, 0, 30}, -1},      // far x edge: index = width
        {{50, 0, 70}, -1},       // far z edge
        {{9.5f, 0, 30}, 0},      // just before the near edge truncates to index 0
        {{-20, 0, 30}, -1},      // negative index
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.terrain.dominantLayerAt(c.point), c.dominant) << c.point.x << "," << c.point.z;
    }
    auto w = s.terrain.alphamapAt({35.1f, 0, 20});
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(*w, (std::vector<float>{0.15f, 0.7f, 0.15f}));
    // (z, x, layer) order: cell x = 1, z = 0 differs from x = 0, z = 1 only in where it is stored.
    EXPECT_EQ(s.terrain.alphamap(1, 0, 1), 0.7f);
    EXPECT_EQ(s.terrain.alphamap(0, 1, 1), 0.7f);
    EXPECT_EQ(s.terrain.alphamap(2, 0, 2), 0.7f);
    EXPECT_EQ(s.terrain.alphamap(0, 1, 2), 0.15f);
}

TEST(Terrain, BadMapsAreRefusedWithAReason) {
    TerrainScene s;
    Status st = s.terrain.setAlphamaps(4, 2, 3, std::vector<float>(5));
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find("24"), std::string::npos) << st.message;
    EXPECT_FALSE(s.terrain.setHeights(1, 3, {0, 0, 0}, {1, 1, 1}).ok);
    EXPECT_FALSE(s.terrain.setHeights(2, 2, {0, 0, 0}, {1, 1, 1}).ok);
    EXPECT_FALSE(s.terrain.setHeights(2, 2, {0, 0, 0, 0}, {0, 1, 1}).ok);
    EXPECT_EQ(s.terrain.dominantLayerAt({35.1f, 0, 20}), 1);  // old maps kept
}

TEST(Terrain, HeightsFollowTheCollisionSurface) {
    PhysicsWorld world;
    TerrainCollider t(world);
    // A ramp rising along x: 0 m to 8 m over 40 m.
    std::vector<float> h;
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x) h.push_back(x / 4.0f);
    ASSERT_TRUE(t.setHeights(5, 5, h, {40, 8, 40}).ok);
    t.setWorldPose({-20, 1, -20}, Quaternion::identity());
    EXPECT_NEAR(t.sampleHeight({0, 0, 0}), 1 + 4, 1e-4f);
    EXPECT_NEAR(t.sampleHeight({15, 0, 3}), 1 + 7, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({15, 50, 3}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 8.0f, 1e-3f);
    EXPECT_EQ(hit.collider, &t);
    EXPECT_NEAR(hit.normal.y, std::cos(std::atan(0.2f)), 1e-3f);
}

TEST(Terrain, TheFirstEnabledTerrainIsTheActiveOne) {
    PhysicsWorld world;
    EXPECT_EQ(world.activeTerrain(), nullptr);
    Collider box(world);
    TerrainCollider a(world), b(world);
    EXPECT_EQ(world.activeTerrain(), &a);
    a.setEnabled(false);
    EXPECT_EQ(world.activeTerrain(), &b);
}

}  // namespace
