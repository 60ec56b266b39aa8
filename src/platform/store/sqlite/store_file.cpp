/*
 * Examines a save file on two levels: as paths and raw bytes through the file system, and as an
 * open database through SQL on a connection the caller owns. Failures of SQLite itself leave the
 * SQL checks as SqliteFailure, whose code isDamage sorts, while a bad integrity verdict leaves as
 * DamagedStore. No state is shared between the functions, so the caller sets their order;
 * createSchema and readSchema are tied only by the two table texts they both use.
 */
#include "platform/store/sqlite/store_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "platform/store/set_aside.h"
#include "platform/store/sqlite/sqlite_calls.h"

namespace platform::store_file {

namespace fs = std::filesystem;
using namespace platform::sqlite;

// Expects a primary code, which SqliteFailure already holds: extended 267 & 0xff gives 11,
// SQLITE_CORRUPT. Codes such as SQLITE_BUSY or SQLITE_FULL give false, since they speak of
// circumstances and not of the file's bytes.
bool isDamage(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR || code == SQLITE_FORMAT;
}

bool mayWrite(const fs::path& path) {
    // A bare file name has an empty parent path, which access() would refuse, so "." stands in for
    // it.
    const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    return ::access(path.c_str(), W_OK) == 0 && ::access(directory.c_str(), W_OK | X_OK) == 0;
}

void checkIntegrity(sqlite3* db) {
    Statement check = prepare(db, "PRAGMA integrity_check");
    if (!step(db, check.get())) throw DamagedStore("integrity check gave no answer");
    const std::string verdict = columnText(check.get(), 0);
    if (verdict == "ok") return;
    // The verdict lists every problem, a line each, under "*** in database main ***" headings;
    // the first problem names the damage well enough for the log line.
    std::string first;
    for (std::size_t start = 0; start < verdict.size();) {
        // A last line without '\n' gives npos, clamped here to the size; start then becomes size +
        // 1 and the loop ends.
        const std::size_t end = std::min(verdict.find('\n', start), verdict.size());
        first = verdict.substr(start, end - start);
        if (!first.starts_with("***")) break;
        start = end + 1;
    }
    throw DamagedStore("integrity check: " + first);
}

void createSchema(sqlite3* db) {
    run(db, kCreateTable);
    run(db, kCreateGhostsTable);
}

Schema readSchema(sqlite3* db) {
    // columnText turns NULL into "", so "sql IS NULL" is asked for separately to tell SQLite's
    // automatic indexes, which have no SQL, from other objects.
    Statement objects = prepare(db, "SELECT type, name, tbl_name, sql IS NULL, sql FROM sqlite_schema");
    int count = 0;
    bool table = false, keyIndex = false, ghosts = false, ghostsIndex = false;
    while (step(db, objects.get())) {
        ++count;
        const std::string type = columnText(objects.get(), 0);
        const std::string name = columnText(objects.get(), 1);
        const std::string owner = columnText(objects.get(), 2);
        const bool noSql = sqlite3_column_int(objects.get(), 3) != 0;
        // The text must match character for character, so even a changed space in kCreateTable
        // would make existing stores read as Other.
        if (type == "table" && name == "store" && owner == "store" && !noSql && columnText(objects.get(), 4) == kCreateTable)
            table = true;
        else if (type == "index" && name == "sqlite_autoindex_store_1" && owner == "store" && noSql)
            keyIndex = true;
        else if (type == "table" && name == "ghosts" && owner == "ghosts" && !noSql &&
                 columnText(objects.get(), 4) == kCreateGhostsTable)
            ghosts = true;
        else if (type == "index" && name == "sqlite_autoindex_ghosts_1" && owner == "ghosts" && noSql)
            ghostsIndex = true;
    }
    if (count == 0) return Schema::Empty;
    if (!table || !keyIndex) return Schema::Other;
    if (ghosts != ghostsIndex) return Schema::StoreAndMore;
    // The count exposes extras: both tables with their key indexes make 4 objects, so one added
    // trigger makes 5 and the answer StoreAndMore.
    if (!ghosts) return count == 2 ? Schema::WithoutGhosts : Schema::StoreAndMore;
    return count == 4 ? Schema::Exact : Schema::StoreAndMore;
}

// Call it outside any transaction: BEGIN fails inside one, and the handler below would then roll
// back the caller's.
void probeWrite(sqlite3* db) {
    try {
        run(db, "BEGIN IMMEDIATE");
        Statement version = prepare(db, "PRAGMA user_version");
        step(db, version.get());
        const int value = sqlite3_column_int(version.get(), 0);
        // Finalized here so that no half-stepped read is still open during the write and the
        // rollback.
        version.reset();
        run(db, "PRAGMA user_version = " + std::to_string(value));
        run(db, "ROLLBACK");
    } catch (const SqliteFailure&) {
        // Autocommit is still on when BEGIN itself failed or SQLite has already rolled back, and
        // then there is nothing to end.
        if (sqlite3_get_autocommit(db) == 0) rollbackQuietly(db);
        throw;
    }
}

std::string headerProblem(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[100];
    if (!in.read(header, sizeof header)) return {};
    // The explicit length 16 takes in the NUL that ends the signature. Other content returns ""
    // and is left to the database check.
    if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return {};
    const auto writeVersion = static_cast<unsigned char>(header[18]);
    const auto readVersion = static_cast<unsigned char>(header[19]);
    if (writeVersion == 2 || readVersion == 2) return "a database in write-ahead-log mode, which the game never makes";
    if (writeVersion != 1)
        return "in a format SQLite reads but never writes (write version " + std::to_string(writeVersion) + ")";
    return {};
}

std::string immutableUri(const fs::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // The unsigned type matters: a negative char would be invalid for isalnum and would index kHex
    // out of range. A space, 0x20, becomes "%20"; an unescaped '?' or '#' would cut the path
    // short.
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?mode=ro&immutable=1";
}

fs::path hotJournal(const fs::path& file) {
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    if (ec) return {};
    const fs::path journal = real.string() + "-journal";
    const fs::file_status status = fs::symlink_status(journal, ec);
    // An empty journal holds nothing to roll back. ec is tested last because file_size returns a
    // huge value, not 0, on failure.
    if (!fs::is_regular_file(status) || fs::file_size(journal, ec) == 0 || ec) return {};
    return journal;
}

bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

fs::path keepAside(const fs::path& path) {
    std::error_code ec;
    const fs::path aside = setAside(path, {"-journal", "-wal", "-shm"}, ec, AsideBy::Copy);
    if (ec) throw fs::filesystem_error("cannot set the store aside", path, ec);
    return aside;
}

}  // namespace platform::store_file
