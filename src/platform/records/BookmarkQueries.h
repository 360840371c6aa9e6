#pragma once

// The bookmarks' reads and writes on an open records database, all with
// bound parameters. Each runs on the store's own thread (RecordsStore.h).

#include <string>
#include <vector>

typedef struct sqlite3 sqlite3;

namespace platform::records {

// A bookmarked page, and when it was bookmarked (microseconds since 1970).
struct Bookmark {
    long long id = 0;
    std::string address;
    std::string title;
    long long addedAt = 0;
};

// Bookmarks the page at `address`, or takes its bookmark away when it has
// one: whether it is bookmarked now.
bool ToggleBookmark(sqlite3* database, std::string const& address, std::string const& title, long long at);

// The bookmarks, newest first, that `search` finds ("" for all).
std::vector<Bookmark> ListBookmarks(sqlite3* database, std::string const& search, int count);

void DeleteBookmark(sqlite3* database, long long id);

} // namespace platform::records
