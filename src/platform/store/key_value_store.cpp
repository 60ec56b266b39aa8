#include "platform/store/key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <system_error>

#include "platform/store/sqlite_calls.h"
#include "platform/store/store_file.h"
#include "platform/text/quote_for_line.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using namespace platform::sqlite;
using namespace platform::store_file;

// A path for a message line: quoted, control characters escaped, long enough to find the file.
std::string shown(const fs::path& path) { return quoteForLine(path.string(), 400); }

// --- value encoding ---------------------------------------------------------------------------

constexpr std::string_view kNumber = "number";
constexpr std::string_view kBoolean = "boolean";
constexpr std::string_view kNumbers = "numbers";
constexpr std::string_view kBooleans = "booleans";

std::string encodeNumbers(const std::vector<double>& values) {
    std::string text;
    char buffer[32];
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, values[i]);
        text.append(buffer, end);
    }
    return text;
}

std::optional<std::vector<double>> decodeNumbers(std::string_view text) {
    std::vector<double> values;
    if (text.empty()) return values;
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        double value = 0;
        const auto [end, ec] = std::from_chars(text.data() + start, text.data() + comma, value);
        if (ec != std::errc() || end != text.data() + comma || !std::isfinite(value)) return std::nullopt;
        values.push_back(value);
        if (comma == text.size()) return values;
        start = comma + 1;
    }
}

std::string encodeBooleans(const std::vector<bool>& values) {
    std::string text;
    for (bool b : values) text += b ? '1' : '0';
    return text;
}

std::optional<std::vector<bool>> decodeBooleans(std::string_view text) {
    std::vector<bool> values;
    for (char c : text) {
        if (c != '0' && c != '1') return std::nullopt;
        values.push_back(c == '1');
    }
    return values;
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

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& directory, const std::string& name,
                                                   std::string& error) {
    if (directory.empty()) {
        error = "no save directory";
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        error = "cannot make " + shown(directory) + ": " + ec.message();
        return nullptr;
    }
    const fs::path path = directory / (name + ".sqlite");
    // SQLite would block for ever reading a FIFO, and must not take a device or a folder for a
    // store; such a thing is the player's, so it is neither used nor moved.
    if (const fs::file_status status = fs::status(path, ec); fs::exists(status) && !fs::is_regular_file(status)) {
        error = "cannot open " + shown(path) + ": it is not a regular file";
        return nullptr;
    }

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
    // The ghosts' rows whose data is a blob (of a table that may not be there yet).
    const auto readGhostRows = [](sqlite3* db) {
        Ghosts ghosts;
        if (readSchema(db) != Schema::Exact) return ghosts;
        Statement rows = prepare(db, "SELECT key, data FROM ghosts");
        while (step(db, rows.get())) {
            if (sqlite3_column_type(rows.get(), 1) != SQLITE_BLOB) continue;
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(rows.get(), 1));
            const int size = sqlite3_column_bytes(rows.get(), 1);
            ghosts.emplace(columnText(rows.get(), 0), std::vector<std::uint8_t>(data, data + size));
        }
        return ghosts;
    };
    const auto readRows = [&](sqlite3* db) {
        Values values;
        Statement rows = prepare(db, "SELECT key, type, value FROM store");
        while (step(db, rows.get())) values.emplace(columnText(rows.get(), 0), decodeRow(rows.get()));
        return values;
    };

    // Opens and checks the file; any failure closes the database again before it propagates.
    // When the file is damaged but its rows could be read, they are left in `readable`.
    Values readable;
    std::string writeProblem;  // why a sound store cannot be written just now
    const auto openChecked = [&]() -> std::unique_ptr<KeyValueStore> {
        readable.clear();
        writeProblem.clear();
        Database db = connect(path);
        checkIntegrity(db.get());
        // SQLite takes a file too short for one page as an empty database, and would write over it.
        Statement pages = prepare(db.get(), "PRAGMA page_count");
        step(db.get(), pages.get());
        const sqlite3_int64 pageCount = sqlite3_column_int64(pages.get(), 0);
        pages.reset();
        std::error_code sizeError;
        const auto bytes = fs::file_size(path, sizeError);
        if (pageCount == 0 && !sizeError && bytes > 0)
            throw DamagedStore(std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes") + " long, no database");
        run(db.get(), "PRAGMA journal_mode=DELETE");
        run(db.get(), "PRAGMA synchronous=FULL");
        switch (readSchema(db.get())) {
            case Schema::Empty:
                // Making the table is the transaction that gives a new file its first page, so a
                // database with pages and no table was made by something else.
                if (pageCount > 0) throw DamagedStore("a database with no store in it");
                run(db.get(), "BEGIN IMMEDIATE");
                run(db.get(), kCreateTable);
                run(db.get(), kCreateGhostsTable);
                run(db.get(), "COMMIT");
                break;
            case Schema::Exact: break;
            case Schema::WithoutGhosts:
                // An older store gains the ghosts' table; when it cannot be written now, the
                // first write-through with a ghost makes it.
                try {
                    run(db.get(), kCreateGhostsTable);
                } catch (const SqliteFailure&) {
                }
                break;
            case Schema::StoreAndMore:
                try {
                    readable = readRows(db.get());
                } catch (const SqliteFailure&) {
                    readable.clear();
                }
                throw DamagedStore("holds schema objects the game did not make");
            case Schema::Other: throw DamagedStore("holds another table layout");
        }
        Values values = readRows(db.get());
        Ghosts ghosts = readGhostRows(db.get());
        try {
            probeWrite(db.get());
        } catch (const SqliteFailure& e) {
            // SQLite refusing to write a file the permissions allow: its format is one SQLite only
            // reads, so no save could ever land. Anything else (permissions, a full disk, another
            // process holding the lock) may pass; the store is kept and saves try again.
            if (e.code == SQLITE_READONLY && mayWrite(path)) {
                readable = std::move(values);
                throw DamagedStore(std::string("in a format SQLite reads but never writes: ") + e.what());
            }
            writeProblem = e.what();
        }
        auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(path, std::move(db), std::move(values)));
        store->ghosts_ = std::move(ghosts);
        return store;
    };

    std::string damage;
    try {
        auto store = openChecked();
        if (!writeProblem.empty()) {
            std::cerr << "save store: cannot write " << shown(path) << " now (" << writeProblem
                      << "); the career is kept in memory and each save tries again\n";
            store->failureSaid_ = true;
        }
        return store;
    } catch (const DamagedStore& e) {
        damage = e.what();
    } catch (const SqliteFailure& e) {
        if (!isDamage(e.code)) {
            error = "cannot open " + shown(path) + ": " + e.what();
            return nullptr;
        }
        damage = e.what();
    }

    fs::path aside;
    try {
        aside = moveAside(path);
    } catch (const fs::filesystem_error& e) {
        error = shown(path) + " is damaged (" + damage + ") and cannot be moved aside: " + e.code().message();
        return nullptr;
    }
    Values carried = std::move(readable);
    std::erase_if(carried, [](const auto& entry) { return std::holds_alternative<Unreadable>(entry.second); });
    std::unique_ptr<KeyValueStore> store;
    try {
        store = openChecked();
    } catch (const std::runtime_error& e) {
        error = shown(path) + " is damaged (" + damage + "); kept as " + aside.filename().string() +
                ", but a new store cannot be made there: " + e.what();
        return nullptr;
    }
    std::cerr << "save store: " << shown(path) << " is damaged (" << damage << "); kept as "
              << aside.filename().string() << ", starting a new store";
    if (!carried.empty()) std::cerr << " with the " << carried.size() << " values that could be read";
    std::cerr << "\n";
    if (!carried.empty()) {
        for (auto& [key, value] : carried) store->put(key, std::move(value));
        store->writeThrough();
    }
    return store;
}

bool KeyValueStore::writeThrough() {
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
        Statement upsert = prepare(db,
                                   "INSERT INTO store(key, type, value) VALUES(?1, ?2, ?3) "
                                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        Statement erase = prepare(db, "DELETE FROM store WHERE key = ?1");
        for (const std::string& key : unsaved_) {
            const auto found = values_.find(key);
            sqlite3_stmt* statement = found == values_.end() ? erase.get() : upsert.get();
            sqlite3_reset(statement);
            bindText(db, statement, 1, key);
            if (found != values_.end()) {
                const Value& value = found->second;
                int rc = SQLITE_OK;
                if (const auto* number = std::get_if<double>(&value)) {
                    bindText(db, statement, 2, kNumber);
                    rc = sqlite3_bind_double(statement, 3, *number);
                } else if (const auto* flag = std::get_if<bool>(&value)) {
                    bindText(db, statement, 2, kBoolean);
                    rc = sqlite3_bind_int(statement, 3, *flag ? 1 : 0);
                } else if (const auto* numbers = std::get_if<std::vector<double>>(&value)) {
                    bindText(db, statement, 2, kNumbers);
                    bindText(db, statement, 3, encodeNumbers(*numbers));
                } else if (const auto* flags = std::get_if<std::vector<bool>>(&value)) {
                    bindText(db, statement, 2, kBooleans);
                    bindText(db, statement, 3, encodeBooleans(*flags));
                }
                if (rc != SQLITE_OK) fail(db, rc);
            }
            step(db, statement);
        }
        upsert.reset();
        erase.reset();
        if (!unsavedGhosts_.empty()) writeGhostRows(db, ghosts_, unsavedGhosts_);
        run(db, "COMMIT");
    } catch (const SqliteFailure& e) {
        // A failed COMMIT may leave the transaction open; nothing of it may reach the file.
        if (sqlite3_get_autocommit(db) == 0) rollbackQuietly(db);
        // Said once while the failures last: every save of a long run would repeat it.
        if (!failureSaid_)
            std::cerr << "save store: could not save to " << shown(path_) << ": " << e.what()
                      << "; the career is kept in memory and each save tries again\n";
        failureSaid_ = true;
        return false;
    }
    if (failureSaid_) std::cerr << "save store: saved to " << shown(path_) << " again\n";
    failureSaid_ = false;
    unsaved_.clear();
    unsavedGhosts_.clear();
    return true;
}

}  // namespace platform
