// Every vehicle on the test track dents panels the player sees: its damage points at drawn body boxes
// with vertices enough for a dent, never at hidden stand-ins.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/registry/Registry.h"
#include "game/vehicle/RodoVehicleController.h"

namespace {

TEST(DamagePanels, EveryVehicleOnTheTrackDentsDrawnSubdividedPanels) {
    engine::Runtime::Options o;
    o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
    o.seed = 1;
    engine::Runtime rt(o);
    rt.log().echo = false;
    game::registerGame(rt, 1280, 720, false);
    auto errors = rt.loadSceneNow("TestTrack");
    ASSERT_TRUE(errors.empty()) << errors[0];
    rt.frame(1.0f / 60.0f);
    auto vehicles = rt.FindObjectsOfType<game::RodoVehicleController>(true);
    ASSERT_GE(vehicles.size(), 13u);  // the truck, the defaults car and the eleven fleet vehicles
    for (game::RodoVehicleController* v : vehicles) {
        SCOPED_TRACE(v->gameObject()->name);
        ASSERT_FALSE(v->_damage.deformMesh.meshes.empty());
        for (engine::GameObject* panel : v->_damage.deformMesh.meshes) {
            ASSERT_NE(panel, nullptr);
            SCOPED_TRACE(panel->name);
            auto* filter = panel->GetComponent<engine::MeshFilter>();
            auto* renderer = panel->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(filter, nullptr);
            ASSERT_NE(renderer, nullptr);
            EXPECT_TRUE(renderer->isActiveAndEnabled());
            if (!filter->primitive.empty()) {
                EXPECT_GT(filter->subdivisions, 1);
            } else {
                // A generated body: its paint (the last submesh) has at least one box cut 8 × 8 per face.
                const engine::Mesh* mesh = filter->sharedMesh();
                ASSERT_NE(mesh, nullptr);
                EXPECT_GE(mesh->triangles(mesh->subMeshCount() - 1).size() / 3, 6u * 8 * 8 * 2);
            }
        }
    }
}

}  // namespace
