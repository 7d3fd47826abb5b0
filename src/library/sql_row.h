/*
 * Thin inline helpers that move text and integers between C++ types and SQLite statements.
 */
#pragma once
// Binding and reading SQLite values without repeating the casts.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace syllabeat::library {

inline void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the text may go away before the
    // statement is stepped.
    sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

inline void bindInt(sqlite3_stmt* stmt, int index, std::int64_t value) { sqlite3_bind_int64(stmt, index, value); }

inline std::string columnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its byte count, since fetching may convert the value. NULL reads
    // as an empty string.
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), std::size_t(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

inline std::int64_t columnInt(sqlite3_stmt* stmt, int column) { return sqlite3_column_int64(stmt, column); }

inline std::optional<std::int64_t> columnOptionalInt(sqlite3_stmt* stmt, int column) {
    // Checked first because sqlite3_column_int64 turns NULL into 0.
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(stmt, column);
}

}  // namespace syllabeat::library
