/*
 * Checks the static game-data record against the preference store. A test seeds the store or loads
 * a scene with a holder object, runs a frame, then compares the record's fields with the stored
 * keys. After load() and one frame() the record is filled, and a later frame() carries changed
 * fields back to the store, so a frame sits between changing a field and reading its key. The
 * record is static and outlives a runtime, so it has to be reset around a test; the fixture does
 * this, and the one test without the fixture does it by hand.
 */
#include <filesystem>
#include <fstream>

#include "EconomyTestSupport.h"
#include "game/economy/EconomyKeys.h"

using namespace economy_test;
using game::DataGame;
namespace keys = game::keys;

namespace {

using DataGameTest = EconomyFixture;

TEST_F(DataGameTest, FirstRunCreatesEveryCatalogueKeyWithZeroAndOwnsNothing) {
    load(std::string(R"({"objects":[)") + kHolder + "]}");
    frame();
    for (const auto& k : keys::kCatalogue) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(store().hasKey(k.name));
        if (k.type == keys::KeyType::Int) {
            // The fallback of -1 differs from the expected 0, so a fallback handed back cannot
            // pass for a stored zero.
            EXPECT_EQ(store().getInt(k.name, -1), 0);
            EXPECT_EQ(store().getString(k.name, "not a number"), "not a number");  // stored as a number
        } else {
            EXPECT_EQ(store().getFloat(k.name, -1), 0.0f);
        }
    }
    for (int n = 1; n <= keys::kVehicleCount; ++n) {
        ASSERT_TRUE(store().hasKey(keys::carro(n)));
        EXPECT_EQ(store().getFloat(keys::carro(n), -1), 0.0f);
        EXPECT_EQ(*DataGame::carroFloat(n), 0.0f);
    }
    EXPECT_EQ(DataGame::Result, 0.0f);
    EXPECT_TRUE(DataGame::isLoaded());
    // Vehicle numbers start at 1. Just outside the range, 0 and 16 give a null pointer, so a
    // caller with an unchecked number must test the result before reading through it.
    EXPECT_EQ(DataGame::carroFloat(0), nullptr);
    EXPECT_EQ(DataGame::carroFloat(16), nullptr);
}

TEST_F(DataGameTest, StoredValuesFillTheRecordAndAreLeftAsTheyWere) {
    // Keys and fields do not share names: Suspension fills both the rear and the front field,
    // WheelTransform fills RodasIndex, SomObject fills IndexCaixas and Dinheiro fills Result.
    store().setFloat("Suspension", 2.5f);
    store().setInt("WheelTransform", 3);
    store().setInt("SomObject", 4);
    store().setFloat("Dinheiro", -1234.0f);
    store().setFloat("Carro7", 1.0f);
    store().setFloat("SuspBaixa", 1.0f);
    store().setFloat("UsarMedia", 1.0f);
    store().setInt("Entregas", 12);
    load(std::string(R"({"objects":[)") + kHolder + "]}");
    frame();
    EXPECT_EQ(DataGame::SuspensionRear, 2.5f);
    EXPECT_EQ(DataGame::SuspensionFront, 2.5f);
    EXPECT_EQ(DataGame::RodasIndex, 3);
    EXPECT_EQ(DataGame::IndexCaixas, 4);
    EXPECT_EQ(DataGame::Result, -1234.0f);
    EXPECT_EQ(DataGame::Carro7Float, 1.0f);
    // Carro6 was not stored while Carro7 was, so a value read into the neighbouring field would
    // show here.
    EXPECT_EQ(DataGame::Carro6Float, 0.0f);
    EXPECT_EQ(DataGame::BaixaFloat, 1.0f);
    EXPECT_EQ(DataGame::UsarMediaFloat, 1.0f);
    EXPECT_EQ(DataGame::UsarBaixaFloat, 0.0f);
    EXPECT_EQ(DataGame::SelectionIndexCar, 0);
    // Creating the missing keys must not overwrite those already present, even a negative balance.
    EXPECT_EQ(store().getFloat("Dinheiro"), -1234.0f);
    EXPECT_EQ(store().getInt("Entregas"), 12);
}

TEST_F(DataGameTest, StaticRecordIsReachableByAddress) {
    const auto* s = rt.types().findStatic("DataGame");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->instance, &DataGame::data);
    // The write goes through the static member and the read through the reflected address, which
    // proves that both reach the same storage.
    DataGame::Result = 42;
    ASSERT_NE(s->type->findField("Result"), nullptr);
    EXPECT_EQ(*static_cast<float*>(s->type->findField("Result")->address(s->instance)), 42.0f);
}

// A purchase or a prize changes the balance where no payout holder runs; a later scene with its own
// holder reloads the record from the store, so the store must already hold the new balance.
TEST_F(DataGameTest, SecondHolderAfterSceneLoadLeavesOneHolderAndTheBalance) {
    std::string scene = std::string(R"({"objects":[)") + kHolder + R"(, {"name":"Other"}]})";
    load(scene);
    frame();
    // After the second load this pointer serves only for comparison, since the object it points to
    // is gone by then.
    engine::GameObject* first = rt.FindWithTag("DATA");
    DataGame::Result += 5000;  // a prize
    DataGame::Carro3Float = 1;
    frame();
    EXPECT_EQ(store().getFloat("Dinheiro"), 5000.0f);

    load(scene);  // the first holder survives the load; the scene brings a second one
    frame();
    auto holders = rt.FindGameObjectsWithTag("DATA");
    ASSERT_EQ(holders.size(), 1u);
    // The newcomer stays and the older holder is destroyed, not the other way round.
    EXPECT_NE(holders[0], first);
    EXPECT_FALSE(rt.isAlive(first));
    EXPECT_EQ(DataGame::Result, 5000.0f);
    ASSERT_NE(holders[0]->GetComponent<DataGame>(), nullptr);
    EXPECT_TRUE(holders[0]->GetComponent<DataGame>()->Datas.size() == 1);
    EXPECT_TRUE(holders[0]->survivesSceneLoad());

    // The Road scene has no holder, so the one kept from before must do the saving: 5000 - 80 =
    // 4920.
    DataGame::Result -= 80;  // a toll in the next scene
    load(R"({"objects":[{"name":"Road"}]})");
    frame();
    EXPECT_EQ(rt.FindGameObjectsWithTag("DATA").size(), 1u);
    EXPECT_EQ(store().getFloat("Dinheiro"), 4920.0f);
}

TEST_F(DataGameTest, TheOlderDataComponentIsCreatedTheSameWayAndLoadsNothing) {
    // The 700 in the store must not reach the record: Result stays 0 after the frame.
    store().setFloat("Dinheiro", 700.0f);
    std::string scene = R"({"objects":[{"name":"Legacy","tag":"DATA","components":[{"type":"DATA"}]}]})";
    load(scene);
    frame();
    EXPECT_FALSE(DataGame::isLoaded());
    EXPECT_EQ(DataGame::Result, 0.0f);
    load(scene);
    frame();
    EXPECT_EQ(rt.FindGameObjectsWithTag("DATA").size(), 1u);
}

TEST_F(DataGameTest, HolderWithoutTheTagIsReported) {
    // The missing tag costs only a warning; the data is loaded all the same.
    load(R"({"objects":[{"name":"Data","components":[{"type":"DataGame"}]}]})");
    frame();
    EXPECT_TRUE(rt.log().contains("not tagged \"DATA\"", engine::Log::Level::Warning));
    EXPECT_TRUE(DataGame::isLoaded());
}

TEST(DataGameStore, DamagedStoreFileAtStartGivesAFreshStoreAndAFirstRun) {
    auto dir = std::filesystem::temp_directory_path() / ("rodovia_damaged_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto path = (dir / engine::kPrefStoreFileName).string();
    // The file begins like a database, but 5000 filler bytes follow where its contents should be.
    std::ofstream(path, std::ios::binary) << "SQLite format 3" << std::string(5000, '\x7f');
    {
        // The runtime lives in this block so that it, and the store moved into it, are gone before
        // the same path is opened again.
        engine::Runtime rt{engine::Runtime::Options{}};
        rt.log().echo = false;
        engine::installInput(rt);
        game::registerEconomyTypes(rt.types());
        game::DataGame::reset();
        auto store = engine::PrefStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->messages().empty());
        rt.setPrefs(std::move(store));
        ASSERT_TRUE(rt.loadSceneFromJson(engine::Json::parse(std::string(R"({"objects":[)") + kHolder + "]}"),
                                         "T", "t.json")
                        .empty());
        rt.frame(1.0f / 60);
        EXPECT_EQ(DataGame::Result, 0.0f);
    }
    auto reopened = engine::PrefStore::open(path);
    ASSERT_NE(reopened, nullptr);
    // No messages on the second opening shows that the damaged file was replaced on disk, not just
    // ignored in memory.
    EXPECT_TRUE(reopened->messages().empty());
    EXPECT_TRUE(reopened->hasKey("Dinheiro"));
    EXPECT_TRUE(reopened->hasKey("Carro15"));
    game::DataGame::reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
