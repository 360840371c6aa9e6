#pragma once

// The past downloads as a page of the browser's own (Ctrl+Shift+Y): newest
// first, each with its file's name, its address, when it ended and whether
// it succeeded, and links that open the file or its folder; all without a
// script, as the history page (HistoryPage.h).

#include "platform/records/DownloadQueries.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ownpages {

inline constexpr char downloadsPageAddress[] = "quorvi-page://downloads/";

// Whether `uri` is the downloads page or one of its actions.
bool IsDownloadsPage(std::string_view uri);

// What an address of the downloads page asks for.
struct DownloadsRequest {
    enum class Act { List, OpenFile, OpenFolder, ClearAll } act = Act::List;
    long long download = 0;
    // The run's key (OwnPageResponse.h): every act but listing needs it.
    std::string key;
};
std::optional<DownloadsRequest> ReadDownloadsRequest(std::string_view uri);

// The page, as a complete HTML document: every text escaped, no script.
// `said` is a line over the list (what became of an opening), or "";
// `utcOffsetSeconds` (tests) sets the time zone, the local one when absent.
std::string DownloadsPageHtml(std::vector<records::PastDownload> const& downloads, std::string const& said,
                              std::string const& key, std::optional<int> utcOffsetSeconds = std::nullopt);

// What the page says of an opening: the file or its folder is gone, or
// nothing could open it.
std::string DownloadGoneText(std::string const& fileName);
std::string DownloadNotOpenedText(std::string const& fileName);

} // namespace platform::ownpages
