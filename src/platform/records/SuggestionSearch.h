#pragma once

#include "platform/records/HistoryQueries.h"

#include <string>
#include <vector>

typedef struct sqlite3 sqlite3;
typedef struct sqlite3_stmt sqlite3_stmt;
typedef struct sqlite3_context sqlite3_context;
typedef struct sqlite3_value sqlite3_value;

namespace platform::records {

// The address box's questions on the store's connection, on its thread
// only. Its statements are prepared once. A question that finds fewer
// pages than the box shows has walked every place; that whole answer is
// kept until the next write, so that typing on into it (a longer word,
// one more word: HistoryMatching's FindsOnlyWhatFinds) filters those few
// pages instead of walking every place again at each key.
class SuggestionSearch {
public:
    explicit SuggestionSearch(sqlite3* database);
    ~SuggestionSearch();
    SuggestionSearch(SuggestionSearch const&) = delete;
    SuggestionSearch& operator=(SuggestionSearch const&) = delete;

    // The pages whose title or address hold every word of `typed` (or of
    // it in the other keyboard layout): the bookmarked ones first, each
    // kind the most often and most recently visited first.
    std::vector<PageSuggestion> Find(std::string const& typed, int count = suggestionCount);

    // For tests: how many places the last question compared with the words.
    long long PlacesRead() const { return _placesRead; }

private:
    struct Found {
        PageSuggestion page;
        std::string matching;
    };
    using Variants = std::vector<std::vector<std::string>>;

    static void Compare(sqlite3_context* context, int, sqlite3_value** values);
    // Whether the walk went to its end.
    bool Read(sqlite3_stmt* statement, long long limit, std::vector<Found>& found);

    sqlite3* _database;
    sqlite3_stmt* _bookmarked = nullptr;
    sqlite3_stmt* _visited = nullptr;
    // The words the statements' function compares with, for the question
    // being asked.
    Variants _asked;
    long long _placesRead = 0;
    // The last whole answer: for what, all its pages, and the connection's
    // count of changed rows then (any write since makes it stale).
    bool _kept = false;
    Variants _keptFor;
    std::vector<Found> _keptPages;
    long long _keptAtChanges = 0;
    int _keptCount = 0;
};

} // namespace platform::records
