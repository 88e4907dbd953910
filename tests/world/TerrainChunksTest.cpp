// The ground's chunks: full detail near the viewer, coarser with distance, the distances following the
// quality's draw distance.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/Terrain.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderGlobals.h"
#include "game/world/TerrainChunks.h"

namespace {

using engine::Vector3;

TEST(TerrainChunks, ALighterQualityKeepsFullDetailNearerTheViewer) {
    engine::Runtime::Options o;
    engine::Runtime rt(o);
    engine::GameObject* ground = rt.CreateGameObject("Ground");
    auto* terrain = ground->AddComponent<engine::Terrain>();
    // 2 km square, 16 m cells: chunks of 16 cells are 256 m wide, their centres 128 m apart from a corner.
    terrain->resolutionX = terrain->resolutionZ = 126;
    terrain->size = {2000, 10, 2000};
    terrain->heights.assign(126 * 126, 0.0f);
    auto* chunks = ground->AddComponent<game::TerrainChunks>();
    chunks->samplesPerChunk = 16;
    rt.frame(1.0f / 60);
    ASSERT_EQ(chunks->chunkCount(), 64);
    engine::QualitySettings& q = engine::RenderGlobals::quality();
    const int before = q.getQualityLevel();
    // The viewer over the corner chunk's centre; the next chunk's centre 256 m away.
    const Vector3 viewer{128, 0, 128};
    struct Case {
        int quality;
        int nearLevel, nextLevel;
    };
    for (const Case& k : std::vector<Case>{{4, 0, 1}, {1, 0, 2}, {0, 0, 3}}) {
        SCOPED_TRACE(q.names()[static_cast<size_t>(k.quality)]);
        q.setQualityLevel(k.quality);
        chunks->UpdateLevels(viewer);
        EXPECT_EQ(chunks->levelOfChunk(0), k.nearLevel);
        EXPECT_EQ(chunks->levelOfChunk(1), k.nextLevel);
    }
    q.setQualityLevel(before);
}

}  // namespace
