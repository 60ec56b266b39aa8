#pragma once

// What the save store checks about its file before using it, and how a damaged one is set aside.

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::store_file {

// The file opened but is not a store the game can use: not a database, bad integrity, another
// schema, or a format SQLite reads but never writes.
class DamagedStore : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// SQLite result codes that mean the bytes of the file are not a usable database. Every statement
// run while opening is fixed and valid, so a plain error there ("unsupported file format", say)
// comes from the file too.
bool isDamage(int code);

// Whether this process may write the file and make its journal beside it (the permissions say so).
bool mayWrite(const std::filesystem::path& path);

// Throws DamagedStore naming the first problem when the integrity check finds any.
void checkIntegrity(sqlite3* db);

// The one table of a store, exactly as the game makes it (SQLite keeps this text in the schema).
inline constexpr std::string_view kCreateTable =
    "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";

// The ghosts' table beside it.
inline constexpr std::string_view kCreateGhostsTable = "CREATE TABLE ghosts(key TEXT PRIMARY KEY, data BLOB NOT NULL)";

// Makes the schema of a new store in an empty database (inside the caller's transaction): every
// table `readSchema` accepts, and nothing else.
void createSchema(sqlite3* db);

enum class Schema {
    Empty,         // a new database: nothing in it yet
    Exact,         // the store table and the ghosts' table with their key indexes, nothing else
    WithoutGhosts, // the store table and its key index only: a store from before ghosts
    StoreAndMore,  // the store table as the game makes it, beside objects the game did not make
    Other,         // no store table of the game's layout
};

// What the database's schema holds, compared object by object with the one the game makes.
// Anything the game did not make (a trigger, a view, another table or index) could change what
// a save does, so only the exact schema is used as it is.
Schema readSchema(sqlite3* db);

// Proves the file can be written now: a write transaction that changes the header page (so the
// journal is made), rolled back. Throws sqlite::SqliteFailure when it cannot.
void probeWrite(sqlite3* db);

// What the first 100 bytes say against the file being a store the game made: "" when they are a
// database header of the rollback-journal format the game writes (or the file is too short to
// tell, which the database check then judges), else why not. Reads the file, writes nothing.
std::string headerProblem(const std::filesystem::path& path);

// An SQLite URI that opens `path` read-only and immutable: no lock, no journal, no file made or
// changed beside it.
std::string immutableUri(const std::filesystem::path& path);

// The journal of an interrupted save lying beside `file` (where SQLite looks for it: beside the
// file a symbolic link leads to), or an empty path when there is none.
std::filesystem::path hotJournal(const std::filesystem::path& file);

// Flushes a folder's entries (a rename, a new file) to disk; false when it cannot.
bool syncFolder(const std::filesystem::path& folder);

// Keeps the store file's bytes under a free "<file>.damaged-<YYYYMMDD-HHMMSS>[-N]" name and
// returns it, the file itself staying in place (for a new store to be renamed over it); any
// journal SQLite left beside it is renamed to follow, keeping SQLite's naming next to the kept
// file, so the pair still opens as one. Throws fs::filesystem_error.
std::filesystem::path keepAside(const std::filesystem::path& path);

}  // namespace platform::store_file
