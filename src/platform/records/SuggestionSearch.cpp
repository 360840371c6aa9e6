/*
 * Answers the address box with two prepared statements, one over the bookmarks and one over the
 * other places, whose SQL filter calls back into this object. Find puts the question's words in
 * _asked, Read steps a statement, and Compare tests each row against those words. An answer
 * shorter than the count asked for is kept and filtered for a narrower question while the
 * connection's change count stands still. The SQL function must exist before the statements are
 * prepared.
 */
#include "platform/records/SuggestionSearch.h"

#include "platform/records/HistoryMatching.h"

#include <sqlite3.h>

#include <algorithm>

namespace platform::records {
namespace {

// The bookmarks are few: the question walks them, not the places. The
// places' walk goes best first and stops at the last page wanted.
constexpr char const* bookmarkedSql =
    "SELECT address, title, matching FROM bookmarks CROSS JOIN places ON places.id = bookmarks.place"
    " WHERE suggestion_matches(matching) ORDER BY rank DESC, added_at DESC LIMIT ?1";
// Bookmarked pages are left out, since the first statement already gives them. INDEXED BY makes
// preparing fail if the index is missing, rather than falling back on a slower plan.
constexpr char const* visitedSql = "SELECT address, title, matching FROM places INDEXED BY places_by_rank"
                                   " WHERE suggestion_matches(matching) AND id NOT IN (SELECT place FROM bookmarks)"
                                   " ORDER BY rank DESC LIMIT ?1";

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    auto* text = reinterpret_cast<char const*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

} // namespace

SuggestionSearch::SuggestionSearch(sqlite3* database) : _database(database)
{
    // A name of its own: the other queries' matches_typed comes and goes.
    sqlite3_create_function_v2(database, "suggestion_matches", 1, SQLITE_UTF8, this, &Compare, nullptr, nullptr,
                               nullptr);
    // A statement that fails to prepare stays null, which Read reports as an unfinished walk.
    sqlite3_prepare_v3(database, bookmarkedSql, -1, SQLITE_PREPARE_PERSISTENT, &_bookmarked, nullptr);
    sqlite3_prepare_v3(database, visitedSql, -1, SQLITE_PREPARE_PERSISTENT, &_visited, nullptr);
}

SuggestionSearch::~SuggestionSearch()
{
    // The statements go first, as they use the function. It is then taken off the connection,
    // which would otherwise keep a pointer to this object.
    sqlite3_finalize(_bookmarked);
    sqlite3_finalize(_visited);
    sqlite3_create_function_v2(_database, "suggestion_matches", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                               nullptr);
}

void SuggestionSearch::Compare(sqlite3_context* context, int, sqlite3_value** values)
{
    auto* self = static_cast<SuggestionSearch*>(sqlite3_user_data(context));
    ++self->_placesRead;
    auto* text = reinterpret_cast<char const*>(sqlite3_value_text(values[0]));
    std::string_view matching =
        text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(values[0]))) : std::string_view();
    sqlite3_result_int(context, Matches(matching, self->_asked) ? 1 : 0);
}

bool SuggestionSearch::Read(sqlite3_stmt* statement, long long limit, std::vector<Found>& found)
{
    if (!statement)
        return false;
    sqlite3_bind_int64(statement, 1, limit);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        found.push_back({{ColumnText(statement, 0), ColumnText(statement, 1)}, ColumnText(statement, 2)});
    // Makes the statement ready for the next question and ends its read. DONE also comes when
    // LIMIT stopped the walk, so Find checks the number of pages too.
    sqlite3_reset(statement);
    return step == SQLITE_DONE;
}

std::vector<PageSuggestion> SuggestionSearch::Find(std::string const& typed, int count)
{
    _placesRead = 0;
    Variants asked = TypedWordsVariants(typed);
    // Returns before the kept answer is touched, so emptying the box does not lose it.
    if (asked.empty())
        return {};
    std::vector<Found> found;
    long long changes = sqlite3_total_changes64(_database);
    bool whole = true;
    if (_kept && _keptAtChanges == changes && _keptCount == count && FindsOnlyWhatFinds(asked, _keptFor)) {
        // The whole answer before holds all that this one can find, in order.
        std::copy_if(_keptPages.begin(), _keptPages.end(), std::back_inserter(found),
                     [&](Found const& page) { return Matches(page.matching, asked); });
    } else {
        _asked = asked;
        whole = Read(_bookmarked, count, found);
        // The bookmarks use up part of the count: with 6 asked for and 2 bookmarked, at most 4
        // more are read. Finding 3 gives 5 in all, a whole answer; finding 4 fills the count, and
        // nothing is kept.
        whole = Read(_visited, count - static_cast<long long>(found.size()), found) && whole;
        _asked.clear();
    }
    // Fewer than asked for, each walk to its end: every place was
    // compared, and these are all.
    _kept = whole && static_cast<int>(found.size()) < count;
    if (_kept) {
        _keptFor = std::move(asked);
        // A copy, because the loop below moves the pages out of `found`.
        _keptPages = found;
        _keptAtChanges = changes;
        _keptCount = count;
    }
    std::vector<PageSuggestion> pages;
    pages.reserve(found.size());
    for (Found& page : found)
        pages.push_back(std::move(page.page));
    return pages;
}

} // namespace platform::records
