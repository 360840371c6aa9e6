#pragma once

// The bookmarks as a page of the browser's own (Ctrl+Shift+O): newest
// first, a search field, a link to each page and a way to delete each
// bookmark, all without a script, as the history page (HistoryPage.h).

#include "platform/records/BookmarkQueries.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ownpages {

inline constexpr char bookmarksPageAddress[] = "quorvi-page://bookmarks/";

// Whether `uri` is the bookmarks page or one of its actions.
bool IsBookmarksPage(std::string_view uri);

// What an address of the bookmarks page asks for.
struct BookmarksRequest {
    enum class Act { List, Delete } act = Act::List;
    std::string search;
    long long bookmark = 0;
    // The run's key (OwnPageResponse.h): deleting needs it.
    std::string key;
};
std::optional<BookmarksRequest> ReadBookmarksRequest(std::string_view uri);

// The page, as a complete HTML document: every text escaped, no script.
std::string BookmarksPageHtml(std::vector<records::Bookmark> const& bookmarks, std::string const& search,
                              std::string const& key);

} // namespace platform::ownpages
