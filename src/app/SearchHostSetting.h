#pragma once

#include <string>
#include <string_view>

namespace QuorviBrowser {

// The host of the home page and of web searches: the build's default, or
// QUORVI_SEARCH_HOST when that holds a usable host (with an optional port).
// Read once; a refused value is reported on stderr and the default is used.
std::string const& SearchHost();

// A host name, IPv4 address or bracketed IPv6 address, optionally followed
// by ":port" (1 to 65535); nothing else (no scheme, path or spaces).
bool IsValidSearchHost(std::string_view text);

} // namespace QuorviBrowser
