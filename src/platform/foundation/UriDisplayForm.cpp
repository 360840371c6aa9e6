#include "platform/foundation/UriDisplayForm.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/Utf8.h"

#include <glib.h>

#include <memory>

namespace platform::foundation {
namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

bool IsEscapeAt(std::string_view text, std::size_t i)
{
    return i + 2 < text.size() && text[i] == '%' && g_ascii_isxdigit(text[i + 1]) && g_ascii_isxdigit(text[i + 2]);
}

void AppendEscaped(std::string& out, std::string_view bytes)
{
    for (unsigned char byte : bytes) {
        out += '%';
        out += hexDigits[byte >> 4];
        out += hexDigits[byte & 0xF];
    }
}

// A raw ASCII character that cannot stand as it is in an address to be sent
// again: controls and the space.
bool MustEscapeAscii(unsigned char c)
{
    return c <= 0x20 || c == 0x7F;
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

// The parser refuses a '%' that starts no escape; such a '%' stands for
// itself, so it is parsed as "%25".
std::string WithStrayPercentsEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%' && !IsEscapeAt(text, i))
            out += "25";
    }
    return out;
}

// Where the part after the authority (path, query, fragment) begins in an
// absolute URI whose scheme the parser has accepted.
std::size_t RestStart(std::string_view text)
{
    std::size_t colon = text.find(':');
    std::size_t at = colon + 1;
    if (text.substr(at, 2) != "//")
        return at;
    std::size_t end = text.find_first_of("/?#", at + 2);
    return end == std::string_view::npos ? text.size() : end;
}

// Characters that, shown as themselves, could disguise an address or
// change it when the shown text is sent again.
bool DisguisesAddress(char32_t c)
{
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
        return true;
    switch (g_unichar_type(gunichar(c))) {
    // Bidirectional controls, zero-width and other invisible characters.
    case G_UNICODE_FORMAT:
    // Every kind of space, and the line and paragraph separators.
    case G_UNICODE_SPACE_SEPARATOR:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
        return true;
    default:
        return false;
    }
}

// Lower case for the ASCII letters outside escapes.
std::string LowerCaseHost(std::string_view host)
{
    std::string out(host);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (IsEscapeAt(out, i))
            i += 2;
        else
            out[i] = g_ascii_tolower(out[i]);
    }
    return out;
}

// An address literal in brackets, whose zone the parser hands back decoded:
// everything beyond the address's own characters is escaped again, so that
// a '#', '/' or '?' of the zone cannot end the authority when the shown
// text is sent again.
std::string ShownAddressLiteral(std::string_view host)
{
    std::string out;
    for (char c : host) {
        if (g_ascii_isalnum(c) || c == ':' || c == '.' || c == '-' || c == '_' || c == '~')
            out += g_ascii_tolower(c);
        else
            AppendEscaped(out, std::string_view(&c, 1));
    }
    return out;
}

} // namespace

std::string DecodeEscapesForReading(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsEscapeAt(text, i)) {
            // A run of escapes: decode the characters of it that are whole,
            // valid UTF-8 sequences beyond ASCII and show as themselves.
            std::size_t runStart = i;
            std::string bytes;
            while (IsEscapeAt(text, i)) {
                bytes += char(g_ascii_xdigit_value(text[i + 1]) * 16 + g_ascii_xdigit_value(text[i + 2]));
                i += 3;
            }
            std::size_t at = 0;
            while (at < bytes.size()) {
                auto character = Utf8CharacterAt(bytes, at);
                std::size_t length = character ? character->length : 1;
                if (!character || character->value < 0x80 || DisguisesAddress(character->value))
                    out.append(text.substr(runStart + at * 3, length * 3));
                else
                    out.append(bytes, at, length);
                at += length;
            }
            continue;
        }
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (MustEscapeAscii(byte))
                AppendEscaped(out, text.substr(i, 1));
            else
                out += text[i];
            ++i;
            continue;
        }
        // Raw text beyond ASCII: the same rules as for decoded text.
        auto character = Utf8CharacterAt(text, i);
        std::size_t length = character ? character->length : 1;
        if (!character || DisguisesAddress(character->value))
            AppendEscaped(out, text.substr(i, length));
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::optional<std::string> UriDisplayForm(std::string_view absoluteUri)
{
    std::string parseable = WithStrayPercentsEscaped(absoluteUri);
    GUriPtr uri(g_uri_parse(parseable.c_str(), GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_NON_DNS), nullptr));
    if (!uri || parseable.size() != std::string(parseable.c_str()).size())
        return std::nullopt;

    std::string scheme = g_uri_get_scheme(uri.get());
    std::string out = scheme + ":";
    char const* host = g_uri_get_host(uri.get());
    if (host) {
        // No user info: a name before '@' makes another host look like the
        // one shown ("https://bank.example@evil.test/"), and a password
        // would be on the screen. The parser ends the user info at the
        // first '@', the web engine at the last one: the host is what
        // follows the last. Only an address literal holds a ':' here, and
        // its zone comes decoded: an '@' in it is the zone's own, so the
        // literal is shown whole.
        std::string_view shownHost = host;
        out += "//";
        if (shownHost.find(':') != std::string_view::npos) {
            out += "[" + ShownAddressLiteral(shownHost) + "]";
        } else {
            if (std::size_t at = shownHost.rfind('@'); at != std::string_view::npos)
                shownHost.remove_prefix(at + 1);
            out += DecodeEscapesForReading(LowerCaseHost(shownHost));
        }
        int port = g_uri_get_port(uri.get());
        if (port != -1 && port != DefaultPort(scheme))
            out += ":" + std::to_string(port);
    }
    // The rest is shown from the text as given, not as the parser
    // normalised it: the parser would decode some escapes and turn a stray
    // '%' into an escape, and either changes what the text asks for.
    std::string_view rest = absoluteUri.substr(RestStart(absoluteUri));
    if (host && (rest.empty() || rest.front() != '/'))
        out += "/";
    out += DecodeEscapesForReading(rest);
    return out;
}

} // namespace platform::foundation
