/*
 * Stores a bookmark as a row pointing at a place row, which holds the page's address, title and
 * matching text and is shared with the history. Both writers run in one transaction and, once a
 * bookmark is gone, drop its place if no visit needs it either. Listing joins the bookmarks back
 * to their places and filters them through the typed words' SQL function.
 */
#include "platform/records/BookmarkQueries.h"

#include "platform/records/HistoryMatching.h"
#include "platform/records/QueryParts.h"

namespace platform::records {
namespace {

// A place that is neither visited nor bookmarked is forgotten.
void ForgetIfUnused(sqlite3* database, long long place)
{
    // Must run after the bookmark's row is deleted: before that, the subquery still finds the
    // place and keeps it.
    Statement(database, "DELETE FROM places WHERE id = ?1 AND visit_count = 0"
                        " AND id NOT IN (SELECT place FROM bookmarks)")
        .Bind(1, place)
        .Run();
}

} // namespace

bool ToggleBookmark(sqlite3* database, std::string const& address, std::string const& title, long long at)
{
    // Takes the write lock at once, so the look for a bookmark and the change that depends on it
    // see the same data.
    Exec(database, "BEGIN IMMEDIATE");
    // The place, as the history has it; a title the page has now is kept.
    Statement(database, "INSERT INTO places (address, title, matching) VALUES (?1, ?2, ?3)"
                        " ON CONFLICT (address) DO UPDATE SET title = excluded.title, matching = excluded.matching"
                        " WHERE excluded.title != ''")
        .Bind(1, address)
        .Bind(2, title)
        .Bind(3, MatchingText(title, address))
        .Run();
    long long place = 0;
    {
        Statement id(database, "SELECT id FROM places WHERE address = ?1");
        id.Bind(1, address);
        if (id.Step())
            place = id.Number(0);
    }
    bool had = false;
    {
        Statement bookmark(database, "SELECT 1 FROM bookmarks WHERE place = ?1");
        bookmark.Bind(1, place);
        had = bookmark.Step();
    }
    if (had) {
        Statement(database, "DELETE FROM bookmarks WHERE place = ?1").Bind(1, place).Run();
        ForgetIfUnused(database, place);
    } else {
        Statement(database, "INSERT INTO bookmarks (place, added_at) VALUES (?1, ?2)").Bind(1, place).Bind(2, at).Run();
    }
    Exec(database, "COMMIT");
    return !had;
}

std::vector<Bookmark> ListBookmarks(sqlite3* database, std::string const& search, int count)
{
    std::vector<Bookmark> bookmarks;
    // Declared before the query and so destroyed after it: the statement is finalized while
    // matches_typed is still registered.
    TypedWords words(database, search);
    Statement query(database, "SELECT bookmarks.id, address, title, added_at FROM bookmarks"
                              " JOIN places ON places.id = bookmarks.place"
                              " WHERE ?1 OR matches_typed(matching) ORDER BY added_at DESC, bookmarks.id DESC"
                              " LIMIT ?2");
    // Blank words make ?1 true and list all; matches_typed alone would find nothing, having no
    // variant to match. The casts pick Bind's long long overload, as a plain bool or int would be
    // ambiguous.
    query.Bind(1, static_cast<long long>(words.Blank())).Bind(2, static_cast<long long>(count));
    while (query.Step())
        bookmarks.push_back({query.Number(0), query.Text(1), query.Text(2), query.Number(3)});
    return bookmarks;
}

void DeleteBookmark(sqlite3* database, long long id)
{
    Exec(database, "BEGIN IMMEDIATE");
    // Read before the delete, since the bookmark's row is the link to its place.
    long long place = 0;
    {
        Statement of(database, "SELECT place FROM bookmarks WHERE id = ?1");
        of.Bind(1, id);
        if (of.Step())
            place = of.Number(0);
    }
    Statement(database, "DELETE FROM bookmarks WHERE id = ?1").Bind(1, id).Run();
    ForgetIfUnused(database, place);
    Exec(database, "COMMIT");
}

} // namespace platform::records
