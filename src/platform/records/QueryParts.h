#pragma once

// What the records' queries are made of: a prepared statement that binds
// its parameters and reads its columns, and the typed words' matching
// function that their SQL calls.

#include "platform/records/HistoryMatching.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::records {

using Variants = std::vector<std::vector<std::string>>;

class Statement {
public:
    Statement(sqlite3* database, char const* sql)
    {
        if (sqlite3_prepare_v2(database, sql, -1, &_statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(_statement);
            _statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;

    explicit operator bool() const { return _statement != nullptr; }
    Statement& Bind(int index, std::string const& text)
    {
        sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, double number)
    {
        sqlite3_bind_double(_statement, index, number);
        return *this;
    }
    Statement& Bind(int index, long long number)
    {
        sqlite3_bind_int64(_statement, index, number);
        return *this;
    }
    // Bytes, kept as they are (an empty one as NULL).
    Statement& BindBlob(int index, std::string const& bytes)
    {
        if (bytes.empty())
            sqlite3_bind_null(_statement, index);
        else
            sqlite3_bind_blob(_statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Whether a row came (and the statement is still good).
    bool Step() { return _statement && sqlite3_step(_statement) == SQLITE_ROW; }
    void Run()
    {
        if (_statement)
            sqlite3_step(_statement);
    }
    std::string Text(int column) const
    {
        auto* text = reinterpret_cast<char const*>(sqlite3_column_text(_statement, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : "";
    }
    long long Number(int column) const { return sqlite3_column_int64(_statement, column); }
    double Real(int column) const { return sqlite3_column_double(_statement, column); }
    std::string Blob(int column) const
    {
        auto* bytes = static_cast<char const*>(sqlite3_column_blob(_statement, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : "";
    }

private:
    sqlite3_stmt* _statement = nullptr;
};

// matches_typed(matching): whether the page's matching text holds the typed
// words, as the query's variants say (its user data, for one query).
inline void MatchesTyped(sqlite3_context* context, int, sqlite3_value** values)
{
    auto const* variants = static_cast<Variants const*>(sqlite3_user_data(context));
    auto* text = reinterpret_cast<char const*>(sqlite3_value_text(values[0]));
    std::string_view matching =
        text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(values[0]))) : std::string_view();
    sqlite3_result_int(context, Matches(matching, *variants) ? 1 : 0);
}

// The typed words' matching function, while the query that uses it lives.
class TypedWords {
public:
    TypedWords(sqlite3* database, std::string const& typed) : _database(database), _variants(TypedWordsVariants(typed))
    {
        sqlite3_create_function_v2(database, "matches_typed", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &_variants,
                                   &MatchesTyped, nullptr, nullptr, nullptr);
    }
    ~TypedWords()
    {
        sqlite3_create_function_v2(_database, "matches_typed", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    }
    TypedWords(TypedWords const&) = delete;
    TypedWords& operator=(TypedWords const&) = delete;
    bool Blank() const { return _variants.empty(); }

private:
    sqlite3* _database;
    Variants _variants;
};

inline void Exec(sqlite3* database, char const* sql)
{
    sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
}

} // namespace platform::records
