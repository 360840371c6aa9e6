#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ownpages {

// What the browser's own pages (history, bookmarks, past downloads, site
// permissions) share as they are written and read.

// `text` as HTML text or an attribute's value.
std::string Escaped(std::string_view text);
// `text` as a value in an address's query.
std::string QueryValue(std::string_view text);

// The time of `microseconds` since the epoch in `format` (g_date_time_format),
// in the local time zone, or at `utcOffsetSeconds` east of UTC (for tests).
std::string LocalTimeText(long long microseconds, std::optional<int> utcOffsetSeconds, char const* format);

// An address of one of those pages: the path after the page's own address,
// and the fields of its query (a form sent with GET).
struct OwnPageAddress {
    std::string path;
    std::map<std::string, std::string, std::less<>> fields;

    // The field's value, or "" when it is not there.
    std::string Field(std::string_view name) const;
    long long Number(std::string_view name) const;
};
// Null for an address that cannot be read, or that does not start with
// `pageAddress`.
std::optional<OwnPageAddress> ReadOwnPageAddress(std::string_view uri, std::string_view pageAddress);

} // namespace platform::ownpages
