// The preference store: typed int/float/string values by key that the game reads and writes every
// frame. Every value lives in memory, so reads never touch the disk; commit() writes the keys that
// really changed since the last commit in one SQLite transaction (WAL journal), so a committed frame
// survives the process being killed and a crash mid-commit never corrupts the file. A damaged or
// foreign file is moved aside and reported instead of stopping the game.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The store's file name inside the user data directory (or the folder given with --prefs).
inline constexpr const char* kPrefStoreFileName = "preferences.db";

class PrefStore {
  public:
    // Opens (creating if needed, with its folder) the store file. A damaged or unreadable file is moved
    // aside (renamed with a ".damaged-N" suffix, its journal files with it), reported through
    // messages(), and a fresh store replaces it; an intact file that can no longer be written is
    // moved aside the same way but its values are carried over. Never throws. Returns nullptr only if
    // not even a fresh file can be created, or the file cannot be used just now (held by another
    // program, disk full), which leaves the file alone. The reasons then go to `failureMessages` when
    // given, and the caller can fall back to openInMemory().
    static std::unique_ptr<PrefStore> open(const std::string& path,
                                           std::vector<std::string>* failureMessages = nullptr);
    // A store that keeps its values for this run only (commit() always succeeds).
    static std::unique_ptr<PrefStore> openInMemory();

    // Closes the file; changes not committed by then are dropped, like the rest of an unfinished frame.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A key holds one type at a time. Reading it as another type converts numbers the way a player
    // would expect: an int reads as the same float, a float reads as the nearest int (clamped to the
    // int range; NaN gives the default). A string never reads as a number and a number never reads as
    // a string: those give the default.
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    bool hasKey(const std::string& key) const;

    // Setting the value a key already holds (same type, same bits) changes nothing and costs no write.
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes every real change since the last commit in one transaction. A key changed and changed
    // back before the commit is no change. Returns false (and adds a message) if the write failed; the
    // changes then stay pending for the next commit.
    bool commit();
    bool hasPendingChanges() const { return !dirty_.empty(); }

    // What went wrong on open/commit, for the log. A failure repeated on every frame is reported once.
    const std::vector<std::string>& messages() const { return messages_; }
    // The store file; empty for an in-memory store.
    const std::string& path() const { return path_; }

  private:
    enum class Kind { Int, Float, String };
    struct Value {
        Kind kind = Kind::Int;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };
    using ValueMap = std::unordered_map<std::string, Value>;
    // Damaged: move aside, start fresh. Unwritable: intact but read-only; move aside, carry the values
    // over. Unavailable: held by another program or out of memory/disk; leave the file alone.
    enum class OpenResult { Ok, Damaged, Unwritable, Unavailable };

    PrefStore() = default;
    static bool sameValue(const Value& a, const Value& b);
    const Value* find(const std::string& key) const;
    void set(const std::string& key, Value v);
    void noteChanged(const std::string& key);
    void addMessage(std::string message);

    OpenResult openExisting(std::string& reason);
    bool prepareStatements(std::string& reason);
    bool loadRows(std::string& reason);
    bool writeChanges(std::string& reason);
    void close();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;

    ValueMap current_;                       // what the game sees
    ValueMap committed_;                     // what the file holds
    std::unordered_set<std::string> dirty_;  // keys where the two differ
    std::vector<std::string> messages_;
    std::string lastCommitFailure_;
};

// The per-user data directory: $XDG_DATA_HOME/rodovia (when that is an absolute path) or
// ~/.local/share/rodovia, created if missing. Empty if no home directory can be found or the folder
// cannot be created.
std::string userDataDirectory();

}  // namespace engine
