/*
 * Keeps the open tabs as numbered runs and the closed tabs as a bounded stack, in two tables.
 * BeginSessionRun gives a number that the caller holds and passes to WriteSessionTabs, which
 * replaces that run's rows whole, and to ReadLastSession, which looks below it. Closed tabs are
 * stacked by row id: KeepClosedTab adds on top and trims the bottom, TakeClosedTab removes the
 * top.
 */
#include "platform/records/SessionQueries.h"

#include "platform/records/QueryParts.h"

namespace platform::records {
namespace {

// Takes four neighbouring columns from `first` on: address, title, state, zoom. ReadLastSession
// starts at 0, TakeClosedTab at 2.
KeptTab Read(Statement const& row, int first)
{
    return {row.Text(first), row.Text(first + 1), row.Blob(first + 2), row.Real(first + 3)};
}

} // namespace

// With runs 3 and 4 stored, this drops run 3 and gives 5, leaving run 4 as the last session. The
// new number is in no row until WriteSessionTabs stores a tab under it.
long long BeginSessionRun(sqlite3* database)
{
    Exec(database, "BEGIN IMMEDIATE");
    long long last = 0;
    {
        Statement latest(database, "SELECT MAX(run) FROM session_tabs");
        if (latest.Step())
            last = latest.Number(0);
    }
    Statement(database, "DELETE FROM session_tabs WHERE run < ?1").Bind(1, last).Run();
    Exec(database, "DELETE FROM closed_tabs");
    Exec(database, "COMMIT");
    return last + 1;
}

void WriteSessionTabs(sqlite3* database, long long run, SessionTabs const& session)
{
    Exec(database, "BEGIN IMMEDIATE");
    Statement(database, "DELETE FROM session_tabs WHERE run = ?1").Bind(1, run).Run();
    long long position = 0;
    for (KeptTab const& tab : session.tabs) {
        Statement(database, "INSERT INTO session_tabs (run, position, address, title, state, zoom, selected)"
                            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .Bind(1, run)
            .Bind(2, position)
            .Bind(3, tab.address)
            .Bind(4, tab.title)
            .BindBlob(5, tab.state)
            .Bind(6, tab.zoom)
            .Bind(7, static_cast<long long>(position == session.selected))
            .Run();
        ++position;
    }
    Exec(database, "COMMIT");
}

SessionTabs ReadLastSession(sqlite3* database, long long run)
{
    SessionTabs session;
    // With no earlier run the subquery gives NULL, which equals nothing, so the session comes back
    // without tabs.
    Statement query(database, "SELECT address, title, state, zoom, selected FROM session_tabs"
                              " WHERE run = (SELECT MAX(run) FROM session_tabs WHERE run < ?1) ORDER BY position");
    query.Bind(1, run);
    while (query.Step()) {
        // Taken before the push, the size is this tab's own index: 2 for the third row.
        if (query.Number(4))
            session.selected = static_cast<int>(session.tabs.size());
        session.tabs.push_back(Read(query, 0));
    }
    return session;
}

void KeepClosedTab(sqlite3* database, ClosedTab const& closed, long long at)
{
    Exec(database, "BEGIN IMMEDIATE");
    Statement(database, "INSERT INTO closed_tabs (position, address, title, state, zoom, closed_at)"
                        " VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, static_cast<long long>(closed.position))
        .Bind(2, closed.tab.address)
        .Bind(3, closed.tab.title)
        .BindBlob(4, closed.tab.state)
        .Bind(5, closed.tab.zoom)
        .Bind(6, at)
        .Run();
    // SQLite gives a new row an id one above the highest, so the highest ids are the tabs closed
    // last.
    Statement(database,
              "DELETE FROM closed_tabs WHERE id NOT IN (SELECT id FROM closed_tabs ORDER BY id DESC LIMIT ?1)")
        .Bind(1, static_cast<long long>(closedTabsKept))
        .Run();
    Exec(database, "COMMIT");
}

std::optional<ClosedTab> TakeClosedTab(sqlite3* database)
{
    std::optional<ClosedTab> taken;
    long long id = 0;
    {
        Statement newest(database, "SELECT id, position, address, title, state, zoom FROM closed_tabs"
                                   " ORDER BY id DESC LIMIT 1");
        if (!newest.Step())
            return std::nullopt;
        id = newest.Number(0);
        taken = ClosedTab{Read(newest, 2), static_cast<int>(newest.Number(1))};
    }
    Statement(database, "DELETE FROM closed_tabs WHERE id = ?1").Bind(1, id).Run();
    return taken;
}

void ForgetKeptTabs(sqlite3* database, long long run)
{
    Exec(database, "DELETE FROM closed_tabs");
    // The current run's rows stay, so the open tabs can still be brought back.
    Statement(database, "DELETE FROM session_tabs WHERE run != ?1").Bind(1, run).Run();
}

} // namespace platform::records
