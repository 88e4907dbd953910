#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RunnerTelemetry.h"
#include "engine/store/PrefStore.h"

namespace {

using e2e::json;
using Clock = std::chrono::steady_clock;

struct Seen {
    double balance = -1;  // the last balance a completed frame reported
    int collisions = -1;
    int lines = 0;
    double firstLine = -1;  // seconds from the start to the first line
};

// Starts the runner with `args`, reads its telemetry until `lifetime` has passed, then kills it with
// SIGKILL. A telemetry line is written only after its frame was committed to the store, so the last
// complete line is a floor for what the store must hold.
Seen runAndKill(const std::vector<std::string>& args, std::chrono::microseconds lifetime) {
    Seen seen;
    const auto start = Clock::now();
    e2e::runUntilKilled(
        args,
        [&](const json& line) {
            if (seen.lines == 0) seen.firstLine = std::chrono::duration<double>(Clock::now() - start).count();
            seen.balance = line["values"]["static:DataGame.Result"].get<double>();
            seen.collisions = line["values"]["Truck:DescontaColisão.Colisoes"].get<int>();
            ++seen.lines;
            return true;
        },
        Clock::now() + lifetime);
    return seen;
}

// One lane: kills the runner again and again on its own store, checking the store after every kill.
struct Lane {
    int kills = 0;
    int framesSeen = 0;
    double balance = 0;
    int collisions = 0;
    std::string failure;
};

void runLane(Lane& lane, const std::filesystem::path& dir, const std::string& script, unsigned seed,
             Clock::time_point until, int maxKills) {
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "DataSession",
                                     "--content",
                                     std::string(RODOVIA_SOURCE_DIR) + "/tests/e2e/data_content",
                                     "--frames",
                                     "100000",
                                     "--prefs",
                                     dir.string(),
                                     "--input",
                                     script,
                                     "--watch",
                                     "static:DataGame.Result,Truck:DescontaColisão.Colisoes",
                                     "--telemetry",
                                     "-"};
    std::mt19937 random(seed);
    // The runner needs about 0.15 s to start on an idle machine and far longer on a busy one: the kills
    // are spread over its start and its first 0.3 s of frames, the start taken as this lane last saw it
    // (a run killed before its first line shows the start is longer than that run lived).
    double startup = 0.15;
    const auto path = (dir / engine::kPrefStoreFileName).string();
    while (lane.kills < maxKills && Clock::now() < until) {
        std::uniform_int_distribution<int> lifetimeUs(60000, static_cast<int>((startup + 0.3) * 1e6));
        const int lifetime = lifetimeUs(random);
        Seen seen = runAndKill(args, std::chrono::microseconds(lifetime));
        startup = seen.lines > 0 ? seen.firstLine : std::max(startup, lifetime * 1e-6);
        ++lane.kills;
        lane.framesSeen += seen.lines;
        std::string after = " after kill " + std::to_string(lane.kills) + " in " + dir.string();
        std::vector<std::string> why;
        auto store = engine::PrefStore::open(path, &why);
        if (!store) return void(lane.failure = "the store cannot be opened" + after);
        if (!store->messages().empty()) return void(lane.failure = store->messages()[0] + after);
        // Nothing from before the last completed frame is lost, and nothing goes backwards.
        double balance =
            store->getFloat("Dinheiro", 0);  // a run killed before its first frame stores nothing
        int collisions = store->getInt("Colisoes", 0);
        if (seen.lines > 0 && (balance < seen.balance || collisions < seen.collisions))
            return void(lane.failure = "stored " + std::to_string(balance) + "/" +
                                       std::to_string(collisions) + " but a completed frame showed " +
                                       std::to_string(seen.balance) + "/" + std::to_string(seen.collisions) +
                                       after);
        if (balance < lane.balance || collisions < lane.collisions)
            return void(lane.failure = "the stored values went backwards" + after);
        // Every payment is a multiple of 200: anything else is a torn or mixed-up value. The balance is a
        // float, so that only holds while it is an exact whole number (below 2^24).
        if (balance < 16777216.0 && static_cast<long long>(balance) % 200 != 0)
            return void(lane.failure = "stored balance " + std::to_string(balance) + after);
        lane.balance = balance;
        lane.collisions = collisions;
    }
}

TEST(DataKill, BalanceAndCountersSurviveKillNineAtRandomMoments) {
    auto dir = e2e::tempDir("data_kill");
    // A job is paid every 50 ms of game time; a traffic car crosses the truck's volume once a second.
    json script = json::array();
    const char* operations[] = {"MercadoTia3200",    "AlphaTransportes3600", "Restaurante1400",
                                "Restaurante1000",   "Hospital2800",         "Porto4200",
                                "FazendaCorvelo4600"};
    for (int k = 1; k <= 1000; ++k)
        script.push_back({{"t", 0.05 * k}, {"call", std::string("Pay:Dinheiro.") + operations[k % 7]}});
    std::ofstream(dir / "session.json") << script.dump();

    const int laneCount = 4;
    std::vector<Lane> lanes(laneCount);
    std::vector<std::thread> threads;
    auto until = Clock::now() + std::chrono::seconds(40);
    for (int i = 0; i < laneCount; ++i) {
        auto laneDir = dir / ("lane" + std::to_string(i));
        std::filesystem::create_directories(laneDir);
        threads.emplace_back(runLane, std::ref(lanes[i]), laneDir, (dir / "session.json").string(), 1000u + i,
                             until, 100);
    }
    for (auto& t : threads) t.join();
    int kills = 0, frames = 0;
    for (const Lane& lane : lanes) {
        EXPECT_EQ(lane.failure, "");
        EXPECT_GT(lane.balance, 0);
        EXPECT_GT(lane.collisions, 0);
        kills += lane.kills;
        frames += lane.framesSeen;
    }
    EXPECT_GE(kills, 200);
    std::printf("%d kills, %d frames seen\n", kills, frames);
    EXPECT_GT(frames, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
