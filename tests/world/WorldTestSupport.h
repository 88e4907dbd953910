// A runtime with the input, render and world types, a content folder of its own, and a small road:
// four points 50 m apart along +z, joined both ways, with the GPS object at the origin.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputTypes.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTypes.h"
#include "game/world/GPS.h"
#include "game/world/WorldTypes.h"
#include "support/TempDir.h"

namespace world_test {

inline const char* kStraightRoad = R"([
  {"position":[0,0,0],   "neighbours":[1]},
  {"position":[0,0,50],  "neighbours":[0,2]},
  {"position":[0,0,100], "neighbours":[1,3]},
  {"position":[0,0,150], "neighbours":[2]}])";

struct WorldFixture : ::testing::Test {
    test_support::TempDir content;
    engine::Runtime rt{engine::Runtime::Options{content.file(""), 1, 0.02f}};

    WorldFixture() {
        rt.log().echo = false;
        engine::installInput(rt);
        engine::registerRenderTypes(rt.types());
        game::registerWorldTypes(rt.types());
    }

    void load(const std::string& objects) {
        auto errors =
            rt.loadSceneFromJson(engine::Json::parse("{\"objects\":[" + objects + "]}"), "Test", "test.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        rt.flushStarts();
    }
    // The usual scene: the GPS with its drawer, a truck facing +z before the first point, its minimap
    // icon, and a destination at the last point. `gpsExtra` adds fields to the GPS component.
    void loadRoad(const std::string& gpsExtra = std::string("\"points\":") + kStraightRoad,
                  const std::string& more = "") {
        load(R"({"name":"Gps","components":[{"type":"GPS","playerReal":"Truck","playerIcone":"Icon",)" +
             gpsExtra +
             R"(},{"type":"RouteDrawer"}]},
             {"name":"Truck","position":[0,0,-5]},
             {"name":"Icon","layer":8},
             {"name":"Dest","position":[0,0,150]})" +
             more);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    engine::GameObject* obj(const std::string& path) { return rt.findByPath(path); }
    game::GPS* gps() { return obj("Gps")->GetComponent<game::GPS>(); }
    engine::LineRenderer* strip(const std::string& name) {
        engine::GameObject* o = obj(name);
        return o ? o->GetComponent<engine::LineRenderer>() : nullptr;
    }
    // Puts the truck somewhere facing along `forward`.
    void placeTruck(const engine::Vector3& at, const engine::Vector3& forward = engine::Vector3::forward()) {
        auto& t = obj("Truck")->transform();
        t.setPosition(at);
        t.setRotation(engine::Quaternion::LookRotation(forward));
    }
    bool call(engine::Component* c, const std::string& op, engine::Json args = engine::Json::array()) {
        const engine::OperationInfo* info = c->type().findOperation(op);
        if (!info) return false;
        engine::LoadContext ctx;
        info->call(c, args, ctx);
        return ctx.ok();
    }
};

}  // namespace world_test
