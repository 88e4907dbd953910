// The fleet's merged meshes: the generator's skin layout and its refusals, and the generated vehicles
// drawing their paint with the shared material a skin or a colour is put on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "FleetMeshes.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/registry/Registry.h"
#include "game/vehicle/RodoVehicleController.h"

using namespace engine;
using nlohmann::json;

namespace {

// A painted 2 × 1 × 4 m box (slot 1) with a small unpainted box (slot 0) beside it.
json paintedBox() {
    return json::parse(R"({"submeshes": 2, "skin": 1, "parts": [
        {"p": "Cube", "m": 1, "t": [0, 0.5, 0, 0, 0, 0, 2, 1, 4], "d": 2},
        {"p": "Cylinder", "m": 0, "t": [3, 0, 0, 0, 0, 90, 1, 0.2, 1]}]})");
}

// The texture coordinates of the painted vertex nearest `at` whose normal is `normal`.
Vector2 uvAt(const Mesh& m, Vector3 at, Vector3 normal) {
    float best = 1e9f;
    Vector2 uv{-1, -1};
    for (uint32_t i : m.triangles(1)) {
        if (Vector3::Dot(m.normals()[i], normal) < 0.99f) continue;
        const float d = (m.vertices()[i] - at).magnitude();
        if (d < best) best = d, uv = m.uv()[i];
    }
    return uv;
}

TEST(FleetMeshes, EachSideShowsTheWholeSkinUprightAndUnmirrored) {
    Mesh m;
    ASSERT_EQ(fleetgen::buildMesh(paintedBox(), m), "");
    ASSERT_EQ(m.subMeshCount(), 2);
    EXPECT_FALSE(m.triangles(0).empty());
    // (corner, face normal, expected uv): the image's left edge is where a viewer facing that side has it.
    struct Case {
        Vector3 at, normal;
        Vector2 uv;
    } cases[] = {
        {{-1, 1, 2}, {-1, 0, 0}, {0, 1}},   // left side: the front is at the image's left, top at the top
        {{-1, 0, -2}, {-1, 0, 0}, {1, 0}},  // left side, rear bottom
        {{1, 1, -2}, {1, 0, 0}, {0, 1}},    // right side: the rear is at the image's left
        {{1, 0, 2}, {1, 0, 0}, {1, 0}},
        {{1, 1, 2}, {0, 0, 1}, {0, 1}},     // front, seen from ahead: the right-hand side is at the left
        {{-1, 1, -2}, {0, 0, -1}, {0, 1}},  // back
        {{1, 1, 2}, {0, 1, 0}, {1, 1}},     // roof, seen from above with the front up
    };
    for (const Case& c : cases) {
        const Vector2 uv = uvAt(m, c.at, c.normal);
        EXPECT_NEAR(uv.x, c.uv.x, 1e-4f) << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_NEAR(uv.y, c.uv.y, 1e-4f) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
}

TEST(FleetMeshes, BadDescriptionsAreRefusedWithTheReason) {
    struct Case {
        const char* edit;
        const char* says;
    } cases[] = {
        {R"({"parts": []})", "\"parts\""},
        {R"({"submeshes": 0})", "\"submeshes\""},
        {R"({"parts": [{"p": "Teapot", "m": 0, "t": [0,0,0, 0,0,0, 1,1,1]}]})", "Teapot"},
        {R"({"parts": [{"p": "Cube", "m": 5, "t": [0,0,0, 0,0,0, 1,1,1]}]})", "slot"},
        {R"({"parts": [{"p": "Cube", "m": 0, "t": [0,0,0, 0,0,0, 1,0,1]}]})", "scale"},
        {R"({"parts": [{"p": "Cube", "m": 0, "t": [0,0,0]}]})", "nine numbers"},
    };
    for (const Case& c : cases) {
        json d = paintedBox();
        d.merge_patch(json::parse(c.edit));
        Mesh m;
        EXPECT_NE(fleetgen::buildMesh(d, m).find(c.says), std::string::npos) << c.edit;
    }
}

struct Garage {
    std::unique_ptr<Runtime> rt;
    Garage() {
        Runtime::Options o;
        o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
        rt = std::make_unique<Runtime>(o);
        rt->log().echo = false;
        game::registerGame(*rt, 320, 240, false);
    }
};

// Every vehicle in the catalogue (and the small car): its display model and its driven template draw the
// body's paint, the last submesh, with the material of `Body/Pintura`, and the driven one dents that mesh.
TEST(FleetMeshes, VehicleBodiesPaintWithTheirSharedPaintMaterial) {
    std::ifstream in(std::string(RODOVIA_SOURCE_DIR) + "/content/fleet/catalogue.json");
    json cat = json::parse(in);
    std::vector<std::string> keys;
    for (const json& v : cat["vehicles"]) keys.push_back(v["template"].get<std::string>().substr(6));
    keys.push_back("car");
    Garage g;
    for (const std::string& key : keys) {
        for (const std::string& tpl : {"display_" + key, "fleet_" + key}) {
            GameObject* o = g.rt->Instantiate(tpl, {0, 50, 0}, Quaternion::identity());
            ASSERT_NE(o, nullptr) << tpl;
            g.rt->frame(1.0f / 60.0f);
            Transform* body = o->transform().Find("Body");
            Transform* paint = o->transform().Find("Body/Pintura");
            ASSERT_TRUE(body && paint) << tpl;
            auto* filter = body->gameObject()->GetComponent<MeshFilter>();
            auto* renderer = body->gameObject()->GetComponent<MeshRenderer>();
            auto* asset = paint->gameObject()->GetComponent<MaterialAsset>();
            ASSERT_TRUE(filter && renderer && asset && filter->sharedMesh()) << tpl;
            EXPECT_EQ(filter->sharedMesh()->subMeshCount(), renderer->materialCount()) << tpl;
            EXPECT_EQ(renderer->getMaterials().back().get(), asset->sharedMaterial().get()) << tpl;
            if (auto* v = o->GetComponent<game::RodoVehicleController>()) {
                ASSERT_EQ(v->_damage.deformMesh.meshes.size(), 1u) << tpl;
                EXPECT_EQ(v->_damage.deformMesh.meshes[0], body->gameObject()) << tpl;
            }
            g.rt->Destroy(o);
        }
    }
    for (const auto& e : g.rt->log().entries()) EXPECT_NE(e.level, Log::Level::Error) << e.message;
}

}  // namespace
