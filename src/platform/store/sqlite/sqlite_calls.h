#pragma once

// Thin RAII and error helpers over SQLite's C interface, for the save store's own files.

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::sqlite {

// An SQLite call that failed, with its primary result code.
class SqliteFailure : public std::runtime_error {
public:
    SqliteFailure(int code, const std::string& what) : std::runtime_error(what), code(code) {}
    int code;
};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

[[noreturn]] inline void fail(sqlite3* db, int code) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SqliteFailure(code & 0xff, message);
}

inline Statement prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) fail(db, rc);
    return statement;
}

// Steps once: true while a row is available, false when done.
inline bool step(sqlite3* db, sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db, rc);
}

// Runs a fixed statement that takes no parameters, discarding any rows.
inline void run(sqlite3* db, std::string_view sql) {
    Statement statement = prepare(db, sql);
    while (step(db, statement.get())) {
    }
}

inline std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                           : std::string();
}

// Ends the open transaction, if it can; used where a failure is already being reported.
inline void rollbackQuietly(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "ROLLBACK", -1, &raw, nullptr) != SQLITE_OK) return;
    Statement rollback(raw);
    sqlite3_step(rollback.get());
}

inline void bindText(sqlite3* db, sqlite3_stmt* statement, int index, std::string_view text) {
    const int rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(db, rc);
}

}  // namespace platform::sqlite
