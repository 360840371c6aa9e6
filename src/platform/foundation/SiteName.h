#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// The site of an absolute address as people are shown it in what a site
// asks of them: its host as the address box shows it (lower case, never
// user info), with a port that is not the scheme's own. Nothing for an
// address without a host.
std::optional<std::string> SiteDisplayHost(std::string_view absoluteUri);

// Whether two absolute addresses are of one origin: the same scheme, host
// and port (a port left out is the scheme's own). False when either is no
// such address.
bool SameOrigin(std::string_view first, std::string_view second);

} // namespace platform::foundation
