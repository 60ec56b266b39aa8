#include "platform/store/key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <system_error>

#include "platform/store/sqlite/folder_lock.h"
#include "platform/store/sqlite/sqlite_calls.h"
#include "platform/store/save_folder.h"
#include "platform/store/sqlite/store_file.h"
#include "platform/store/value_codec.h"
#include "platform/text/quote_for_line.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using namespace platform::sqlite;
using namespace platform::store_file;
using namespace platform::value_codec;

// A path for a message line: quoted, control characters escaped, long enough to find the file.
std::string shown(const fs::path& path) { return quoteForLine(path.string(), 400); }

constexpr const char* kUpsert =
    "INSERT INTO store(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Names the game's own passing files in the save folder carry beside the store file's name.
constexpr const char* kNewSuffix = ".new";          // a new store being built
constexpr const char* kExamineSuffix = ".examine";  // a copy being examined

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Whether the schema is one of the game's own: the store with its ghosts' table, or a store from
// before that table.
bool isOwnSchema(Schema schema) { return schema == Schema::Exact || schema == Schema::WithoutGhosts; }

// The ghosts' rows whose data is a blob; none while the table is not there yet. With `salvage`
// (a damaged store, whatever else its schema holds), the rows read before a damaged page stops the
// reading; a damaged ghost itself is the game's to drop.
std::map<std::string, std::vector<std::uint8_t>, std::less<>> readGhostRows(sqlite3* db, bool salvage = false) {
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> ghosts;
    try {
        if (!salvage && readSchema(db) != Schema::Exact) return ghosts;
        Statement rows = prepare(db, "SELECT key, data FROM ghosts");
        while (step(db, rows.get())) {
            if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT || sqlite3_column_type(rows.get(), 1) != SQLITE_BLOB) continue;
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(rows.get(), 1));
            const int size = sqlite3_column_bytes(rows.get(), 1);
            ghosts.emplace(columnText(rows.get(), 0), std::vector<std::uint8_t>(data, data + size));
        }
    } catch (const SqliteFailure&) {
        if (!salvage) throw;
    }
    return ghosts;
}

// Writes the changed ghosts inside a write-through's transaction (making their table in a store
// from before it).
void writeGhostRows(sqlite3* db, const std::map<std::string, std::vector<std::uint8_t>, std::less<>>& ghosts,
                    const std::set<std::string, std::less<>>& changed) {
    if (readSchema(db) == Schema::WithoutGhosts) run(db, kCreateGhostsTable);
    Statement upsert = prepare(db, "INSERT INTO ghosts(key, data) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET data = excluded.data");
    Statement erase = prepare(db, "DELETE FROM ghosts WHERE key = ?1");
    for (const std::string& key : changed) {
        const auto found = ghosts.find(key);
        sqlite3_stmt* statement = found == ghosts.end() ? erase.get() : upsert.get();
        sqlite3_reset(statement);
        bindText(db, statement, 1, key);
        if (found != ghosts.end()) {
            const auto& bytes = found->second;
            // An empty vector's data() may be null, which SQLite would bind as NULL.
            static constexpr std::uint8_t kNothing = 0;
            const int rc = sqlite3_bind_blob(statement, 2, bytes.empty() ? &kNothing : bytes.data(),
                                             static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            if (rc != SQLITE_OK) fail(db, rc);
        }
        step(db, statement);
    }
}

}  // namespace

void KeyValueStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

KeyValueStore::KeyValueStore(fs::path path, Database db, std::map<std::string, Value, std::less<>> values)
    : path_(std::move(path)), db_(std::move(db)), values_(std::move(values)) {}

KeyValueStore::~KeyValueStore() = default;

KeyValueStore::Database KeyValueStore::connect(const fs::path& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) fail(raw, rc);
    // The file is outside input: its schema may not run functions or break the file by writes.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), 2000);
    return db;
}

// What examining a file found: nothing to lose (missing, or empty), a sound store with its values,
// or damage with the values that could still be read.
struct KeyValueStore::Examined {
    enum class Verdict { New, Sound, Damaged };
    Verdict verdict = Verdict::New;
    std::string damage;  // why, when damaged
    Values values;       // all rows when sound; the readable ones when damaged
    Ghosts ghosts;       // when damaged, the ghosts' rows that could still be read
};

namespace {

// A path for the log line's "kept as".
std::string asideName(const fs::path& aside) { return quoteForLine(aside.filename().string(), 200); }

}  // namespace

KeyValueStore::Database KeyValueStore::connectImmutable(const fs::path& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(immutableUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) fail(raw, rc);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return db;
}

KeyValueStore::Values KeyValueStore::readRows(sqlite3* db, bool salvage) {
    const auto decodeRow = [](sqlite3_stmt* row) -> Value {
        const std::string type = columnText(row, 1);
        const int storage = sqlite3_column_type(row, 2);
        if (type == kNumber && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            const double value = sqlite3_column_double(row, 2);
            if (std::isfinite(value)) return value;
        } else if (type == kBoolean && storage == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value == 0 || value == 1) return value == 1;
        } else if (type == kNumbers && storage == SQLITE_TEXT) {
            if (auto values = decodeNumbers(columnText(row, 2))) return std::move(*values);
        } else if (type == kBooleans && storage == SQLITE_TEXT) {
            if (auto values = decodeBooleans(columnText(row, 2))) return std::move(*values);
        }
        return Unreadable{};
    };
    Values values;
    try {
        // A plain scan of the table itself: its key index and the free-page list play no part.
        Statement rows = prepare(db, "SELECT key, type, value FROM store");
        while (step(db, rows.get())) {
            if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) continue;
            Value value = decodeRow(rows.get());
            if (salvage && std::holds_alternative<Unreadable>(value)) continue;
            values.emplace(columnText(rows.get(), 0), std::move(value));
        }
    } catch (const SqliteFailure&) {
        if (!salvage) throw;
    }
    return values;
}

KeyValueStore::Examined KeyValueStore::examineConnection(sqlite3* db, const fs::path& path) {
    Examined found;
    const auto damaged = [&](std::string why, bool salvage) {
        found.verdict = Examined::Verdict::Damaged;
        found.damage = std::move(why);
        found.values.clear();
        found.ghosts.clear();
        if (!salvage) return found;
        try {
            const Schema schema = readSchema(db);
            if (isOwnSchema(schema) || schema == Schema::StoreAndMore) {
                found.values = readRows(db, true);
                found.ghosts = readGhostRows(db, true);
            }
        } catch (const SqliteFailure&) {
            // No schema to find the table by: nothing could be read.
        }
        return found;
    };
    try {
        checkIntegrity(db);
        // SQLite takes a file too short for one page as an empty database, and would write over it.
        Statement pages = prepare(db, "PRAGMA page_count");
        step(db, pages.get());
        const sqlite3_int64 pageCount = sqlite3_column_int64(pages.get(), 0);
        pages.reset();
        std::error_code sizeError;
        const auto bytes = fs::file_size(path, sizeError);
        if (pageCount == 0 && !sizeError && bytes > 0)
            return damaged(std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes") + " long, no database", false);
        if (const std::string problem = headerProblem(path); !problem.empty()) return damaged(problem, true);
        switch (readSchema(db)) {
            case Schema::Empty:
                // Making the table is the transaction that gives a new file its first page, so a
                // database with pages and no table was made by something else.
                if (pageCount > 0) return damaged("a database with no store in it", false);
                return found;
            case Schema::Exact:
            case Schema::WithoutGhosts:
                found.verdict = Examined::Verdict::Sound;
                found.values = readRows(db, false);
                return found;
            case Schema::StoreAndMore: return damaged("holds schema objects the game did not make", true);
            case Schema::Other: return damaged("holds another table layout", false);
        }
    } catch (const DamagedStore& e) {
        return damaged(e.what(), true);
    } catch (const SqliteFailure& e) {
        if (!isDamage(e.code)) throw;
        return damaged(e.what(), true);
    }
    return found;
}

KeyValueStore::Examined KeyValueStore::examine(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    const fs::path journal = hotJournal(path);
    if (journal.empty()) return examineConnection(connectImmutable(path).get(), path);
    // An interrupted save: SQLite rolls the file back from its journal before anything reads it.
    // A copy of the pair is rolled back instead, until the file is known to be a store.
    const fs::path copy = path.string() + kExamineSuffix;
    const fs::path copyJournal = copy.string() + "-journal";
    removeQuietly(copyJournal);
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    fs::copy_file(journal, copyJournal, fs::copy_options::overwrite_existing);
    Examined found;
    try {
        found = examineConnection(connect(copy).get(), copy);
    } catch (...) {
        removeQuietly(copy);
        removeQuietly(copyJournal);
        throw;
    }
    removeQuietly(copy);
    removeQuietly(copyJournal);
    return found;
}

void KeyValueStore::upsertRow(sqlite3* db, sqlite3_stmt* upsert, const std::string& key, const Value& value) {
    sqlite3_reset(upsert);
    bindText(db, upsert, 1, key);
    int rc = SQLITE_OK;
    if (const auto* number = std::get_if<double>(&value)) {
        bindText(db, upsert, 2, kNumber);
        rc = sqlite3_bind_double(upsert, 3, *number);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        bindText(db, upsert, 2, kBoolean);
        rc = sqlite3_bind_int(upsert, 3, *flag ? 1 : 0);
    } else if (const auto* numbers = std::get_if<std::vector<double>>(&value)) {
        bindText(db, upsert, 2, kNumbers);
        bindText(db, upsert, 3, encodeNumbers(*numbers));
    } else if (const auto* flags = std::get_if<std::vector<bool>>(&value)) {
        bindText(db, upsert, 2, kBooleans);
        bindText(db, upsert, 3, encodeBooleans(*flags));
    }
    if (rc != SQLITE_OK) fail(db, rc);
    step(db, upsert);
}

void KeyValueStore::buildStore(const fs::path& path, const Values& values, const Ghosts& ghosts) {
    Database db = connect(path);
    run(db.get(), "PRAGMA journal_mode=DELETE");
    run(db.get(), "PRAGMA synchronous=FULL");
    run(db.get(), "BEGIN IMMEDIATE");
    createSchema(db.get());
    Statement upsert = prepare(db.get(), kUpsert);
    for (const auto& [key, value] : values)
        if (!std::holds_alternative<Unreadable>(value)) upsertRow(db.get(), upsert.get(), key, value);
    upsert.reset();
    std::set<std::string, std::less<>> ghostKeys;
    for (const auto& entry : ghosts) ghostKeys.insert(entry.first);
    writeGhostRows(db.get(), ghosts, ghostKeys);
    run(db.get(), "COMMIT");
}

std::unique_ptr<KeyValueStore> KeyValueStore::openWithoutSaving(const fs::path& path) {
    // Read through SQLite's locks, so a save the other copy is making is seen whole or not at all;
    // anything odd about the file is the other copy's to mend.
    Values values;
    Ghosts ghosts;
    Database db;
    try {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) fail(raw, rc);
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_busy_timeout(db.get(), 2000);
        if (headerProblem(path).empty() && isOwnSchema(readSchema(db.get()))) {
            values = readRows(db.get(), true);
            ghosts = readGhostRows(db.get());
        }
    } catch (const SqliteFailure&) {
        values.clear();
        ghosts.clear();
    }
    std::cerr << "save store: " << shown(path)
              << " is open in another copy of the game; this one plays on without saving\n";
    auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(path, nullptr, std::move(values)));
    store->ghosts_ = std::move(ghosts);
    store->savesBlocked_ = true;
    store->notice_ = Notice{Notice::Kind::OpenElsewhere,
                            "The career is open in another copy of the game: this one plays without saving."};
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& directory, const std::string& name,
                                                   std::string& error) {
    if (!makeSaveFolder(directory, error)) return nullptr;
    std::error_code ec;
    const fs::path path = directory / (name + ".sqlite");
    // SQLite would block for ever reading a FIFO, and must not take a device or a folder for a
    // store; such a thing is the player's, so it is neither used nor moved. A symbolic link is
    // followed only to a regular file that exists: SQLite would make a file where a link to
    // nothing points.
    const fs::file_status own = fs::symlink_status(path, ec);
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_symlink(own) && !fs::exists(status)) {
        error = "cannot open " + shown(path) + ": it is a link to " + shown(fs::read_symlink(path, ec)) +
                ", which does not exist";
        return nullptr;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "cannot open " + shown(path) + ": it is not a regular file";
        return nullptr;
    }

    FolderLock lock = lockFolder(directory / (name + ".lock"));
    if (lock.state == FolderLock::State::HeldElsewhere) return openWithoutSaving(path);

    // Passing files a killed run may have left: only ever the game's own.
    const fs::path building = path.string() + kNewSuffix;
    for (const fs::path& stale : {building, fs::path(building.string() + "-journal"),
                                  fs::path(path.string() + kExamineSuffix),
                                  fs::path(path.string() + kExamineSuffix + "-journal")})
        removeQuietly(stale);

    // Opens the examined, sound (or new) store for use.
    std::string writeProblem;  // why a sound store cannot be written just now
    Examined found;
    const auto openSound = [&]() -> std::unique_ptr<KeyValueStore> {
        writeProblem.clear();
        Database db = connect(path);
        run(db.get(), "PRAGMA journal_mode=DELETE");
        run(db.get(), "PRAGMA synchronous=FULL");
        if (found.verdict == Examined::Verdict::New) {
            if (readSchema(db.get()) != Schema::Empty) throw DamagedStore("changed while it was opened");
            // One transaction, however many tables: the file never holds half a schema.
            run(db.get(), "BEGIN IMMEDIATE");
            createSchema(db.get());
            run(db.get(), "COMMIT");
        } else if (readSchema(db.get()) == Schema::WithoutGhosts) {
            // An older store gains the ghosts' table; when it cannot be written now, the first
            // write-through with a ghost makes it.
            try {
                run(db.get(), kCreateGhostsTable);
            } catch (const SqliteFailure&) {
            }
        }
        Values values = readRows(db.get(), false);
        Ghosts ghosts = readGhostRows(db.get());
        try {
            probeWrite(db.get());
        } catch (const SqliteFailure& e) {
            // SQLite refusing to write a file the permissions allow: its format is one SQLite only
            // reads, so no save could ever land. Anything else (permissions, a full disk, another
            // process holding the lock) may pass; the store is kept and saves try again.
            if (e.code == SQLITE_READONLY && mayWrite(path)) {
                found.values = std::move(values);
                throw DamagedStore(std::string("in a format SQLite reads but never writes: ") + e.what());
            }
            writeProblem = e.what();
        }
        auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(path, std::move(db), std::move(values)));
        store->stored_ = store->values_;
        store->ghosts_ = std::move(ghosts);
        store->lock_ = std::move(lock.file);
        return store;
    };

    try {
        found = examine(path);
        if (found.verdict != Examined::Verdict::Damaged) {
            auto store = openSound();
            if (!writeProblem.empty()) {
                std::cerr << "save store: cannot write " << shown(path) << " now (" << writeProblem
                          << "); the career is kept in memory and each save tries again\n";
                store->failureSaid_ = true;
                store->setFailureNotice(writeProblem);
            }
            return store;
        }
    } catch (const DamagedStore& e) {
        found.verdict = Examined::Verdict::Damaged;
        found.damage = e.what();
    } catch (const SqliteFailure& e) {
        if (!isDamage(e.code)) {
            error = "cannot open " + shown(path) + ": " + e.what();
            return nullptr;
        }
        found.verdict = Examined::Verdict::Damaged;
        found.damage = e.what();
    } catch (const fs::filesystem_error& e) {
        error = "cannot open " + shown(path) + ": " + e.code().message();
        return nullptr;
    }

    // The new store is complete on disk, under its passing name, before the damaged file is kept
    // aside and the new one renamed over it: a crash at any step leaves one of the two in place.
    std::erase_if(found.values, [](const auto& entry) { return std::holds_alternative<Unreadable>(entry.second); });
    fs::path aside;
    try {
        buildStore(building, found.values, found.ghosts);
        aside = keepAside(path);
        syncFolder(directory);
        fs::rename(building, path);
        syncFolder(directory);
    } catch (const std::runtime_error& e) {
        removeQuietly(building);
        removeQuietly(building.string() + "-journal");
        error = shown(path) + " is damaged (" + found.damage + ") and cannot be replaced by a new store: " + e.what();
        return nullptr;
    }
    const std::size_t kept = found.values.size();
    std::unique_ptr<KeyValueStore> store;
    try {
        found.verdict = Examined::Verdict::Sound;
        store = openSound();
    } catch (const std::runtime_error& e) {
        error = shown(path) + " is damaged (" + found.damage + "); kept as " + asideName(aside) +
                ", but the new store cannot be opened: " + e.what();
        return nullptr;
    }
    std::cerr << "save store: " << shown(path) << " is damaged (" << found.damage << "); kept as "
              << asideName(aside) << ", starting a new store with the " << kept
              << (kept == 1 ? " value" : " values") << " that could still be read\n";
    store->notice_ = Notice{Notice::Kind::Damaged,
                            "The save was damaged: " + std::to_string(kept) + (kept == 1 ? " value" : " values") +
                                " could still be read and go on; the old file is kept as " +
                                aside.filename().string() + "."};
    return store;
}

bool KeyValueStore::writeThrough() {
    if (savesBlocked_) return false;  // said once, when the store opened
    if (unsaved_.empty() && unsavedGhosts_.empty()) return true;
    try {
        // A file opened read-only (its permissions said so then) may be writable by now.
        if (sqlite3_db_readonly(db_.get(), "main") == 1) {
            Database again = connect(path_);
            run(again.get(), "PRAGMA journal_mode=DELETE");
            run(again.get(), "PRAGMA synchronous=FULL");
            if (sqlite3_db_readonly(again.get(), "main") == 0) db_ = std::move(again);
        }
    } catch (const SqliteFailure&) {
        // The old connection stays; the write below reports why it fails.
    }
    sqlite3* db = db_.get();
    try {
        run(db, "BEGIN IMMEDIATE");
        Statement upsert = prepare(db, kUpsert);
        Statement erase = prepare(db, "DELETE FROM store WHERE key = ?1");
        for (const std::string& key : unsaved_) {
            const auto found = values_.find(key);
            if (found != values_.end()) {
                upsertRow(db, upsert.get(), key, found->second);
                continue;
            }
            sqlite3_reset(erase.get());
            bindText(db, erase.get(), 1, key);
            step(db, erase.get());
        }
        upsert.reset();
        erase.reset();
        if (!unsavedGhosts_.empty()) writeGhostRows(db, ghosts_, unsavedGhosts_);
        run(db, "COMMIT");
    } catch (const SqliteFailure& e) {
        // A failed COMMIT may leave the transaction open; nothing of it may reach the file.
        if (sqlite3_get_autocommit(db) == 0) rollbackQuietly(db);
        // Said once while the failures last: every save of a long run would repeat it.
        if (!failureSaid_) {
            std::cerr << "save store: could not save to " << shown(path_) << ": " << e.what()
                      << "; the career is kept in memory and each save tries again\n";
            setFailureNotice(e.what());
        }
        failureSaid_ = true;
        return false;
    }
    if (failureSaid_) std::cerr << "save store: saved to " << shown(path_) << " again\n";
    failureSaid_ = false;
    markSaved();
    return true;
}

}  // namespace platform
