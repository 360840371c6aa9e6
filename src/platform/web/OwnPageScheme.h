#pragma once

// The scheme of the browser's own pages: those it serves itself (history,
// bookmarks, past downloads, site permissions) and those it shows in place
// of a page that could not be shown. The engine lets none of their documents
// reach another: each has an opaque origin.

#include <string_view>

namespace platform::web {

inline constexpr char ownPageScheme[] = "quorvi-page";

inline bool IsOwnPageAddress(std::string_view uri)
{
    return uri.starts_with("quorvi-page:");
}

} // namespace platform::web
