#include "platform/foundation/UriDisplayForm.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace platform::foundation {
namespace {

int HexValue(char c)
{
    return g_ascii_xdigit_value(c);
}

bool IsEscapeAt(std::string_view text, std::size_t i)
{
    return i + 2 < text.size() && text[i] == '%' && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0;
}

bool StaysEscaped(gunichar c)
{
    return c == '#' || c == '?' || c == '%' || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

int DefaultPort(std::string_view scheme)
{
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    return -1;
}

} // namespace

std::string DecodeEscapesForReading(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsEscapeAt(text, i)) {
            out += text[i++];
            continue;
        }
        // Gather a run of escapes, then decode the characters that are whole,
        // valid UTF-8 sequences.
        std::size_t runStart = i;
        std::string bytes;
        while (IsEscapeAt(text, i)) {
            bytes += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 3;
        }
        std::size_t at = 0;
        while (at < bytes.size()) {
            gunichar c = g_utf8_get_char_validated(bytes.data() + at, gssize(bytes.size() - at));
            if (c == gunichar(-1) || c == gunichar(-2) || c == 0) {
                out.append(text.substr(runStart + at * 3, 3));
                ++at;
                continue;
            }
            std::size_t length = std::size_t(g_utf8_skip[static_cast<unsigned char>(bytes[at])]);
            if (StaysEscaped(c))
                out.append(text.substr(runStart + at * 3, length * 3));
            else
                out.append(bytes, at, length);
            at += length;
        }
    }
    return out;
}

std::optional<std::string> UriDisplayForm(std::string_view absoluteUri)
{
    std::string text(absoluteUri);
    std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(
        g_uri_parse(text.c_str(), GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_NON_DNS), nullptr), g_uri_unref);
    if (!uri)
        return std::nullopt;

    std::string scheme = g_uri_get_scheme(uri.get());
    std::string out = scheme + ":";
    if (char const* host = g_uri_get_host(uri.get())) {
        out += "//";
        if (char const* userinfo = g_uri_get_userinfo(uri.get()))
            out += std::string(userinfo) + "@";
        std::string lowerHost = host;
        std::transform(lowerHost.begin(), lowerHost.end(), lowerHost.begin(),
                       [](unsigned char c) { return char(g_ascii_tolower(c)); });
        if (lowerHost.find(':') != std::string::npos)
            out += "[" + lowerHost + "]";
        else
            out += lowerHost;
        int port = g_uri_get_port(uri.get());
        if (port != -1 && port != DefaultPort(scheme))
            out += ":" + std::to_string(port);
    }
    std::string path = g_uri_get_path(uri.get());
    if (path.empty() && g_uri_get_host(uri.get()))
        path = "/";
    out += path;
    if (char const* query = g_uri_get_query(uri.get()))
        out += std::string("?") + query;
    if (char const* fragment = g_uri_get_fragment(uri.get()))
        out += std::string("#") + fragment;
    return DecodeEscapesForReading(out);
}

} // namespace platform::foundation
