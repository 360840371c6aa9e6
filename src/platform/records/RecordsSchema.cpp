#include "platform/records/RecordsSchema.h"

#include <sqlite3.h>

#include <iterator>
#include <string>

namespace platform::records {
namespace {

// Each step takes the schema from the version before it (its index) to the
// next. A place is an address the browser remembers, once however often it
// was visited; bookmarks, closed tabs and past downloads are to refer to
// places too, as tables of their own in later steps.
constexpr char const* steps[] = {
    // 0 → 1: history. `matching` is the folded title and address that
    // typed words are looked for in (HistoryMatching.h); `rank` orders the
    // places by how often and how recently they were visited (HistoryQueries).
    "CREATE TABLE places ("
    "  id INTEGER PRIMARY KEY,"
    "  address TEXT NOT NULL UNIQUE,"
    "  title TEXT NOT NULL DEFAULT '',"
    "  matching TEXT NOT NULL DEFAULT '',"
    "  visit_count INTEGER NOT NULL DEFAULT 0,"
    "  last_visit INTEGER NOT NULL DEFAULT 0,"
    "  rank REAL NOT NULL DEFAULT 0);"
    // Suggestions walk the places best first and stop at the eighth match;
    // the matching text in the index spares reading the rows that miss.
    "CREATE INDEX places_by_rank ON places(rank DESC, matching);"
    "CREATE TABLE visits ("
    "  id INTEGER PRIMARY KEY,"
    "  place INTEGER NOT NULL REFERENCES places(id) ON DELETE CASCADE,"
    "  visited_at INTEGER NOT NULL);"
    "CREATE INDEX visits_by_time ON visits(visited_at);"
    "CREATE INDEX visits_by_place ON visits(place);",
    // 1 → 2: bookmarks, one per place at most. A bookmarked place stays
    // when its visits go (HistoryQueries), and goes with its bookmark when
    // it has none (BookmarkQueries).
    "CREATE TABLE bookmarks ("
    "  id INTEGER PRIMARY KEY,"
    "  place INTEGER NOT NULL UNIQUE REFERENCES places(id) ON DELETE CASCADE,"
    "  added_at INTEGER NOT NULL);"
    "CREATE INDEX bookmarks_by_time ON bookmarks(added_at);",
    // 2 → 3: past downloads, each once its outcome is known. The address is
    // the download's own, no page the history suggests: no place.
    "CREATE TABLE downloads ("
    "  id INTEGER PRIMARY KEY,"
    "  address TEXT NOT NULL,"
    "  file TEXT NOT NULL,"
    "  ended_at INTEGER NOT NULL,"
    "  succeeded INTEGER NOT NULL);"
    "CREATE INDEX downloads_by_time ON downloads(ended_at);",
    // 3 → 4: what the person answered a site that asked for a permission:
    // `site` is the origin of the page that asked (scheme, host, port),
    // `kind` one of PermissionQueries.h's, `allowed` 1 or 0.
    "CREATE TABLE permissions ("
    "  site TEXT NOT NULL,"
    "  kind TEXT NOT NULL,"
    "  allowed INTEGER NOT NULL,"
    "  decided_at INTEGER NOT NULL,"
    "  PRIMARY KEY (site, kind));",
    // 4 → 5: the tabs kept for bringing back: the window's tabs of the
    // current run and of the one before it (the last session), and the tabs
    // closed in this run. `state` is the engine's session state of the tab
    // (its history), serialized; `position` its place in the strip.
    "CREATE TABLE session_tabs ("
    "  run INTEGER NOT NULL,"
    "  position INTEGER NOT NULL,"
    "  address TEXT NOT NULL,"
    "  title TEXT NOT NULL DEFAULT '',"
    "  state BLOB,"
    "  zoom REAL NOT NULL DEFAULT 1,"
    "  selected INTEGER NOT NULL DEFAULT 0,"
    "  PRIMARY KEY (run, position));"
    "CREATE TABLE closed_tabs ("
    "  id INTEGER PRIMARY KEY,"
    "  position INTEGER NOT NULL,"
    "  address TEXT NOT NULL,"
    "  title TEXT NOT NULL DEFAULT '',"
    "  state BLOB,"
    "  zoom REAL NOT NULL DEFAULT 1,"
    "  closed_at INTEGER NOT NULL);",
};

int UserVersion(sqlite3* database, int& version)
{
    sqlite3_stmt* statement = nullptr;
    int answer = sqlite3_prepare_v2(database, "PRAGMA user_version", -1, &statement, nullptr);
    if (answer == SQLITE_OK) {
        answer = sqlite3_step(statement);
        if (answer == SQLITE_ROW) {
            version = sqlite3_column_int(statement, 0);
            answer = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return answer;
}

} // namespace

int LatestSchemaVersion()
{
    return static_cast<int>(std::size(steps));
}

int MigrateForward(sqlite3* database)
{
    // Immediate: two browsers starting at once do not both migrate.
    int answer = sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (answer != SQLITE_OK)
        return answer;
    int version = 0;
    answer = UserVersion(database, version);
    if (answer == SQLITE_OK && version > LatestSchemaVersion())
        answer = SQLITE_CANTOPEN;
    for (int step = version; answer == SQLITE_OK && step < LatestSchemaVersion(); ++step)
        answer = sqlite3_exec(database, steps[step], nullptr, nullptr, nullptr);
    if (answer == SQLITE_OK && version < LatestSchemaVersion()) {
        // A pragma takes no bound parameter; the number is ours.
        std::string set = "PRAGMA user_version = " + std::to_string(LatestSchemaVersion());
        answer = sqlite3_exec(database, set.c_str(), nullptr, nullptr, nullptr);
    }
    if (answer == SQLITE_OK)
        answer = sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    if (answer != SQLITE_OK)
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
    return answer;
}

} // namespace platform::records
