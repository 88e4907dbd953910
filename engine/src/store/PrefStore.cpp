/*
 * Keeps typed preferences in memory and saves them to an SQLite file in whole transactions. Reads
 * and writes work on current_, while committed_ mirrors what the file is known to hold and dirty_
 * lists the keys where the two differ. commit() writes just the dirty keys and brings committed_
 * up to date after the transaction has succeeded. open() checks an existing file strictly; an
 * unusable one is moved aside and replaced, and one that is busy is left alone. Events worth
 * telling the user are collected in messages_. The last function finds the folder for such data.
 */
#include "engine/store/PrefStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// "RdvP": lets us tell our own file from any other SQLite database at the same path.
constexpr int kApplicationId = 0x52647650;
// Must equal the file's user_version exactly. Raising it makes openExisting treat older stores as
// damaged unless a migration is added.
constexpr int kSchemaVersion = 1;
// The schema text is compared verbatim with what the file holds. A NULL value is a float NaN, which
// SQLite cannot store as a real. (The check is written as "<> 'blob'": an IN list would build a
// temporary table on every write.)
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value CHECK (typeof(value) <> 'blob')) WITHOUT ROWID";
// Opening may wait for another writer to finish; a frame's commit must not stall the game.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kCommitBusyTimeoutMs = 20;
// SQLite names these files after the database, so they have to be moved or removed along with it.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Joins the general text for the code with the connection's own detail when the two differ. The
// detail belongs to the latest call on db, so this must run before another SQLite call replaces
// it. db may be null.
std::string describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && text != detail) text += std::string(" (") + detail + ")";
    }
    return text;
}

// Errors that say nothing about the file itself: trying again later may work, so the file is kept. An
// I/O error is one of them: on a full disk SQLite cannot even set up its journal beside an intact file.
bool isTransient(int rc) {
    // The low byte is the primary code, and extended codes add detail above it.
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, which is SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

// Runs a statement that returns no rows and leaves it ready for the next use.
int runStatement(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    // The reset ends the statement even after an error. Its result counts only if the step
    // succeeded, so the first error is the one kept.
    int resetRc = sqlite3_reset(statement);
    if (rc == SQLITE_DONE) rc = resetRc;
    // Values are bound without being copied, so the pointers to them must not outlast this call.
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Reads a one-row, one-column pragma or query; false (with rc set) if it could not.
bool queryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(statement);
    bool ok = false;
    // The text belongs to the statement, so it is copied into out before the statement is
    // finalized. A NULL column gives an empty string.
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        ok = true;
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row is a failure for these callers, but SQLITE_DONE is no error code, so a general
        // one takes its place.
        rc = SQLITE_ERROR;
    }
    sqlite3_finalize(statement);
    return ok;
}

// Looks at the name itself without following links, so a link whose target is missing still counts
// as taken.
bool exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames a damaged store (and any journal beside it, which must never be replayed onto the fresh
// file) to the first free "<path>.damaged-N".
bool moveAside(const std::string& path, std::string& movedTo, std::string& reason) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".damaged-" + std::to_string(n);
        bool taken = exists(candidate);
        // The journal names must be free too, because the journals move to the same new name and a
        // rename could replace an existing file.
        for (const char* suffix : kJournalSuffixes) taken = taken || exists(candidate + suffix);
        if (taken) continue;
        std::error_code ec;
        fs::rename(path, candidate, ec);
        if (ec) {
            reason = "it could not be renamed to \"" + candidate + "\": " + ec.message();
            return false;
        }
        for (const char* suffix : kJournalSuffixes) {
            if (!exists(path + suffix)) continue;
            fs::rename(path + suffix, candidate + suffix, ec);
            // A journal that cannot be renamed is deleted instead, since leaving it beside the new
            // store is worse than losing it. remove_all sets ec anew, so the check below sees the
            // result of the deletion.
            if (ec) fs::remove_all(path + suffix, ec);
            if (ec) {
                reason = "its journal \"" + path + suffix + "\" could not be moved: " + ec.message();
                return false;
            }
        }
        movedTo = candidate;
        return true;
    }
    reason = "no free \".damaged-N\" name is left beside it";
    return false;
}

// Undoes moveAside when no fresh store could take the file's place: the old file is better than none.
void moveBack(const std::string& movedTo, const std::string& path) {
    std::error_code ec;
    // Never replaces something that has appeared at the path in the meantime.
    if (exists(path)) return;
    fs::rename(movedTo, path, ec);
    if (ec) return;
    for (const char* suffix : kJournalSuffixes)
        if (exists(movedTo + suffix)) fs::rename(movedTo + suffix, path + suffix, ec);
}

// A journal name taken by something that is no journal (a folder, a device): SQLite cannot open the store
// beside it. It holds no saved data, so it is renamed out of the way and the store itself is kept.
bool clearJournalNames(const std::string& path, std::vector<std::string>& notes, std::string& reason) {
    for (const char* suffix : kJournalSuffixes) {
        const std::string journal = path + suffix;
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(journal, ec);
        // A missing name or an ordinary file is fine. A symbolic link is not followed, so it
        // counts as no regular file and is moved.
        if (!fs::exists(st) || fs::is_regular_file(st)) continue;
        std::string movedTo;
        for (int n = 1; n < 10000 && movedTo.empty(); ++n)
            if (!exists(journal + ".damaged-" + std::to_string(n)))
                movedTo = journal + ".damaged-" + std::to_string(n);
        if (!movedTo.empty()) fs::rename(journal, movedTo, ec);
        // Either no free name was found or the rename failed; ec tells which, and its text is
        // added only in the second case.
        if (movedTo.empty() || ec) {
            reason = "\"" + journal + "\" is not a journal file and cannot be moved away" +
                     (ec ? ": " + ec.message() : std::string());
            return false;
        }
        notes.push_back("\"" + journal + "\" was not a journal file (" +
                        (fs::is_directory(st) ? "a folder" : "not a regular file") + "); it was moved to \"" +
                        movedTo + "\" and the saved preferences were kept.");
    }
    return true;
}

// Errors are ignored, as most of these files are usually absent.
void removeWithJournals(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    for (const char* suffix : kJournalSuffixes) fs::remove(path + suffix, ec);
}

// Builds a new store under a temporary name and renames it into place, so a crash during creation
// can never leave a half-made file at `path`.
bool createFresh(const std::string& path, std::string& reason) {
    const std::string temporary = path + ".creating";
    // Clears what an interrupted earlier attempt may have left, so creation starts from nothing.
    removeWithJournals(temporary);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string mode;
    bool ok = rc == SQLITE_OK;
    if (ok) ok = queryText(db, "PRAGMA journal_mode=WAL", mode, rc);
    // When WAL is not possible, SQLite reports the mode it kept instead of an error, so the answer
    // has to be compared.
    if (ok && mode != "wal") {
        ok = false;
        reason = "the file system does not support its journal (mode \"" + mode + "\")";
    }
    if (ok) {
        // The table and both identifying numbers are written in one transaction, as openExisting
        // accepts a file only when it has all three.
        const std::string script = std::string("BEGIN; ") + kCreateTable +
                                   "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
        rc = execute(db, script.c_str());
        ok = rc == SQLITE_OK;
    }
    // Read before closing, because the detail comes from the connection. A reason already set
    // above is kept.
    if (!ok && reason.empty()) reason = describe(db, rc);
    // Must come before the rename: closing the last connection moves the WAL contents into the
    // main file, which is then complete by itself. Closing a null handle does nothing.
    int closeRc = sqlite3_close(db);
    if (ok && closeRc != SQLITE_OK) {
        ok = false;
        reason = sqlite3_errstr(closeRc);
    }
    if (ok) {
        std::error_code ec;
        // Both names are in the same folder, so the rename swaps the finished file in as one step.
        fs::rename(temporary, path, ec);
        if (ec) {
            ok = false;
            reason = ec.message();
        }
    }
    if (!ok) removeWithJournals(temporary);
    return ok;
}

}  // namespace

// Closing does not save: changes made since the last commit() are lost.
PrefStore::~PrefStore() {
    close();
}

// No path is set and no database is opened. With a null db_, commit() skips the file and just
// brings committed_ up to date.
std::unique_ptr<PrefStore> PrefStore::openInMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore);
}

// Opens the store at `path`, creating or replacing the file when needed, and returns null if no
// usable store results. An existing file ends in one of four ways: it is used, left alone because
// it is unavailable for now, replaced with its values carried over, or replaced by an empty store.
// A caller that gets null can read the reasons in failureMessages; otherwise they are in the
// store's messages.
std::unique_ptr<PrefStore> PrefStore::open(const std::string& path,
                                           std::vector<std::string>* failureMessages) {
    std::unique_ptr<PrefStore> store(new PrefStore);
    store->path_ = path;
    const std::string name = "Preference store \"" + path + "\"";
    auto fail = [&](const std::string& message) -> std::unique_ptr<PrefStore> {
        store->addMessage(name + " " + message);
        if (failureMessages != nullptr) {
            // Earlier notes are handed over too, since the store holding them is destroyed on
            // return.
            failureMessages->insert(failureMessages->end(), store->messages_.begin(), store->messages_.end());
        }
        return nullptr;
    };
    if (path.empty()) return fail("has no path.");

    std::error_code ec;
    const fs::path filePath(path);
    // An error here is not checked, as creating the file below would then fail and give the
    // reason.
    if (filePath.has_parent_path()) fs::create_directories(filePath.parent_path(), ec);

    ValueMap carried;
    bool carryOver = false;
    const fs::file_status status = fs::status(filePath, ec);
    // A missing file is the normal first start, even if it also sets ec; other errors mean that
    // the state of the file is unknown and it must not be replaced.
    if (ec && status.type() != fs::file_type::not_found) {
        return fail("cannot be examined: " + ec.message() + ".");
    }
    if (fs::exists(status)) {
        std::string reason;
        std::vector<std::string> notes;
        if (!clearJournalNames(path, notes, reason)) return fail("cannot be opened now: " + reason + ".");
        for (const std::string& note : notes) store->addMessage(name + ": " + note);
        // The default covers the cases below that never reach openExisting, so a folder, a special
        // file or an empty file is moved aside as damaged.
        OpenResult result = OpenResult::Damaged;
        if (fs::is_directory(status)) {
            reason = "a folder is in its place";
        } else if (!fs::is_regular_file(status)) {
            reason = "it is not a regular file";
        } else if (fs::file_size(filePath, ec) == 0 && !ec) {
            // SQLite would take an empty file for an empty database; we never leave one behind.
            reason = "the file is empty";
        } else {
            result = store->openExisting(reason);
        }
        if (result == OpenResult::Ok) return store;
        // The connection must be closed before the file is renamed or given up.
        store->close();
        // Nothing is moved here: the file may be intact, and a later start may open it.
        if (result == OpenResult::Unavailable) return fail("cannot be opened now: " + reason + ".");
        if (result == OpenResult::Unwritable) {
            // openExisting loads the values before it reports Unwritable, so they can be saved
            // here before the maps are cleared.
            carried = store->current_;
            carryOver = true;
        }
        // A damaged file may have yielded some rows before it failed; these must not leak into the
        // new store.
        store->current_.clear();
        store->committed_.clear();
        std::string movedTo;
        std::string moveFailure;
        if (!moveAside(path, movedTo, moveFailure)) {
            return fail("is unusable (" + reason + ") and " + moveFailure + ".");
        }
        std::string freshFailure;
        if (!createFresh(path, freshFailure)) {
            // Puts the old file back, so a failure here does not cost the user the original data.
            moveBack(movedTo, path);
            return fail("is unusable (" + reason + ") and no new store could be created in its place (" +
                        freshFailure + "); the file was left as it was.");
        }
        store->addMessage(name + (carryOver ? " cannot be written (" : " is damaged (") + reason +
                          "); it was moved to \"" + movedTo + "\" and a new store was started" +
                          (carryOver ? " with its values." : "; the saved preferences were reset."));
    } else {
        std::string reason;
        if (!createFresh(path, reason)) return fail("could not be created: " + reason + ".");
    }

    std::string reason;
    // The new file goes through the same checks as an old one, and this call also opens the
    // connection and prepares the statements that the store will use.
    if (store->openExisting(reason) != OpenResult::Ok) {
        store->close();
        return fail("could not be opened after it was created: " + reason + ".");
    }
    if (carryOver) {
        // committed_ is empty at this point, so each carried value becomes dirty and the commit
        // writes them in one transaction.
        for (auto& [key, value] : carried) store->set(key, std::move(value));
        if (!store->commit()) return fail("could not take over the values of the old file.");
    }
    return store;
}

// Opens and verifies the file at path_, then loads its rows into both maps. The cheap identity
// checks come first, then the consistency check, then the settings and statements for writing. On
// any result but Ok the caller must call close(), since the connection may be left open.
// Unwritable means that the content was read correctly but cannot be saved back.
PrefStore::OpenResult PrefStore::openExisting(std::string& reason) {
    // Without the create flag a missing file is an error. SQLite may open a write-protected file
    // for reading only, which is tested further down.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    // Sorts a failure into "try later" or "damaged", which decides whether open() leaves the file
    // or moves it aside.
    auto failed = [&](int code) {
        reason = describe(db_, code);
        return isTransient(code) ? OpenResult::Unavailable : OpenResult::Damaged;
    };
    if (rc != SQLITE_OK) return failed(rc);
    // The file may come from anywhere: no schema-defined code may run, and writes to the schema are
    // refused.
    if (sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK) {
        return failed(sqlite3_errcode(db_));
    }
    rc = sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    if (rc != SQLITE_OK) return failed(rc);

    // The schema must be exactly ours, with nothing (triggers, views, indexes) added.
    sqlite3_stmt* schema = nullptr;
    // This is the first real read of the file, so content that is no database shows up as an error
    // here.
    rc = sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_schema", -1, &schema, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    int objects = 0;
    bool ours = true;
    while ((rc = sqlite3_step(schema)) == SQLITE_ROW) {
        ++objects;
        const unsigned char* type = sqlite3_column_text(schema, 0);
        const unsigned char* objectName = sqlite3_column_text(schema, 1);
        const unsigned char* sql = sqlite3_column_text(schema, 2);
        // The stored SQL must equal kCreateTable to the letter, so changing even a space in that
        // constant makes existing files count as foreign. Automatic indexes have no SQL text and
        // would fail here too; a WITHOUT ROWID table adds none for its primary key.
        ours = ours && type != nullptr && objectName != nullptr && sql != nullptr &&
               std::strcmp(reinterpret_cast<const char*>(type), "table") == 0 &&
               std::strcmp(reinterpret_cast<const char*>(objectName), "prefs") == 0 &&
               std::strcmp(reinterpret_cast<const char*>(sql), kCreateTable) == 0;
    }
    sqlite3_finalize(schema);
    if (rc != SQLITE_DONE) return failed(rc);
    std::string applicationId;
    std::string version;
    if (!queryText(db_, "PRAGMA application_id", applicationId, rc) ||
        !queryText(db_, "PRAGMA user_version", version, rc)) {
        return failed(rc);
    }
    // queryText returns text, so the numbers are compared as strings. The table alone is not
    // enough: both identifying numbers must match as well.
    if (objects != 1 || !ours || applicationId != std::to_string(kApplicationId) ||
        version != std::to_string(kSchemaVersion)) {
        reason = objects == 0 ? "it holds no preferences table" : "it is not a preference store of this game";
        return OpenResult::Damaged;
    }

    std::string check;
    // A sound file gives the single row "ok"; otherwise the first row describes a problem and
    // becomes part of the reason.
    if (!queryText(db_, "PRAGMA quick_check", check, rc)) return failed(rc);
    if (check != "ok") {
        reason = "consistency check failed: " + check;
        return OpenResult::Damaged;
    }

    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    // Setting the journal mode may write to the file, so it is skipped for a read-only one, whose
    // values are still loaded below.
    if (!readOnly) {
        std::string mode;
        if (!queryText(db_, "PRAGMA journal_mode=WAL", mode, rc)) return failed(rc);
        if (mode != "wal") {
            reason = "its journal cannot be used (mode \"" + mode + "\")";
            return OpenResult::Unavailable;
        }
        // In WAL mode NORMAL makes every committed transaction survive the process being killed; only
        // a power cut can lose the last few frames, never corrupt the file. FULL would put an fsync in
        // every frame that changes a value.
        rc = execute(db_, "PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return failed(rc);
    }
    if (!prepareStatements(reason) || !loadRows(reason)) {
        return isTransient(sqlite3_errcode(db_)) ? OpenResult::Unavailable : OpenResult::Damaged;
    }
    // Comes after loadRows on purpose: open() needs the loaded values to carry them into a new
    // file.
    if (readOnly) {
        reason = "the file is read-only";
        return OpenResult::Unwritable;
    }
    // The long wait was for opening; from here on commits run during frames, so the wait becomes
    // short.
    rc = sqlite3_busy_timeout(db_, kCommitBusyTimeoutMs);
    if (rc != SQLITE_OK) return failed(rc);
    return OpenResult::Ok;
}

// Compiles once the statements that commits reuse. If one fails, those already prepared stay in
// their members and close() finalizes them.
bool PrefStore::prepareStatements(std::string& reason) {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    // BEGIN IMMEDIATE takes the write lock at once, so a busy file is noticed before any row is
    // changed. The upsert serves new and existing keys alike, so writeChanges need not know which
    // one it has.
    const Entry entries[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
         "excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (const Entry& entry : entries) {
        // The persistent flag tells SQLite that the statement will be kept and used many times.
        int rc = sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
        if (rc != SQLITE_OK) {
            reason = describe(db_, rc);
            return false;
        }
    }
    return true;
}

// Fills current_ and committed_ with the same values, so a freshly loaded store has nothing to
// save. The column type decides the kind of each value.
bool PrefStore::loadRows(std::string& reason) {
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &rows, nullptr);
    if (rc != SQLITE_OK) {
        reason = describe(db_, rc);
        return false;
    }
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        // The length comes from SQLite and not from a terminating zero, so a key with a zero byte
        // inside is read whole. The same holds for text values below.
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(rows, 0)));
        Value value;
        bool valid = true;
        switch (sqlite3_column_type(rows, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 n = sqlite3_column_int64(rows, 1);
                // SQLite integers have 64 bits: 3000000000 does not fit an int and is refused
                // rather than cut down.
                valid = n >= INT_MIN && n <= INT_MAX;
                value.kind = Kind::Int;
                value.i = static_cast<int>(n);
                break;
            }
            case SQLITE_FLOAT: {
                double d = sqlite3_column_double(rows, 1);
                // Infinities are accepted, but a finite number beyond the float range, such as
                // 1e300, is refused. Converting it would be undefined, hence the 0 below.
                valid = !std::isfinite(d) || std::fabs(d) <= FLT_MAX;
                value.kind = Kind::Float;
                value.f = valid ? static_cast<float>(d) : 0.0f;
                break;
            }
            case SQLITE_NULL:
                value.kind = Kind::Float;
                value.f = std::numeric_limits<float>::quiet_NaN();
                break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
                value.kind = Kind::String;
                value.s.assign(text != nullptr ? text : "",
                               static_cast<size_t>(sqlite3_column_bytes(rows, 1)));
                break;
            }
            // The remaining type is a blob, which the table's own check also forbids.
            default:
                valid = false;
                break;
        }
        if (!valid) {
            addMessage("Preference store \"" + path_ + "\": the value of \"" + key +
                       "\" is out of range for its type and was ignored.");
            // The row is skipped in both maps but stays in the file until the key is set again and
            // committed.
            continue;
        }
        committed_[key] = value;
        current_[key] = std::move(value);
    }
    // Read before the statement is finalized, while the connection still holds the detail of this
    // error.
    if (rc != SQLITE_DONE) reason = describe(db_, rc);
    sqlite3_finalize(rows);
    return rc == SQLITE_DONE;
}

// May be called more than once: finalizing a null statement does nothing, and the pointers are
// cleared. The statements go first because sqlite3_close refuses a connection that still has some.
void PrefStore::close() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &delete_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) {
        // Every statement is finalized, so this cannot be refused; a failed final checkpoint only leaves
        // the WAL file for the next open to replay.
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

// The pointer leads into current_, so use it before the key is changed or removed.
const PrefStore::Value* PrefStore::find(const std::string& key) const {
    auto it = current_.find(key);
    return it != current_.end() ? &it->second : nullptr;
}

// The kind counts as part of the value: the int 1 and the float 1.0 differ, so changing the type
// is saved.
bool PrefStore::sameValue(const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Kind::Int:
            return a.i == b.i;
        case Kind::Float:
            // Bitwise, so that -0 vs 0 is a change and setting NaN again is not.
            return std::bit_cast<std::uint32_t>(a.f) == std::bit_cast<std::uint32_t>(b.f);
        case Kind::String:
            return a.s == b.s;
    }
    return false;
}

int PrefStore::getInt(const std::string& key, int defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr) return defaultValue;
    switch (value->kind) {
        case Kind::Int:
            return value->i;
        case Kind::Float:
            if (std::isnan(value->f)) return defaultValue;
            // INT_MAX has no exact float, so the test uses 2 to the power 31. The next float below
            // it is 2147483520, which fits an int, so the rounding further down cannot overflow.
            if (value->f >= 2147483648.0f) return INT_MAX;
            if (value->f <= -2147483648.0f) return INT_MIN;
            return static_cast<int>(std::lround(value->f));
        case Kind::String:
            break;
    }
    return defaultValue;
}

// Ints are converted and may lose precision above 2 to the power 24: 16777217 becomes 16777216. A
// stored NaN is returned as it is, while getInt replaces it with the default.
float PrefStore::getFloat(const std::string& key, float defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr) return defaultValue;
    switch (value->kind) {
        case Kind::Int:
            return static_cast<float>(value->i);
        case Kind::Float:
            return value->f;
        case Kind::String:
            break;
    }
    return defaultValue;
}

// Numbers are not turned into text; a key that holds one gives the default.
std::string PrefStore::getString(const std::string& key, const std::string& defaultValue) const {
    const Value* value = find(key);
    return value != nullptr && value->kind == Kind::String ? value->s : defaultValue;
}

bool PrefStore::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

void PrefStore::setInt(const std::string& key, int v) {
    Value value;
    value.kind = Kind::Int;
    value.i = v;
    set(key, std::move(value));
}

void PrefStore::setFloat(const std::string& key, float v) {
    Value value;
    value.kind = Kind::Float;
    // One NaN pattern, so that NaN written every frame is not a change every frame.
    value.f = std::isnan(v) ? std::numeric_limits<float>::quiet_NaN() : v;
    set(key, std::move(value));
}

void PrefStore::setString(const std::string& key, const std::string& v) {
    Value value;
    value.kind = Kind::String;
    value.s = v;
    set(key, std::move(value));
}

// The three typed setters end here. Setting an equal value returns early, so code may set the same
// value each frame without causing a write.
void PrefStore::set(const std::string& key, Value v) {
    auto it = current_.find(key);
    if (it != current_.end()) {
        if (sameValue(it->second, v)) return;
        it->second = std::move(v);
    } else {
        current_.emplace(key, std::move(v));
    }
    noteChanged(key);
}

// Removes the key in memory; the row in the file goes with the next commit.
void PrefStore::deleteKey(const std::string& key) {
    if (current_.erase(key) == 0) return;
    noteChanged(key);
}

// Marks each key the file holds for deletion. Keys set since the last commit were never saved, so
// clearing dirty_ is enough to forget them.
void PrefStore::deleteAll() {
    current_.clear();
    dirty_.clear();
    for (const auto& entry : committed_) dirty_.insert(entry.first);
}

// Keeps the rule that dirty_ holds exactly the keys where current_ and committed_ differ. If 5 is
// saved, setting 7 marks the key and setting 5 again unmarks it. A key added and deleted between
// two commits ends up unmarked, being absent from both maps.
void PrefStore::noteChanged(const std::string& key) {
    auto now = current_.find(key);
    auto saved = committed_.find(key);
    bool same = now == current_.end() ? saved == committed_.end()
                                      : saved != committed_.end() && sameValue(now->second, saved->second);
    if (same) {
        dirty_.erase(key);
    } else {
        dirty_.insert(key);
    }
}

// Saves the changed keys and returns false if that failed. On failure dirty_ and committed_ stay
// as they were, so the next call tries the same changes again, along with any newer ones.
bool PrefStore::commit() {
    if (dirty_.empty()) return true;
    std::string reason;
    // Without a database the write is skipped and the changes count as saved.
    if (db_ != nullptr && !writeChanges(reason)) {
        std::string message = "Preference store \"" + path_ +
                              "\": could not save the preferences: " + reason +
                              ". The changes are kept and saving is tried again.";
        // Commits may run each frame, so a failure that repeats with the same text is reported
        // once.
        if (message != lastCommitFailure_) addMessage(message);
        lastCommitFailure_ = std::move(message);
        return false;
    }
    // Runs only after the transaction has succeeded; doing it earlier would make unsaved values
    // look saved.
    for (const std::string& key : dirty_) {
        auto now = current_.find(key);
        if (now != current_.end()) {
            committed_[key] = now->second;
        } else {
            committed_.erase(key);
        }
    }
    dirty_.clear();
    // Tells the user that the trouble is over, and clears the text so that the same failure is
    // reported again if it returns.
    if (!lastCommitFailure_.empty()) {
        addMessage("Preference store \"" + path_ + "\": saving works again.");
        lastCommitFailure_.clear();
    }
    return true;
}

// Writes the dirty keys in one transaction, so the file gets either the whole set or none of it.
// It leaves the maps alone; commit() updates them.
bool PrefStore::writeChanges(std::string& reason) {
    int rc = runStatement(begin_);
    // No transaction was started, so there is nothing to undo. This is the usual way out when
    // another process is writing.
    if (rc != SQLITE_OK) {
        reason = describe(db_, rc);
        return false;
    }
    for (const std::string& key : dirty_) {
        const Value* value = find(key);
        // A dirty key that is missing from current_ was deleted.
        sqlite3_stmt* statement = value != nullptr ? upsert_ : delete_;
        // SQLITE_STATIC means that SQLite does not copy the text. The key lives in dirty_ and the
        // value in current_, and neither changes before runStatement clears the bindings.
        rc = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK && value != nullptr) {
            switch (value->kind) {
                case Kind::Int:
                    rc = sqlite3_bind_int(statement, 2, value->i);
                    break;
                case Kind::Float:
                    rc = std::isnan(value->f)
                             ? sqlite3_bind_null(statement, 2)
                             : sqlite3_bind_double(statement, 2, static_cast<double>(value->f));
                    break;
                case Kind::String:
                    rc = sqlite3_bind_text64(statement, 2, value->s.data(), value->s.size(), SQLITE_STATIC,
                                             SQLITE_UTF8);
                    break;
            }
        }
        if (rc == SQLITE_OK) {
            rc = runStatement(statement);
        } else {
            // The statement never ran, so only its bindings need clearing before it is used again.
            sqlite3_clear_bindings(statement);
        }
        if (rc != SQLITE_OK) break;
    }
    // COMMIT can fail as well, for example on a full disk, so its result goes through the same
    // error path.
    if (rc == SQLITE_OK) rc = runStatement(commit_);
    if (rc != SQLITE_OK) {
        // Must be read before the rollback, which would replace the connection's error text.
        reason = describe(db_, rc);
        // A failed statement may already have ended the transaction; otherwise undo it so the file keeps
        // the last complete frame.
        if (sqlite3_get_autocommit(db_) == 0 && runStatement(rollback_) != SQLITE_OK) {
            reason += "; undoing the partial write also failed";
        }
        return false;
    }
    return true;
}

void PrefStore::addMessage(std::string message) {
    messages_.push_back(std::move(message));
}

// Finds or creates the folder for saved data and returns an empty string if there is none.
// XDG_DATA_HOME comes first, then HOME, then the home folder in the user database.
// XDG_DATA_HOME=/data gives /data/rodovia, while HOME=/home/u alone gives
// /home/u/.local/share/rodovia.
std::string userDataDirectory() {
    std::string base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative path would depend on the current folder, so it is ignored, and so is a relative
    // HOME below.
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        std::string homeDir = home != nullptr && home[0] == '/' ? home : "";
        if (homeDir.empty()) {
            passwd entry{};
            passwd* found = nullptr;
            std::vector<char> buffer(16384);
            // The entry's strings lie inside buffer, so the folder is copied to homeDir while the
            // buffer still exists. A zero result with a null `found` means that the user has no
            // entry.
            if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
                found->pw_dir != nullptr) {
                homeDir = found->pw_dir;
            }
        }
        if (homeDir.empty()) return "";
        base = homeDir + "/.local/share";
    }
    const fs::path directory = fs::path(base) / "rodovia";
    std::error_code ec;
    fs::create_directories(directory, ec);
    // An existing folder is no error for create_directories, so ec stays clear on later starts.
    // The second test makes sure that the name really is a folder.
    if (ec || !fs::is_directory(directory, ec)) return "";
    return directory.string();
}

}  // namespace engine
