/*
 * Records visits and keeps each place's visit count, latest visit and rank in step with them.
 * Adding a visit updates the place first, then inserts the visit and reranks; deleting one
 * recounts the place from the visits left and drops it if it has neither visits nor a bookmark.
 * These steps share a transaction, so the totals and the visits change together. Listing joins
 * visits to places and filters by the typed words.
 */
#include "platform/records/HistoryQueries.h"

#include "platform/records/HistoryMatching.h"
#include "platform/records/QueryParts.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::records {
namespace {

// Frecency: every visit counts, and counts half as much 3.5 days later. As
// visit_count · 2^(-(now - last_visit) / halfLife), whose order is the same
// whenever now is, it is kept as its logarithm with now left out:
// ln(visit_count) + last_visit · ln 2 / halfLife, so that an index can
// hold the order.
constexpr double halfLifeMicroseconds = 3.5 * 24 * 3600 * 1e6;

double Rank(long long visitCount, long long lastVisit)
{
    return std::log(static_cast<double>(std::max(visitCount, 1LL))) +
           static_cast<double>(lastVisit) * std::log(2.0) / halfLifeMicroseconds;
}

void Rerank(sqlite3* database, long long place)
{
    long long count = 0;
    long long last = 0;
    {
        Statement read(database, "SELECT visit_count, last_visit FROM places WHERE id = ?1");
        read.Bind(1, place);
        // The place may just have been deleted by Recount; there is nothing to rank then.
        if (!read.Step())
            return;
        count = read.Number(0);
        last = read.Number(1);
    }
    Statement(database, "UPDATE places SET rank = ?2 WHERE id = ?1").Bind(1, place).Bind(2, Rank(count, last)).Run();
}

// A place's count and latest visit, from its visits; a place with none left
// is forgotten.
void Recount(sqlite3* database, long long place)
{
    // Counted afresh rather than decreased by one, because the latest visit may be the one
    // removed. max over no rows is NULL, which coalesce turns into 0.
    Statement(database, "UPDATE places SET visit_count = (SELECT count(*) FROM visits WHERE place = ?1),"
                        " last_visit = coalesce((SELECT max(visited_at) FROM visits WHERE place = ?1), 0)"
                        " WHERE id = ?1")
        .Bind(1, place)
        .Run();
    // Relies on the count set just above. A bookmarked place stays, with count 0.
    Statement(database, "DELETE FROM places WHERE id = ?1 AND visit_count = 0"
                        " AND id NOT IN (SELECT place FROM bookmarks)")
        .Bind(1, place)
        .Run();
    Rerank(database, place);
}

} // namespace

void InsertVisit(sqlite3* database, std::string const& address, std::string const& title, long long visitedAt)
{
    Exec(database, "BEGIN IMMEDIATE");
    // For a known address the count grows by one, and last_visit never moves back: a visit
    // recorded with an earlier time counts but leaves the latest one. The conflict clause needs
    // address to be unique.
    Statement(database, "INSERT INTO places (address, title, matching, visit_count, last_visit)"
                        " VALUES (?1, ?2, ?3, 1, ?4)"
                        " ON CONFLICT (address) DO UPDATE SET"
                        "  title = excluded.title, matching = excluded.matching,"
                        "  visit_count = visit_count + 1, last_visit = max(last_visit, excluded.last_visit)")
        .Bind(1, address)
        .Bind(2, title)
        .Bind(3, MatchingText(title, address))
        .Bind(4, visitedAt)
        .Run();
    long long place = 0;
    {
        Statement id(database, "SELECT id FROM places WHERE address = ?1");
        id.Bind(1, address);
        if (id.Step())
            place = id.Number(0);
    }
    Statement(database, "INSERT INTO visits (place, visited_at) VALUES (?1, ?2)")
        .Bind(1, place)
        .Bind(2, visitedAt)
        .Run();
    // The rank depends on the count and time as the upsert left them, so it is computed
    // afterwards.
    Rerank(database, place);
    Exec(database, "COMMIT");
}

std::vector<Visit> ListVisits(sqlite3* database, std::string const& search, int count)
{
    std::vector<Visit> visits;
    // Has to outlive the query, which calls the function registered here; locals are destroyed in
    // reverse order.
    TypedWords words(database, search);
    Statement query(database, "SELECT visits.id, address, title, visited_at FROM visits"
                              " JOIN places ON places.id = visits.place"
                              " WHERE ?1 OR matches_typed(matching) ORDER BY visited_at DESC, visits.id DESC LIMIT ?2");
    query.Bind(1, static_cast<long long>(words.Blank())).Bind(2, static_cast<long long>(count));
    while (query.Step())
        visits.push_back({query.Number(0), query.Text(1), query.Text(2), query.Number(3)});
    return visits;
}

void DeleteVisit(sqlite3* database, long long id)
{
    Exec(database, "BEGIN IMMEDIATE");
    // The place is looked up first, as the visit's row is gone by the time Recount needs it.
    long long of = 0;
    {
        Statement place(database, "SELECT place FROM visits WHERE id = ?1");
        place.Bind(1, id);
        if (place.Step())
            of = place.Number(0);
    }
    Statement(database, "DELETE FROM visits WHERE id = ?1").Bind(1, id).Run();
    Recount(database, of);
    Exec(database, "COMMIT");
}

// One call runs the statements in order as a single transaction. Rank 0 is also what Rank gives
// for no visits and last visit 0.
void DeleteAllVisits(sqlite3* database)
{
    // Bookmarked places stay, as never visited.
    Exec(database, "BEGIN IMMEDIATE; DELETE FROM visits;"
                   " DELETE FROM places WHERE id NOT IN (SELECT place FROM bookmarks);"
                   " UPDATE places SET visit_count = 0, last_visit = 0, rank = 0; COMMIT");
}

} // namespace platform::records
