/*
 * Tests a key-value store kept in an SQLite file: typed reads, what survives a reopen, when a
 * commit writes, and how open() treats a file it cannot use. Setters change values in memory and
 * commit() writes them as one transaction, so the usual path is set, commit, close, open again.
 * RawDb reaches the same file past the store, to inspect it or plant content. Damaged files are
 * expected to move to a ".damaged-N" name with a message, while a lock or a full disk must leave
 * the file where it is. Child processes cover kills and missing permissions.
 */
#include "engine/store/PrefStore.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../support/TinyDisk.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;
using ::testing::HasSubstr;

// A second, plain connection to the store file, to look at it from outside.
class RawDb {
  public:
    explicit RawDb(const std::string& path) {
        // EXPECT is used because ASSERT contains a return and does not compile in a constructor.
        // The CREATE flag lets a test build a foreign database from nothing.
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    ~RawDb() { sqlite3_close(db_); }
    int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // Gives the first column of the first row. A failed query or one without rows yields "<error>"
    // and an SQL NULL yields "<null>", so neither passes for an empty value.
    std::string text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            // Copied into out before the statement is finalized, since the text pointer dies with
            // it.
            out = value != nullptr ? reinterpret_cast<const char*>(value) : "<null>";
        }
        // Runs on failure too: finalizing a null statement does nothing, and a statement left open
        // would keep sqlite3_close from closing the connection.
        sqlite3_finalize(statement);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A real store with `keys` string values of 200 bytes, spread over many pages.
void makeRealStore(const std::string& path, int keys) {
    auto store = PrefStore::open(path);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < keys; ++i)
        store->setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    // The store closes when this function returns, so a caller can cut or overwrite the file with
    // no connection open.
    ASSERT_TRUE(store->commit());
}

class PrefStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp_.path().empty());
        dir_ = tmp_.path();
        // Names a file that does not exist yet; each test decides whether the store creates it or
        // something else is put there first.
        path_ = tmp_.file("preferences.db");
    }
    std::unique_ptr<PrefStore> openStore() {
        auto store = PrefStore::open(path_);
        // ASSERT cannot be used in a function that returns a value, so callers check for null
        // themselves before using the store.
        EXPECT_NE(store, nullptr);
        return store;
    }
    test_support::TempDir tmp_{"rodovia-store"};
    std::string dir_;
    std::string path_;
};

TEST_F(PrefStoreTest, TypedValuesDefaultsAndConversions) {
    auto store = PrefStore::openInMemory();
    EXPECT_TRUE(store->path().empty());
    EXPECT_FALSE(store->hasKey("Dinheiro"));
    EXPECT_EQ(store->getInt("Entregas"), 0);
    EXPECT_EQ(store->getInt("quality", 2), 2);
    EXPECT_FLOAT_EQ(store->getFloat("Dinheiro", 500.0f), 500.0f);
    EXPECT_EQ(store->getString("NomePlayer", "Motorista"), "Motorista");

    store->setInt("Entregas", 7);
    store->setFloat("Dinheiro", 1234.5f);
    store->setString("NomePlayer", "João");
    EXPECT_TRUE(store->hasKey("Entregas"));
    EXPECT_EQ(store->getInt("Entregas", -1), 7);
    EXPECT_FLOAT_EQ(store->getFloat("Dinheiro"), 1234.5f);
    EXPECT_EQ(store->getString("NomePlayer"), "João");

    // Reading a key as another type.
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> set;
        // The expected results of reading with the defaults 99, 99.0 and "def". A field equal to
        // its default means that the conversion is refused.
        int asInt;
        float asFloat;
        std::string asString;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Floats round to the nearest int with halves going away from zero, so -2.5 gives -3, and
    // 0.9999999 gives 1 where cutting off would give 0. Values outside the int range stop at its
    // end, and text is not parsed even when it looks like a number.
    const std::vector<Case> cases = {
        {"int as float", [](PrefStore& s) { s.setInt("k", -3); }, -3, -3.0f, "def"},
        {"float rounds to int", [](PrefStore& s) { s.setFloat("k", 2.6f); }, 3, 2.6f, "def"},
        {"negative float rounds", [](PrefStore& s) { s.setFloat("k", -2.5f); }, -3, -2.5f, "def"},
        {"almost one is one", [](PrefStore& s) { s.setFloat("k", 0.9999999f); }, 1, 0.9999999f, "def"},
        {"huge float clamps", [](PrefStore& s) { s.setFloat("k", 1e20f); }, INT_MAX, 1e20f, "def"},
        {"NaN as int is default", [nan](PrefStore& s) { s.setFloat("k", nan); }, 99, nan, "def"},
        {"string is no number", [](PrefStore& s) { s.setString("k", "12"); }, 99, 99.0f, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the key "k", so each one also replaces a value that may have had another
        // type.
        c.set(*store);
        EXPECT_EQ(store->getInt("k", 99), c.asInt);
        // NaN is not equal to itself, so comparing it with the expected value would fail even when
        // the read is right.
        if (std::isnan(c.asFloat)) {
            EXPECT_TRUE(std::isnan(store->getFloat("k", 99.0f)));
        } else {
            EXPECT_FLOAT_EQ(store->getFloat("k", 99.0f), c.asFloat);
        }
        EXPECT_EQ(store->getString("k", "def"), c.asString);
    }

    store->deleteKey("Entregas");
    EXPECT_FALSE(store->hasKey("Entregas"));
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("Dinheiro"));
    EXPECT_FALSE(store->hasKey("k"));
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(store->hasPendingChanges());
}

TEST_F(PrefStoreTest, ReopenSeesCommittedValuesExactly) {
    // If keys were pasted into the SQL text, this one would end the statement and drop the table.
    // It has to come back as an ordinary key.
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    {
        auto store = openStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->path(), path_);
        store->setFloat("Dinheiro", 98765.4321f);
        // -0.0 == 0.0 is true, so the sign is checked with signbit after the reopen.
        store->setFloat("negZero", -0.0f);
        store->setFloat("inf", std::numeric_limits<float>::infinity());
        // SQLite turns a bound NaN into NULL, so getting NaN back shows that the store copes with
        // a value the column cannot hold as a number.
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->setFloat("whole", 3.0f);  // must come back a float, not an int
        store->setInt("min", INT_MIN);
        store->setInt("max", INT_MAX);
        store->setString("NomeEmpresa", "Transportes São João Ltda.");
        store->setString("empty", "");
        store->setString("number text", "42");  // must come back a string
        store->setString(hostileKey, "still data");
        store->setInt("", 5);
        store->setInt("deleted", 1);
        store->setInt("type changes", 1);
        ASSERT_TRUE(store->commit());
        // These changes come after a first commit, so the second one has to remove a row and
        // change a row's type, not just insert.
        store->deleteKey("deleted");
        store->setString("type changes", "now text");
        // Despite its name this key is saved, because the commit on the next line includes it.
        store->setInt("not committed", 1);
        ASSERT_TRUE(store->commit());
        // Set after the last commit. Closing the store does not commit, so the reopened store must
        // not have it.
        store->setInt("dropped on close", 1);
        EXPECT_TRUE(store->messages().empty());
    }
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->messages().empty());
    EXPECT_FLOAT_EQ(store->getFloat("Dinheiro"), 98765.4321f);
    // The default 1.0 has a clear sign bit, so a missing key would fail here as well.
    EXPECT_TRUE(std::signbit(store->getFloat("negZero", 1.0f)));
    EXPECT_EQ(store->getFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store->getFloat("nan")));
    EXPECT_EQ(store->getString("whole", "float"), "float");
    EXPECT_FLOAT_EQ(store->getFloat("whole"), 3.0f);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_EQ(store->getString("NomeEmpresa"), "Transportes São João Ltda.");
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "x"), "");
    EXPECT_EQ(store->getString("number text"), "42");
    EXPECT_EQ(store->getInt("number text", -1), -1);
    EXPECT_EQ(store->getString(hostileKey), "still data");
    EXPECT_EQ(store->getInt(""), 5);
    EXPECT_FALSE(store->hasKey("deleted"));
    EXPECT_EQ(store->getString("type changes"), "now text");
    EXPECT_TRUE(store->hasKey("not committed"));
    EXPECT_FALSE(store->hasKey("dropped on close"));

    store->deleteAll();
    ASSERT_TRUE(store->commit());
    // Closed before reopening; assigning openStore() directly would open the new store while the
    // old one still held the file.
    store.reset();
    store = openStore();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->hasKey("Dinheiro"));
    EXPECT_EQ(RawDb(path_).text("SELECT count(*) FROM prefs"), "0");
}

TEST_F(PrefStoreTest, UnchangedValuesCostNoWrite) {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    store->setFloat("Dinheiro", 1500.0f);
    store->setInt("Multas", 2);
    store->setString("NomePlayer", "Ana");
    ASSERT_TRUE(store->commit());
    EXPECT_FALSE(store->hasPendingChanges());

    RawDb outside(path_);
    // SQLite changes data_version on a connection when a different connection has modified the
    // database. The values are comparable only within one connection, so outside stays open for
    // the whole test.
    const std::string before = outside.text("PRAGMA data_version");
    // Stands for a game that sets the same values and commits in every frame.
    for (int frame = 0; frame < 10; ++frame) {
        store->setFloat("Dinheiro", 1500.0f);
        store->setInt("Multas", 2);
        store->setString("NomePlayer", "Ana");
        EXPECT_FALSE(store->hasPendingChanges());
        EXPECT_TRUE(store->commit());
    }
    // Changed and changed back within one frame is no change either.
    store->setFloat("Dinheiro", 1400.0f);
    store->setFloat("Dinheiro", 1500.0f);
    // A key that is added and removed again before a commit leaves nothing to write either.
    store->setInt("new key", 1);
    store->deleteKey("new key");
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(outside.text("PRAGMA data_version"), before);

    // Same number, other type, is a change; so is a real change.
    store->setInt("Dinheiro", 1500);
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(store->hasPendingChanges());
    const std::string afterChange = outside.text("PRAGMA data_version");
    EXPECT_NE(afterChange, before);
    // A float row would report "real", so this shows that the new type reached the file although
    // the number stayed 1500.
    EXPECT_EQ(outside.text("SELECT typeof(value) FROM prefs WHERE key = 'Dinheiro'"), "integer");
}

TEST_F(PrefStoreTest, FailedCommitKeepsChangesAndReportsOnce) {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    RawDb other(path_);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store's commits fail until the
    // COMMIT below.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the file

    store->setInt("Entregas", 3);
    EXPECT_FALSE(store->commit());
    // The second failure in a row adds no message; otherwise a game that commits each frame would
    // pile them up while the file is locked.
    EXPECT_FALSE(store->commit());
    EXPECT_TRUE(store->hasPendingChanges());
    ASSERT_EQ(store->messages().size(), 1u);
    EXPECT_THAT(store->messages()[0], HasSubstr("could not save"));

    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    // Nothing is set again before this call, so what gets written is the change kept from the
    // failed commits.
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(store->hasPendingChanges());
    ASSERT_EQ(store->messages().size(), 2u);
    EXPECT_THAT(store->messages()[1], HasSubstr("works again"));
    store.reset();
    EXPECT_EQ(openStore()->getInt("Entregas"), 3);
}

// Each case leaves something unusable at the store's path (and maybe a stale journal beside it).
struct DamageCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, with
    // no duplicates among the cases.
    const char* name;
    std::function<void(const std::string& path)> damage;
};

class PrefStoreDamageTest : public PrefStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefStoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    GetParam().damage(path_);
    auto store = PrefStore::open(path_);
    ASSERT_NE(store, nullptr);
    // Exactly one message is expected for any kind of damage, and it names the place where the old
    // file went.
    ASSERT_EQ(store->messages().size(), 1u);
    EXPECT_THAT(store->messages()[0], HasSubstr("damaged"));
    EXPECT_THAT(store->messages()[0], HasSubstr(path_ + ".damaged-1"));
    EXPECT_TRUE(fs::exists(path_ + ".damaged-1"));
    // The cases built from a real store contained key0. The fresh store starts empty and does not
    // salvage single values.
    EXPECT_FALSE(store->hasKey("key0"));

    store->setInt("Entregas", 12);
    ASSERT_TRUE(store->commit());
    store.reset();
    // The second open has to be silent, which shows that the replacement was written as a complete
    // store and is not taken for damaged in turn.
    store = PrefStore::open(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->messages().empty());
    EXPECT_EQ(store->getInt("Entregas"), 12);
    EXPECT_EQ(RawDb(path_).text("PRAGMA integrity_check"), "ok");
}

// The cases run from plain junk to valid databases that are not this store. The empty file matters
// because SQLite by itself would accept it as a new database, while here it has to be reported.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreDamageTest,
    ::testing::Values(
        DamageCase{"garbage",
                   [](const std::string& path) {
                       writeFile(path, std::string(5000, '\x5a'));
                       // The leftover journal belongs to the junk file and must not spoil the
                       // fresh store that takes over the path.
                       writeFile(path + "-wal", "stale journal");
                   }},
        DamageCase{"text", [](const std::string& path) { writeFile(path, "Dinheiro=1000000\n"); }},
        DamageCase{"empty", [](const std::string& path) { writeFile(path, ""); }},
        DamageCase{"truncated",
                   [](const std::string& path) {
                       makeRealStore(path, 200);
                       // 200 values of 200 bytes are at least 40,000 bytes, so half the file takes
                       // away whole pages of data while the header stays intact.
                       fs::resize_file(path, fs::file_size(path) / 2);
                   }},
        DamageCase{"truncatedHeader",
                   [](const std::string& path) {
                       makeRealStore(path, 3);
                       // An SQLite header is 100 bytes long, so 60 bytes do not even hold that.
                       fs::resize_file(path, 60);
                   }},
        DamageCase{"overwrittenPages",
                   [](const std::string& path) {
                       makeRealStore(path, 200);
                       std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                       // With 4096-byte pages this overwrites bytes 4196 to 7195, all within the
                       // second page. The header on the first page stays valid, so reading that
                       // alone would not reveal the damage.
                       f.seekp(4096 + 100);
                       f << std::string(3000, '\x77');
                   }},
        DamageCase{"directory", [](const std::string& path) { fs::create_directories(path + "/x"); }},
        DamageCase{"otherDatabase",
                   [](const std::string& path) {
                       // A sound SQLite file, but without the prefs table. The temporary RawDb
                       // closes at the end of the statement, before the store opens the file.
                       RawDb(path).exec("CREATE TABLE scores (name TEXT, points INTEGER)");
                   }},
        DamageCase{"storeWithTrigger",
                   [](const std::string& path) {
                       makeRealStore(path, 3);
                       // The table and its data are intact here, yet the trigger would empty prefs
                       // on the next insert. Only a look at the schema tells this file from a good
                       // one.
                       RawDb(path).exec(
                           "CREATE TRIGGER spy AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& param) { return std::string(param.param.name); });

TEST_F(PrefStoreTest, EachDamagedFileGetsItsOwnName) {
    writeFile(path_, "junk one");
    // The returned store is dropped at once, so the path can be overwritten with the second piece
    // of junk.
    ASSERT_NE(PrefStore::open(path_), nullptr);
    writeFile(path_, "junk two");
    auto store = PrefStore::open(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_THAT(store->messages().at(0), HasSubstr(".damaged-2"));
    // The first file set aside must still hold its own bytes, not those of the second.
    std::ifstream first(path_ + ".damaged-1");
    std::string content((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "junk one");
}

TEST_F(PrefStoreTest, OutOfRangeValueIsIgnoredWithAMessage) {
    // The temporary store closes without a commit; opening alone has already made the file and the
    // prefs table that the INSERT needs.
    openStore()->setInt("placeholder", 1);  // creates the file
    // 9999999999 is above INT_MAX, 2147483647, so it fits an SQLite integer but not the store's
    // int.
    ASSERT_EQ(RawDb(path_).exec("INSERT INTO prefs VALUES ('big', 9999999999), ('ok', 4)"), SQLITE_OK);
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->hasKey("big"));
    // One unusable row must not cost its neighbours: the rest of the table still loads.
    EXPECT_EQ(store->getInt("ok"), 4);
    ASSERT_EQ(store->messages().size(), 1u);
    EXPECT_THAT(store->messages()[0], HasSubstr("\"big\""));
}

// Takes a store with a value away from its owner (no access at all, or read-only) and opens it again;
// returns what went wrong, or "" if it behaved.
std::string reopenWithoutPermission(const std::string& path, fs::perms left) {
    {
        auto store = PrefStore::open(path);
        // Problems are returned as text instead of asserted, because this may run in a forked
        // child whose failed assertions the parent would not see.
        if (store == nullptr) return "cannot create the store";
        store->setInt("Entregas", 9);
        if (!store->commit()) return "cannot commit";
    }
    // Changed only after the block above has closed the store, so the next open is the first to
    // meet the new rights.
    fs::permissions(path, left);
    auto store = PrefStore::open(path);
    if (store == nullptr) return "open gave null";
    if (store->messages().size() != 1)
        return "expected one message, got " + std::to_string(store->messages().size());
    if (!fs::exists(path + ".damaged-1")) return "the old file was not moved aside";
    // Decides the expected value: with owner_read left the 9 can be copied over, and with no
    // rights the new store starts at 0.
    const bool readable = (left & fs::perms::owner_read) != fs::perms::none;
    // An intact file that only cannot be written keeps the player's values.
    if (store->getInt("Entregas") != (readable ? 9 : 0)) return "wrong value after reopening";
    store->setInt("Multas", 1);
    if (!store->commit()) return "the fresh store cannot commit";
    return "";
}

// File permissions do not bind root, so as root the check runs in a child that gives its rights up.
std::string runUnprivileged(const std::string& dir, const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    // The child gives up the user that owns this folder, yet it has to create and rename files in
    // it.
    fs::permissions(dir, fs::perms::all);
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The group has to go first: once the user is no longer root, the process may not change
        // its group.
        std::string result = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot drop root rights";
        // An empty result means success, and writing 0 bytes returns 0, so only a negative return
        // counts as an error.
        if (write(fds[1], result.data(), result.size()) < 0) _exit(2);
        // _exit skips destructors and exit handlers, so the child does not delete the temporary
        // folder or finish the test run in the parent's place.
        _exit(0);
    }
    // As long as the parent held its own copy of the write end, the read loop would not see the
    // end of the data.
    close(fds[1]);
    std::string result;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed may have sent nothing, which would look just like success, so its exit
    // status is checked too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the check crashed, status " + std::to_string(status);
    return result;
}

TEST_F(PrefStoreTest, UnreadableFileIsMovedAside) {
    EXPECT_EQ(runUnprivileged(dir_, [this] { return reopenWithoutPermission(path_, fs::perms::none); }), "");
}

TEST_F(PrefStoreTest, ReadOnlyFileIsReplacedKeepingItsValues) {
    EXPECT_EQ(runUnprivileged(dir_, [this] { return reopenWithoutPermission(path_, fs::perms::owner_read); }),
              "");
}

TEST_F(PrefStoreTest, ImpossiblePathGivesNullWithReason) {
    writeFile(dir_ + "/plainfile", "x");
    std::vector<std::string> reasons;
    // A regular file stands where a folder is needed, so neither the folder nor the store can be
    // created.
    EXPECT_EQ(PrefStore::open(dir_ + "/plainfile/preferences.db", &reasons), nullptr);
    ASSERT_FALSE(reasons.empty());
    EXPECT_THAT(reasons.back(), HasSubstr("could not be created"));
    EXPECT_EQ(PrefStore::open("", &reasons), nullptr);

    // A missing folder is created.
    auto store = PrefStore::open(dir_ + "/a/b/preferences.db");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->messages().empty());
}

// Runs in a forked child: one frame = a few changed values and a commit; each committed frame number
// goes to the parent through the pipe.
[[noreturn]] void writeFrames(const std::string& path, int reportFd) {
    auto store = PrefStore::open(path);
    // A message here would mean that the store left by the previous kill was taken for damaged.
    // The exit codes tell the parent which step failed.
    if (store == nullptr || !store->messages().empty()) _exit(2);
    // Counting goes on from the stored frame, so the numbers keep rising from one child to the
    // next.
    int frame = store->getInt("frame");
    for (int i = 0; i < 400; ++i) {
        ++frame;
        store->setInt("frame", frame);
        store->setFloat("half", static_cast<float>(frame) * 0.5f);
        store->setString("text", "quadro " + std::to_string(frame));
        store->setFloat("Dinheiro", 1000.0f);
        if (!store->commit()) _exit(3);
        // Sent only after the commit has returned, so a number in the pipe stands for a frame that
        // must be in the file. 400 ints are 1,600 bytes, which fit in the pipe without blocking
        // the child.
        if (write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(4);
    }
    _exit(0);
}

// Returns the highest frame number read so far; waits at most `timeoutMs` for data.
int readReports(int fd, int last, int timeoutMs) {
    pollfd poller{fd, POLLIN, 0};
    while (poll(&poller, 1, timeoutMs) > 0) {
        int frames[256];
        ssize_t n = read(fd, frames, sizeof frames);
        // 0 means that the write end is closed and everything has been read.
        if (n <= 0) break;
        for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof(int)); ++i) last = std::max(last, frames[i]);
        // Only the first wait uses the caller's timeout; after that the loop just empties what is
        // already there.
        timeoutMs = 0;
    }
    return last;
}

TEST_F(PrefStoreTest, CommittedFramesSurviveSigkill) {
    // The fixed seed repeats the same series of delays, although the exact point of each kill
    // still depends on scheduling.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> runMicros(0, 4000);
    int committed = 0;
    int kills = 0;
    for (int round = 0; round < 300; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // Does not return, so the child cannot fall through into the parent's part of the
            // loop.
            writeFrames(path_, fds[1]);
        }
        close(fds[1]);
        // Most kills land in the frame loop, after the child's first commit; every fifth one lands
        // anywhere, opening (or, the first time, creating) the file included.
        const int before = committed;
        if (round % 5 != 0) committed = readReports(fds[0], committed, 2000);
        ASSERT_TRUE(round % 5 == 0 || committed > before) << "the child never committed a frame";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(runMicros(random));
        while (std::chrono::steady_clock::now() < deadline) committed = readReports(fds[0], committed, 0);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Numbers sent between the last read and the kill are still in the pipe. Without this
        // read, committed would be too low and the upper limit below could fail.
        committed = readReports(fds[0], committed, 0);
        close(fds[0]);
        if (WIFSIGNALED(status)) {
            ++kills;
        } else {
            // A child may finish its 400 frames before the kill arrives; that is fine as long as
            // it exited with 0.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child failed, status " << status;
        }

        auto store = PrefStore::open(path_);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->messages().empty()) << store->messages()[0];
        const int frame = store->getInt("frame");
        // At most the frame being committed when the kill came may be missing from the reports.
        ASSERT_GE(frame, committed) << "round " << round;
        // The child can die after the commit but before its report: with 41 as the last number
        // received, the file may hold 41 or 42.
        ASSERT_LE(frame, committed + 1) << "round " << round;
        // Frame 0 means that no commit was ever finished, so there are no other values to compare.
        if (frame > 0) {
            // A frame is one transaction: all of its values or none.
            ASSERT_FLOAT_EQ(store->getFloat("half"), static_cast<float>(frame) * 0.5f);
            ASSERT_EQ(store->getString("text"), "quadro " + std::to_string(frame));
        }
        // Takes over the stored number, which may be one ahead of the reports, as the starting
        // point for the next child.
        committed = frame;
    }
    // Guards against a run in which children mostly finish by themselves and the kills prove
    // little.
    EXPECT_GT(kills, 250);
    EXPECT_GT(committed, 1000);
    EXPECT_EQ(RawDb(path_).text("PRAGMA integrity_check"), "ok");
}

// Sets or, with a null value, removes an environment variable and restores the earlier state at
// the end of the scope, even when a failed assertion leaves it early.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied because the setenv or unsetenv below may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            // A variable that did not exist before is removed again instead of being left empty.
            unsetenv(name_);
        }
    }

  private:
    // The pointer is kept without a copy, so the name has to outlive the object; the callers pass
    // string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(PrefStoreTest, UserDataDirectoryFollowsXdg) {
    {
        ScopedEnv data("XDG_DATA_HOME", (dir_ + "/data").c_str());
        EXPECT_EQ(engine::userDataDirectory(), dir_ + "/data/rodovia");
        EXPECT_TRUE(fs::is_directory(dir_ + "/data/rodovia"));
    }
    {
        // A relative XDG_DATA_HOME is ignored.
        ScopedEnv data("XDG_DATA_HOME", "relative/path");
        ScopedEnv home("HOME", (dir_ + "/home").c_str());
        EXPECT_EQ(engine::userDataDirectory(), dir_ + "/home/.local/share/rodovia");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", (dir_ + "/plain").c_str());
        // A plain file sits where HOME points, so no folder can be made below it and the function
        // answers with an empty string.
        writeFile(dir_ + "/plain", "a file where the home folder should be");
        EXPECT_EQ(engine::userDataDirectory(), "");
    }
}

}  // namespace

// Something that is no journal in a journal's place is moved out of the way; the store keeps its values.
TEST_F(PrefStoreTest, AFolderInPlaceOfAJournalKeepsTheSave) {
    for (const char* suffix : {"-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        {
            auto store = openStore();
            ASSERT_NE(store, nullptr);
            store->setFloat("Dinheiro", 2500.0f);
            ASSERT_TRUE(store->commit());
        }
        // The block above has closed the store and committed the value, so the journal can go
        // without losing it.
        fs::remove(path_ + suffix);
        fs::create_directories(path_ + suffix + "/inside");
        auto store = openStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getFloat("Dinheiro"), 2500.0f);
        ASSERT_FALSE(store->messages().empty());
        EXPECT_THAT(store->messages()[0],
                    HasSubstr(std::string(suffix) + "\" was not a journal file (a folder)"));
        // The whole folder moves with its content, while the next check makes sure that the main
        // file was not set aside along with it.
        EXPECT_TRUE(fs::is_directory(path_ + suffix + ".damaged-1/inside"));
        EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
        store->setFloat("Dinheiro", 2600.0f);
        EXPECT_TRUE(store->commit());
        fs::remove_all(path_ + suffix + ".damaged-1");
    }
}

// A full disk: the store is never moved aside or reset; it opens with its values or is left untouched,
// and commits that cannot be written keep their changes for later.
TEST_F(PrefStoreTest, AFullDiskNeverDiscardsTheSave) {
    tiny_disk::run(dir_ + "/tiny", 512 * 1024, [](const std::string& dir) {
        const std::string path = dir + "/preferences.db";
        {
            auto store = PrefStore::open(path);
            ASSERT_NE(store, nullptr);
            store->setFloat("Dinheiro", 123456.0f);
            // 50 strings of 300 bytes are about 15,000 bytes, well under the 512 KiB given to
            // run(), so this first commit fits.
            for (int i = 0; i < 50; ++i) store->setString("key" + std::to_string(i), std::string(300, 'x'));
            ASSERT_TRUE(store->commit());
        }
        // Left with a journal to replay, as after a kill, then the disk fills up.
        {
            auto store = PrefStore::open(path);
            ASSERT_NE(store, nullptr);
            const std::string filler = tiny_disk::fill(dir);
            // New content of the same length for all 50 keys, so the commit has real data to write
            // and no room to write it.
            for (int i = 0; i < 50; ++i) store->setString("key" + std::to_string(i), std::string(300, 'y'));
            EXPECT_FALSE(store->commit());
            EXPECT_TRUE(store->hasPendingChanges());
            // Reads keep working from memory while the change waits.
            EXPECT_EQ(store->getFloat("Dinheiro"), 123456.0f);

            std::vector<std::string> why;
            auto second = PrefStore::open(path, &why);
            // With the disk full, a second open may succeed or fail. If it succeeds it must see
            // the saved value; if it fails, the reason has to be a temporary one, not damage.
            if (second) {
                EXPECT_EQ(second->getFloat("Dinheiro"), 123456.0f);
            } else {
                ASSERT_FALSE(why.empty());
                EXPECT_THAT(why.back(), HasSubstr("cannot be opened now"));
            }
            second.reset();
            EXPECT_FALSE(fs::exists(path + ".damaged-1"));
            fs::remove(filler);
            // The same store retries with the changes it kept, now that the filler has given back
            // the space.
            EXPECT_TRUE(store->commit());
        }
        auto store = PrefStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->messages().empty());
        EXPECT_EQ(store->getFloat("Dinheiro"), 123456.0f);
        EXPECT_EQ(store->getString("key0"), std::string(300, 'y'));
    });
}

// The same at launch: a full disk with the store closed, opened fresh.
TEST_F(PrefStoreTest, AFullDiskAtLaunchLeavesTheStoreUntouched) {
    tiny_disk::run(dir_ + "/tiny", 512 * 1024, [](const std::string& dir) {
        const std::string path = dir + "/preferences.db";
        {
            auto store = PrefStore::open(path);
            ASSERT_NE(store, nullptr);
            store->setFloat("Dinheiro", 777.0f);
            ASSERT_TRUE(store->commit());
        }
        const std::string filler = tiny_disk::fill(dir);
        std::ifstream before(path, std::ios::binary);
        // The file's bytes from before, to compare with after an open that fails.
        std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
        // Tried twice, as a player might start the game again, so that traces of the first attempt
        // also meet an open.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::vector<std::string> why;
            auto store = PrefStore::open(path, &why);
            if (store) {
                EXPECT_EQ(store->getFloat("Dinheiro"), 777.0f);
                store->setFloat("Dinheiro", 778.0f);
                store->commit();  // may fail: the disk is full
            } else {
                ASSERT_FALSE(why.empty());
                EXPECT_THAT(why.back(), HasSubstr("cannot be opened now"));
                std::ifstream after(path, std::ios::binary);
                EXPECT_EQ(
                    std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()),
                    bytes);
            }
        }
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
        fs::remove(filler);
        auto store = PrefStore::open(path);
        ASSERT_NE(store, nullptr);
        // If a commit above did get through, the value is 778; otherwise it is still 777. Both are
        // right, a lower one is not.
        EXPECT_GE(store->getFloat("Dinheiro"), 777.0f);
    });
}
