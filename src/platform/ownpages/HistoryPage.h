#pragma once

// The history as a page of the browser's own (Ctrl+H): the visits by day,
// newest first, a search field, a link to each page, and a way to delete
// one visit or the whole history, all without a script: the search is a
// form sent with GET, and deleting is a link, to the page's own address.

#include "platform/records/HistoryQueries.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ownpages {

// Where the history page is.
inline constexpr char historyPageAddress[] = "quorvi-page://history/";

// What an address of the history page asks for.
struct HistoryRequest {
    enum class Act { List, DeleteVisit, ClearAll } act = Act::List;
    std::string search;
    long long visit = 0;
    // The run's key that the page's own links carry: no page of a site can
    // know it, so none can delete by linking here.
    std::string key;
};
std::optional<HistoryRequest> ReadHistoryRequest(std::string_view uri);

// The page, as a complete HTML document: every text escaped, no script.
// `key` goes into its links that delete; `utcOffsetSeconds` (tests) sets
// the days' time zone, the local one when absent.
std::string HistoryPageHtml(std::vector<records::Visit> const& visits, std::string const& search,
                            std::string const& key, std::optional<int> utcOffsetSeconds = std::nullopt);

} // namespace platform::ownpages
