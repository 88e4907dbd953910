/*
 * Checks that the reachability answer comes from a probe until the static force setting is
 * written, and that "Offline" or "Online" then decides it.
 */
#include <gtest/gtest.h>

#include "engine/core/Address.h"
#include "game/services/Reachability.h"

using game::NetworkReachability;
using game::Reachability;

namespace {

TEST(Reachability, ForcedOnOrOffByTheStaticSettingOtherwiseProbed) {
    engine::Runtime rt{engine::Runtime::Options{}};
    rt.log().echo = false;
    Reachability& r = Reachability::install(rt);
    // Installing twice has to give the same object, or r could differ from the one the static
    // functions use.
    EXPECT_EQ(&Reachability::install(rt), &r);
    EXPECT_EQ(Reachability::internetReachability(), Reachability::probe());

    engine::Address a;
    std::string error;
    ASSERT_TRUE(engine::Address::parse("static:Reachability.force", a, error)) << error;
    engine::LoadContext ctx;
    ASSERT_TRUE(a.write(rt, nullptr, "Offline", ctx));
    EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Reachability::isReachable());
    ASSERT_TRUE(a.write(rt, nullptr, "Online", ctx));
    EXPECT_TRUE(Reachability::isReachable());
    EXPECT_FALSE(a.write(rt, nullptr, "Sometimes", ctx));
}

}  // namespace
