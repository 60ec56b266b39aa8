#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace platform {

// A named local store of typed values, kept in one SQLite database `<directory>/<name>.sqlite`.
//
// Values are numbers (doubles, finite), booleans, and arrays of either. Reads see every write at
// once; the database sees them only at `writeThrough`, which commits everything written since the
// last successful write-through as one transaction with synchronous=FULL in rollback-journal
// mode, so a crash at any moment leaves the file at either the old or the new complete state.
//
// On disk: one table `store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)`.
//   type "number"   value: REAL
//   type "boolean"  value: INTEGER 0 or 1
//   type "numbers"  value: TEXT, the numbers in shortest round-trip decimal form joined by ','
//                   ("" for an empty array), e.g. "99,99,0.7"
//   type "booleans" value: TEXT, one character '0' or '1' per entry, e.g. "0000000000101"
// A row of an unknown type or with a malformed value counts as present but reads as nothing.
// Beside it, a table `ghosts(key TEXT PRIMARY KEY, data BLOB NOT NULL)` of recorded runs, opaque
// bytes to the store, written through with the values; a store from before it gains it.
//
// A file the game cannot both read and write is damaged: one that is not a database (any
// non-empty file that is no store, down to a single byte), fails its integrity check, holds any
// schema object the game did not make (a trigger, a view, another table or layout), or is of a
// format SQLite reads but never writes. It is renamed aside to `<name>.sqlite.damaged-<timestamp>`
// (kept for the player), one line on stderr says so, and a new store starts in its place with
// every value that could still be read from the damaged one.
//
// A sound store that may not be written just now (its permissions, a full disk, a lock held by
// another process) is kept: its values are read, one line says saves cannot land, and every
// write-through tries again.
class KeyValueStore {
public:
    // Opens (creating the directory and the file when missing) the store `name` in `directory`.
    // Null with `error` set only when not even a fresh store can be made there (an unwritable or
    // impossible directory, a locked file).
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& directory, const std::string& name,
                                               std::string& error);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool has(std::string_view key) const;
    // Every key present, in byte order.
    std::vector<std::string> keys() const;

    // The value under `key`, or nullopt when the key is missing or holds a value of another type.
    std::optional<double> readNumber(std::string_view key) const;
    std::optional<bool> readBoolean(std::string_view key) const;
    std::optional<std::vector<double>> readNumbers(std::string_view key) const;
    std::optional<std::vector<bool>> readBooleans(std::string_view key) const;

    // Writes replace whatever the key held, of any type. A number that is not finite (NaN,
    // infinity) cannot be stored: the write is refused with one line on stderr and returns false.
    bool writeNumber(std::string_view key, double value);
    void writeBoolean(std::string_view key, bool value);
    bool writeNumbers(std::string_view key, std::span<const double> values);
    void writeBooleans(std::string_view key, const std::vector<bool>& values);
    void remove(std::string_view key);

    // The ghosts' table: byte strings by key, read, written and committed like the values (a
    // row whose data is not a blob reads as missing).
    std::optional<std::vector<std::uint8_t>> readGhost(std::string_view key) const;
    void writeGhost(std::string_view key, std::vector<std::uint8_t> bytes);
    void removeGhost(std::string_view key);

    // Commits every write and removal since the last successful write-through as one durable
    // transaction. On failure nothing of it reaches the file, the store stays usable and the next
    // write-through commits all those changes again; one line on stderr says so the first time,
    // and one line when a later write-through lands again.
    bool writeThrough();

    const std::filesystem::path& path() const { return path_; }

private:
    // Present but of an unknown type or malformed on disk.
    struct Unreadable {};
    using Value = std::variant<Unreadable, double, bool, std::vector<double>, std::vector<bool>>;
    using Values = std::map<std::string, Value, std::less<>>;

    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    // A connection to the file, read-write when the file allows, set up to treat it as outside input.
    static Database connect(const std::filesystem::path& path);

    KeyValueStore(std::filesystem::path path, Database db, std::map<std::string, Value, std::less<>> values);

    template <class T>
    std::optional<T> read(std::string_view key) const;
    void put(std::string_view key, Value value);

    std::filesystem::path path_;
    Database db_;
    std::map<std::string, Value, std::less<>> values_;  // the whole store, as reads see it
    std::set<std::string, std::less<>> unsaved_;         // keys changed since the last write-through
    using Ghosts = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;
    Ghosts ghosts_;                                      // the ghosts' table, as reads see it
    std::set<std::string, std::less<>> unsavedGhosts_;   // its keys changed since the last write-through
    bool failureSaid_ = false;                           // a failed save was reported, none landed since
};

// Where the player's saves live: SDL's per-user data folder for this game (made when missing),
// or "" when the system gives none.
std::string defaultSaveDir();

}  // namespace platform
