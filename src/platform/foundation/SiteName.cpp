/*
 * Reduces an address to its site, for display or for comparison. The display path cuts host and
 * port out of the text UriDisplayForm gives; the comparison has GLib parse each address and
 * matches lower-cased scheme, host and effective port. An address without a host gives no value or
 * false.
 */
#include "platform/foundation/SiteName.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/UriDisplayForm.h"

#include <glib.h>

#include <cstring>
#include <string>

namespace platform::foundation {
namespace {

int DefaultPort(std::string_view scheme)
{
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    // The same value GLib gives for a missing port, so two portless addresses of another scheme
    // can still match.
    return -1;
}

struct Origin {
    std::string scheme;
    std::string host;
    int port = -1;
};

std::optional<Origin> OriginOf(std::string_view uri)
{
    std::string text(uri);
    if (text.size() != uri.size() || text.find('\0') != std::string::npos)
        return std::nullopt;
    GUriPtr parsed(g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr));
    char const* host = parsed ? g_uri_get_host(parsed.get()) : nullptr;
    if (!host || !*host)
        return std::nullopt;
    // The host after the last '@', as the engine takes it (UriDisplayForm.cpp);
    // but an address literal (the only host with a ':' here) is whole, an
    // '@' of its decoded zone being the zone's own.
    if (char const* at = std::strrchr(host, '@'); at && !std::strchr(host, ':'))
        host = at + 1;
    Origin origin;
    GCharPtr scheme(g_ascii_strdown(g_uri_get_scheme(parsed.get()), -1));
    GCharPtr lowerHost(g_ascii_strdown(host, -1));
    origin.scheme = scheme.get();
    origin.host = lowerHost.get();
    origin.port = g_uri_get_port(parsed.get());
    if (origin.port == -1)
        origin.port = DefaultPort(origin.scheme);
    return origin;
}

} // namespace

std::optional<std::string> SiteDisplayHost(std::string_view absoluteUri)
{
    std::optional<std::string> shown = UriDisplayForm(absoluteUri);
    std::size_t colon = shown ? shown->find(':') : std::string::npos;
    if (colon == std::string::npos || shown->compare(colon, 3, "://") != 0)
        return std::nullopt;
    std::size_t start = colon + 3;
    std::string host = shown->substr(start, shown->find('/', start) - start);
    if (host.empty())
        return std::nullopt;
    return host;
}

bool SameOrigin(std::string_view first, std::string_view second)
{
    auto a = OriginOf(first);
    auto b = OriginOf(second);
    return a && b && a->scheme == b->scheme && a->host == b->host && a->port == b->port;
}

} // namespace platform::foundation
