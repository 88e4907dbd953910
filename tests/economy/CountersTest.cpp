/*
 * Checks how the economy components and the preference store exchange counts and money. The tests
 * put values in the store, load a small scene from inline JSON and step frames, then compare
 * component fields, texts and the store. The store has to be filled before the scene's first
 * frame, because the components take their starting counts from it by then.
 */
#include "EconomyTestSupport.h"
#include "engine/input/Text.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/economy/DescontaColisao.h"
#include "game/economy/ExibirDados.h"
#include "game/economy/Jogador.h"

using namespace economy_test;

namespace {

using CountersTest = EconomyFixture;

// "Multas" is never stored, so its text must turn from "-" to "0", which also shows that a missing
// count is written out. Storing 8 after the first frame leaves the text at 7.
TEST_F(CountersTest, StatisticsScreenShowsTheStoredCountsAsOpenedAndDoesNotRefresh) {
    store().setInt("Colisoes", 7);
    store().setInt("Entregas", 1234);
    load(R"({"objects":[
        {"name":"Stats","components":[{"type":"ExibirDados","Colisoes":"Stats/C","Multas":"Stats/M",
                                       "Entregas":"Stats/E"}],
         "children":[{"name":"C","components":[{"type":"Text","text":"-"}]},
                     {"name":"M","components":[{"type":"Text","text":"-"}]},
                     {"name":"E","components":[{"type":"Text","text":"-"}]}]}]})");
    frame();
    EXPECT_EQ(find<engine::Text>("Stats/C")->text, "7");
    EXPECT_EQ(find<engine::Text>("Stats/M")->text, "0");
    EXPECT_EQ(find<engine::Text>("Stats/E")->text, "1234");
    store().setInt("Colisoes", 8);
    frame();
    EXPECT_EQ(find<engine::Text>("Stats/C")->text, "7");
}

TEST_F(CountersTest, StatisticsScreenWithAMissingTextSaysWhichOne) {
    load(R"({"objects":[{"name":"Stats","components":[{"type":"ExibirDados"}]}]})");
    frame();
    EXPECT_TRUE(rt.log().contains("no text for \"Multas\"", engine::Log::Level::Warning));
}

// A truck with the counter's trigger volume; a car waits 20 m away and drives into it.
TEST_F(CountersTest, CollisionCounterCountsTrafficEnteringItsVolumeUnlessWaiting) {
    // The scenes below use BoxCollider and Rigidbody, so their types are registered before the
    // first load.
    engine::registerPhysicsTypes(rt.types());
    struct Case {
        const char* tag;
        bool wait;
        int counted;
    };
    const Case cases[] = {
        {"Traffic", false, 1},
        {"TrafficCar", false, 1},
        {"Player", false, 0},
        {"Traffic", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.wait ? " while waiting" : ""));
        // Set again for each case, since a counted collision leaves 4 in the store.
        store().setInt("Colisoes", 3);
        engine::Json scene = engine::Json::parse(R"({"objects":[
            {"name":"Truck","components":[{"type":"BoxCollider","isTrigger":true,"size":[3,3,8]},
                                          {"type":"DescontaColisão"}]},
            {"name":"Car","position":[20,0,0],
             "components":[{"type":"Rigidbody","isKinematic":true,"useGravity":false},
                           {"type":"BoxCollider","size":[2,1.5,4]}]}]})");
        scene["objects"][0]["components"][1]["Wait"] = c.wait;
        scene["objects"][1]["tag"] = c.tag;
        load(scene.dump());
        // Runs with the car still at x = 20, clear of the volume, so the counter reads its 3 and
        // the later move is a real entry.
        frame();
        auto* counter = find<game::DescontaColisão>("Truck");
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->Colisoes, 3);
        // The car is 2 wide and now spans x 0 to 2, overlapping the volume's -1.5 to 1.5.
        rt.findByPath("Car")->transform().setPosition(engine::Vector3(1, 0, 0));
        for (int i = 0; i < 5; ++i) frame();  // inside for several steps: one enter
        // The field and the store must agree: 4 for a counted entry, 3 for the player's tag or a
        // waiting counter.
        EXPECT_EQ(counter->Colisoes, 3 + c.counted);
        EXPECT_EQ(store().getInt("Colisoes"), 3 + c.counted);
    }
}

// A negative amount subtracts, so 250 and -50 leave 200, while DataGame's result stays at 0.
TEST_F(CountersTest, PlayerWalletAddsAndIsNotTheBalance) {
    load(R"({"objects":[{"name":"P","components":[{"type":"Jogador"}]}]})");
    auto* j = find<game::Jogador>("P");
    ASSERT_TRUE(call(j, "AdicionarDinDin", {250}));
    ASSERT_TRUE(call(j, "AdicionarDinDin", {-50}));
    EXPECT_EQ(j->Dinheiro(), 200.0f);
    EXPECT_EQ(game::DataGame::Result, 0.0f);
}

}  // namespace
