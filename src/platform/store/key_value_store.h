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

#include "platform/store/file_descriptor.h"

struct sqlite3;
struct sqlite3_stmt;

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
// Nothing is written to a file before it is known to be a store: it is first examined without
// writing (read as immutable, or through a copy when a journal of an interrupted save lies
// beside it, so that SQLite rolls the copy back and not a file that may not be ours).
//
// A file the game cannot both read and write is damaged: one that is not a database (any
// non-empty file that is no store, down to a single byte), fails its integrity check, holds any
// schema object the game did not make (a trigger, a view, another table or layout), or is of a
// format the game never writes (write-ahead log, a write version SQLite only reads). Every row of
// its store table that still reads and holds a well-formed value, whatever its indexes and its
// free-page list say, goes into a new store, built complete under a temporary name in the save
// folder, synced, and renamed over the damaged one; only once that is in place has the damaged
// file stopped being the store, so a crash at any moment leaves either it or the new store. The
// damaged file is kept, byte for byte, as `<name>.sqlite.damaged-<timestamp>`, and one line on
// stderr says so and how many values the new store kept.
//
// A sound store that may not be written just now (its permissions, a full disk, a lock held by
// another process) is kept: its values are read, one line says saves cannot land, and every
// write-through tries again.
//
// One copy of the game at a time holds the save folder: the store takes an advisory lock on
// `<name>.lock` there for as long as it is open. A store opened while another holds the lock
// reads what the file holds and never writes (every write-through fails quietly), and says so.
//
// The store file may be a symbolic link to an existing regular file (a save kept on another
// disk); a link to nothing, or to something that is no regular file, is refused: no file is made
// outside the save folder.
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

    // What the player should be told, once: the store was damaged and replaced, is open in
    // another copy of the game, or cannot be saved to (the first of a run of failed
    // write-throughs). Taking it clears it.
    struct Notice {
        enum class Kind { Damaged, OpenElsewhere, CannotSave };
        Kind kind;
        std::string text;  // one sentence for the player
    };
    std::optional<Notice> takeNotice();
    // The keys whose values differ from what the file last held: what a failed save did not keep.
    std::vector<std::string> unsavedChanges() const;
    // Opened while another copy holds the save folder: nothing is ever written.
    bool savesBlocked() const { return savesBlocked_; }

private:
    // Present but of an unknown type or malformed on disk.
    struct Unreadable {
        bool operator==(const Unreadable&) const = default;
    };
    using Value = std::variant<Unreadable, double, bool, std::vector<double>, std::vector<bool>>;
    using Values = std::map<std::string, Value, std::less<>>;

    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    // A connection to the file, read-write when the file allows, set up to treat it as outside input.
    static Database connect(const std::filesystem::path& path);
    // A read-only connection that changes nothing on disk, not even beside the file.
    static Database connectImmutable(const std::filesystem::path& path);

    KeyValueStore(std::filesystem::path path, Database db, std::map<std::string, Value, std::less<>> values);

    // The ghosts' table: bytes by key.
    using Ghosts = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;
    // What examining a file found (defined with the desktop store).
    struct Examined;
    static Examined examine(const std::filesystem::path& path);
    static Examined examineConnection(sqlite3* db, const std::filesystem::path& path);
    // Every row of the store table; with `salvage`, the rows read before a damaged page stops
    // the reading, without the unreadable ones.
    static Values readRows(sqlite3* db, bool salvage);
    // Writes the complete store of `values` and `ghosts` to `path` (a file that must not exist yet).
    static void buildStore(const std::filesystem::path& path, const Values& values, const Ghosts& ghosts);
    static void upsertRow(sqlite3* db, sqlite3_stmt* upsert, const std::string& key, const Value& value);
    // Opens the store of a folder whose lock another copy holds: read only, never written.
    static std::unique_ptr<KeyValueStore> openWithoutSaving(const std::filesystem::path& path);
    // The browser store's rows ("type TAB value" by key) as values.
    static Values decodeRows(const std::map<std::string, std::string, std::less<>>& rows);
    void setFailureNotice(const std::string& problem);
    // After a write-through landed: the file holds every value as reads see it.
    void markSaved();

    template <class T>
    std::optional<T> read(std::string_view key) const;
    void put(std::string_view key, Value value);

    std::filesystem::path path_;
    Database db_;
    std::map<std::string, Value, std::less<>> values_;  // the whole store, as reads see it
    std::set<std::string, std::less<>> unsaved_;         // keys changed since the last write-through
    Ghosts ghosts_;                                      // the ghosts' table, as reads see it
    std::set<std::string, std::less<>> unsavedGhosts_;   // its keys changed since the last write-through
    std::map<std::string, Value, std::less<>> stored_;  // what the file held at the last write-through
    bool failureSaid_ = false;                           // a failed save was reported, none landed since
    bool savesBlocked_ = false;                          // another copy holds the save folder
    std::optional<Notice> notice_;
    FileDescriptor lock_;                                // the save folder's lock, while held
};

// Where the player's saves live: SDL's per-user data folder for this game (made when missing),
// or "" when the system gives none.
std::string defaultSaveDir();

}  // namespace platform
