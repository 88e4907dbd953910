// Per-frame cost of the preference store against plain SQLite writes, in one run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/store/PrefStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using test_support::TempDir;

// The keys a frame of the career writes: the balance and the fifteen ownership flags.
std::string frameKey(int i) {
    // Index 0 gives "Dinheiro" and index 3 gives "Carro3", so a 16-key run uses suffixes 1 to 15.
    return i == 0 ? "Dinheiro" : "Carro" + std::to_string(i);
}

void storeFrame(benchmark::State& state, bool changed) {
    // Declared before the store, so it is destroyed after it and the directory outlives the open
    // database.
    TempDir dir;
    auto store = engine::PrefStore::open(dir.path() + "/preferences.db");
    if (store == nullptr) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const int keys = static_cast<int>(state.range(0));
    // The argument may not exceed 16, the size of this array. Building the names here keeps string
    // work out of the timed loop.
    std::string names[16];
    for (int i = 0; i < keys; ++i) names[i] = frameKey(i);
    float money = 1000.0f;
    // Stores every key once before timing, so in the unchanged case each later set repeats a value
    // already committed.
    for (int i = 0; i < keys; ++i) store->setFloat(names[i], money);
    store->commit();
    for (auto _ : state) {
        if (changed) money += 1.0f;
        // All values of a frame are set first and share the single commit that follows.
        for (int i = 0; i < keys; ++i) store->setFloat(names[i], money);
        if (!store->commit()) {
            state.SkipWithError("commit failed");
            return;
        }
    }
    // Items are values, not frames: 100 iterations with 16 keys count as 1600.
    state.SetItemsProcessed(state.iterations() * keys);
}

void BM_StoreUnchangedFrame(benchmark::State& state) {
    storeFrame(state, false);
}
void BM_StoreChangedFrame(benchmark::State& state) {
    storeFrame(state, true);
}

// The reference: one autocommitted upsert per value, as a naive per-frame save would do. Arg 1 picks
// the journal: 0 = SQLite's defaults (rollback journal, synchronous FULL), 1 = the store's (WAL, NORMAL).
void sqliteUpsert(benchmark::State& state, bool changed) {
    TempDir dir;
    sqlite3* db = nullptr;
    const std::string path = dir.path() + "/plain.db";
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        (state.range(1) == 1 && sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL",
                                             nullptr, nullptr, nullptr) != SQLITE_OK)) {
        state.SkipWithError("cannot set up the database");
        // SQLite can hand back a handle even when opening fails, so this path closes it too.
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* upsert = nullptr;
    // Prepared once and reused, so parsing the SQL is not timed. The conflict clause relies on key
    // being the primary key.
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    const int keys = static_cast<int>(state.range(0));
    std::string names[16];
    for (int i = 0; i < keys; ++i) names[i] = frameKey(i);
    double money = 1000.0;
    for (auto _ : state) {
        if (changed) money += 1.0;
        for (int i = 0; i < keys; ++i) {
            // SQLITE_STATIC means SQLite keeps the pointer without copying the text, so names must
            // stay alive and unmodified while the statement uses it.
            sqlite3_bind_text(upsert, 1, names[i].data(), static_cast<int>(names[i].size()), SQLITE_STATIC);
            sqlite3_bind_double(upsert, 2, money);
            if (sqlite3_step(upsert) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(upsert);
        }
    }
    state.SetItemsProcessed(state.iterations() * keys);
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

void BM_SqliteUpsertUnchanged(benchmark::State& state) {
    sqliteUpsert(state, false);
}
void BM_SqliteUpsertChanged(benchmark::State& state) {
    sqliteUpsert(state, true);
}

BENCHMARK(BM_StoreUnchangedFrame)->Arg(1)->Arg(16);
BENCHMARK(BM_StoreChangedFrame)->Arg(1)->Arg(16);
// Each pair is the number of keys, then the journal mode. Sixteen keys run only with the WAL
// setting.
BENCHMARK(BM_SqliteUpsertUnchanged)->Args({1, 0})->Args({1, 1})->Args({16, 1});
BENCHMARK(BM_SqliteUpsertChanged)->Args({1, 0})->Args({1, 1})->Args({16, 1});

}  // namespace

BENCHMARK_MAIN();
