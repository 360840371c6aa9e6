#pragma once

// The history's reads and writes on an open records database, all with
// bound parameters. Each runs on the store's own thread (RecordsStore.h).

#include <string>
#include <vector>

typedef struct sqlite3 sqlite3;

namespace platform::records {

// A page offered for typed text (SuggestionSearch.h finds them).
struct PageSuggestion {
    std::string address;
    std::string title;
};

// One visit of a page: when (microseconds since 1970), and its page.
struct Visit {
    long long id = 0;
    std::string address;
    std::string title;
    long long visitedAt = 0;
};

// The most suggestions the address box shows.
constexpr int suggestionCount = 8;

void InsertVisit(sqlite3* database, std::string const& address, std::string const& title, long long visitedAt);

// The visits, newest first, of pages that `search` finds ("" for all).
std::vector<Visit> ListVisits(sqlite3* database, std::string const& search, int count);

void DeleteVisit(sqlite3* database, long long id);
// Forgets every visit, and every place but the bookmarked ones.
void DeleteAllVisits(sqlite3* database);

} // namespace platform::records
