#pragma once
// SQLite handles as owned objects, shared by the preferences store and the level server: a
// connection closes and a statement is finalized when it goes, and a NULL column reads as an
// empty string or zero. Header-only, so a tool needs only SQLite itself. Errors are result
// codes, as SQLite gives them: each caller decides what a failure means.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine::sqlite {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
// An open connection (or none); closed when it goes.
using Connection = std::unique_ptr<sqlite3, Closer>;

// sqlite3_open_v2 into db. On failure db may still hold a handle that carries the message;
// it is closed with db.
inline int Open(const std::string& name, int flags, Connection& db) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    db.reset(raw);
    return rc;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { prepared_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_OK when the statement was prepared; nothing else may be called otherwise.
    int prepared() const { return prepared_; }

    Statement& Bind(int index, std::string_view text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, int value) {
        sqlite3_bind_int(stmt_, index, value);
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Statement& Bind(int index, double value) {
        sqlite3_bind_double(stmt_, index, value);
        return *this;
    }
    // SQLITE_ROW while a row is ready, SQLITE_DONE at the end, an error code otherwise.
    int Step() { return sqlite3_step(stmt_); }
    // Ready to run again, with no values bound.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    // The column's bytes (all of them, a NUL byte included); empty for NULL.
    std::string Text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int Int(int column) const { return sqlite3_column_int(stmt_, column); }
    int64_t Int64(int column) const { return sqlite3_column_int64(stmt_, column); }
    double Double(int column) const { return sqlite3_column_double(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepared_ = SQLITE_OK;
};

}  // namespace engine::sqlite
