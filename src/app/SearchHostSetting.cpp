/*
 * Picks the search host once per process, from the environment if the value passes the check,
 * otherwise from the build's default. The check splits off a port, then tests what remains as a
 * bracketed IPv6 literal or a plain name. It looks at the spelling only and resolves nothing.
 */
#include "app/SearchHostSetting.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

#ifndef QUORVI_DEFAULT_SEARCH_HOST
// A build that defines this macro replaces the default; that value does not go through
// IsValidSearchHost.
#define QUORVI_DEFAULT_SEARCH_HOST "www.google.com"
#endif

namespace QuorviBrowser {
namespace {

bool IsHostNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsValidPort(std::string_view text)
{
    unsigned port = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // from_chars stops at the first character that is no digit, so the end is compared too: "80a"
    // parses as 80 but is refused. 70000 parses whole and fails the range.
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

bool IsValidHostName(std::string_view host)
{
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' ||
        host.find("..") != std::string_view::npos)
        return false;
    for (char c : host)
        if (!IsHostNameCharacter(c))
            return false;
    return true;
}

bool IsValidIPv6Literal(std::string_view inside)
{
    if (inside.empty())
        return false;
    for (char c : inside)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'))
            return false;
    return inside.find(':') != std::string_view::npos;
}

} // namespace

bool IsValidSearchHost(std::string_view text)
{
    std::string_view host = text;
    std::string_view port;
    if (text.starts_with('[')) {
        std::size_t close = text.find(']');
        // The text starts with '[', so close is at least 1 and close - 1 cannot wrap; "[]" gives
        // an empty literal, which is refused.
        if (close == std::string_view::npos || !IsValidIPv6Literal(text.substr(1, close - 1)))
            return false;
        std::string_view rest = text.substr(close + 1);
        if (rest.empty())
            return true;
        return rest.front() == ':' && IsValidPort(rest.substr(1));
    }
    // Splitting at the first colon also refuses IPv6 without brackets: "::1" leaves ":1" as the
    // port.
    if (std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (!IsValidPort(port))
            return false;
    }
    return IsValidHostName(host);
}

std::string const& SearchHost()
{
    // The static is initialized on the first call only, so later changes to the environment have
    // no effect and the returned reference stays valid.
    static std::string const host = [] {
        std::string chosen = QUORVI_DEFAULT_SEARCH_HOST;
        if (char const* setting = std::getenv("QUORVI_SEARCH_HOST")) {
            if (IsValidSearchHost(setting))
                chosen = setting;
            else
                std::cerr << "quorvi-browser: QUORVI_SEARCH_HOST='" << setting
                          << "' is not a host name with an optional port; using " << chosen << std::endl;
        }
        return chosen;
    }();
    return host;
}

} // namespace QuorviBrowser
