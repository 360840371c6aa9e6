/*
 * Keeps one answer per site and kind, and combines several kinds into one answer on request. Each
 * function prepares its own statement, binds the site and kind as text and lets the holder
 * finalize it on return. When a statement cannot be prepared, the writes do nothing and the reads
 * come back empty.
 */
#include "platform/records/PermissionQueries.h"

#include <sqlite3.h>

#include <memory>

namespace platform::records {
namespace {

struct Finalize {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

// Gives null when the SQL cannot be prepared, for instance when the table is missing, so callers
// test it before binding.
StatementPtr Prepare(sqlite3* database, char const* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return StatementPtr(statement);
}

void Bind(sqlite3_stmt* statement, int index, std::string const& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Text(sqlite3_stmt* statement, int column)
{
    auto* text = reinterpret_cast<char const*>(sqlite3_column_text(statement, column));
    // The length is asked for after the text, so it is that of the UTF-8 form just produced. NULL
    // reads as "".
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

} // namespace

std::optional<bool> FindPermission(sqlite3* database, std::string const& site, std::vector<std::string> const& kinds)
{
    StatementPtr statement = Prepare(database, "SELECT allowed FROM permissions WHERE site = ?1 AND kind = ?2");
    // With no kinds the loop below would not run and the result would be "allowed".
    if (!statement || kinds.empty())
        return std::nullopt;
    bool allowed = true;
    // An unanswered kind outweighs a refusal: camera refused and microphone unanswered gives
    // nothing, while camera allowed and microphone refused gives false. That is why a refusal does
    // not end the loop.
    for (std::string const& kind : kinds) {
        // A statement that has returned a row must be reset before it can be bound again; on the
        // first pass this changes nothing.
        sqlite3_reset(statement.get());
        Bind(statement.get(), 1, site);
        Bind(statement.get(), 2, kind);
        if (sqlite3_step(statement.get()) != SQLITE_ROW)
            return std::nullopt;
        allowed = allowed && sqlite3_column_int(statement.get(), 0) != 0;
    }
    return allowed;
}

void SetPermission(sqlite3* database, SitePermission const& permission)
{
    // A new answer replaces the old one and its time. This needs a unique key over site and kind.
    StatementPtr statement = Prepare(database, "INSERT INTO permissions (site, kind, allowed, decided_at) "
                                               "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (site, kind) DO UPDATE "
                                               "SET allowed = excluded.allowed, decided_at = excluded.decided_at");
    if (!statement)
        return;
    Bind(statement.get(), 1, permission.site);
    Bind(statement.get(), 2, permission.kind);
    sqlite3_bind_int(statement.get(), 3, permission.allowed ? 1 : 0);
    sqlite3_bind_int64(statement.get(), 4, permission.decidedAt);
    sqlite3_step(statement.get());
}

std::vector<SitePermission> ListPermissions(sqlite3* database)
{
    std::vector<SitePermission> found;
    StatementPtr statement =
        Prepare(database, "SELECT site, kind, allowed, decided_at FROM permissions ORDER BY site, kind");
    while (statement && sqlite3_step(statement.get()) == SQLITE_ROW)
        found.push_back({Text(statement.get(), 0), Text(statement.get(), 1),
                         sqlite3_column_int(statement.get(), 2) != 0, sqlite3_column_int64(statement.get(), 3)});
    return found;
}

void DeletePermission(sqlite3* database, std::string const& site, std::string const& kind)
{
    StatementPtr statement = Prepare(database, "DELETE FROM permissions WHERE site = ?1 AND kind = ?2");
    if (!statement)
        return;
    Bind(statement.get(), 1, site);
    Bind(statement.get(), 2, kind);
    sqlite3_step(statement.get());
}

} // namespace platform::records
