// A runtime with the input module and the economy types, an in-memory store, and a fresh game-data
// record for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/store/PrefStore.h"
#include "game/economy/DataGame.h"
#include "game/economy/EconomyTypes.h"

namespace economy_test {

struct EconomyFixture : ::testing::Test {
    engine::Runtime rt{engine::Runtime::Options{}};
    EconomyFixture() {
        rt.log().echo = false;
        engine::installInput(rt);
        game::registerEconomyTypes(rt.types());
        game::DataGame::reset();
    }
    ~EconomyFixture() override { game::DataGame::reset(); }

    engine::PrefStore& store() { return rt.prefs(); }
    void load(const std::string& json) {
        auto errors = rt.loadSceneFromJson(engine::Json::parse(json), "Test", "test.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    void frame() { rt.frame(1.0f / 60.0f); }
    template <class T>
    T* find(const std::string& path) {
        engine::GameObject* o = rt.findByPath(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Calls a reflected operation as a scene binding or an input script would.
    bool call(engine::Component* c, const std::string& op, engine::Json args = engine::Json::array()) {
        const engine::OperationInfo* info = c->type().findOperation(op);
        if (!info) return false;
        engine::LoadContext ctx;
        info->call(c, args, ctx);
        return ctx.ok();
    }
};

inline const char* kHolder = R"({"name":"Data","tag":"DATA","components":[{"type":"DataGame"}]})";

}  // namespace economy_test
