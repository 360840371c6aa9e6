#include "platform/foundation/Uri.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/HandleMembers.h"
#include "platform/foundation/UriAttachment.h"
#include "platform/foundation/UriDisplayForm.h"

#include <glib.h>

#include <memory>

namespace platform::foundation {

struct UriImpl final : ObjectImpl {
    static constexpr char const* HandleName = "address";
    std::string raw;
    std::string scheme;
    std::string host;
    int port = -1;
    std::string path;
    std::string query;
    // What the platform that made this address keeps with it (see UriAttachment.h).
    std::shared_ptr<detail::UriAttachment> attachment;

    std::string RuntimeClassName() const override { return "Windows.Foundation.Uri"; }
};

namespace {

bool NeedsHost(std::string_view scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "ws" || scheme == "wss";
}

bool IsHostCharacter(unsigned char c)
{
    // Beyond ASCII: an internationalised name.
    return c >= 0x80 || g_ascii_isalnum(c) ||
           std::string_view("-._~!$&'()*+,;=").find(char(c)) != std::string_view::npos;
}

// A host name must be made of labels; "." or "a..b" name no host at all.
bool IsUsableHost(std::string_view host)
{
    // An IP literal, whose brackets the parser has checked and removed.
    if (host.find(':') != std::string_view::npos)
        return true;
    // The parser escapes what it keeps of the host: non-ASCII letters of an
    // internationalised name are fine, an escaped ASCII character (a space
    // becomes %20) is not.
    for (std::size_t i = 0; i < host.size(); ++i) {
        if (host[i] == '%') {
            if (i + 2 >= host.size() || g_ascii_xdigit_value(host[i + 1]) < 8 || g_ascii_xdigit_value(host[i + 2]) < 0)
                return false;
            i += 2;
        } else if (!IsHostCharacter(static_cast<unsigned char>(host[i]))) {
            return false;
        }
    }
    if (host.size() > 1 && host.back() == '.')
        host.remove_suffix(1);
    for (std::size_t start = 0;;) {
        std::size_t dot = host.find('.', start);
        if (host.substr(start, dot - start).empty())
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

// A '%' that starts no escape, as engines keep it in "/100%.zip", escaped
// as "%25": only for parsing, the address itself stays as it was given.
std::string WithStrayPercentsEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%' && !(i + 2 < text.size() && g_ascii_isxdigit(text[i + 1]) && g_ascii_isxdigit(text[i + 2])))
            out += "25";
    }
    return out;
}

GUri* Parse(std::string const& text, GError** error)
{
    auto flags = GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_NON_DNS);
    if (GUri* parsed = g_uri_parse(text.c_str(), flags, nullptr))
        return parsed;
    return g_uri_parse(WithStrayPercentsEscaped(text).c_str(), flags, error);
}

} // namespace

Uri::Uri(std::string_view text) : Handle(nullptr)
{
    auto impl = std::make_shared<UriImpl>();
    impl->raw = std::string(text);
    // The parser reads up to a NUL: what it saw would not be the text.
    if (impl->raw.find('\0') != std::string::npos)
        throw InvalidArgumentError("'" + impl->raw.substr(0, impl->raw.find('\0')) +
                                   "…' holds a NUL character: no address does.");

    GErrorOut error;
    GUriPtr parsed(Parse(impl->raw, error.get()));
    if (!parsed)
        throw InvalidArgumentError("'" + impl->raw + "' is not a valid absolute address: " + error.Message());
    impl->scheme = g_uri_get_scheme(parsed.get());
    if (char const* host = g_uri_get_host(parsed.get()))
        impl->host = host;
    impl->port = g_uri_get_port(parsed.get());
    impl->path = g_uri_get_path(parsed.get());
    if (char const* query = g_uri_get_query(parsed.get()))
        impl->query = query;

    if (NeedsHost(impl->scheme) && !IsUsableHost(impl->host))
        throw InvalidArgumentError("'" + impl->raw + "' is not a valid absolute address: it names no host.");
    _impl = std::move(impl);
}

std::string Uri::RawUri() const
{
    return ImplOf(*this).raw;
}
bool Uri::HasHttpScheme(std::string_view text)
{
    GCharPtr scheme(g_uri_parse_scheme(std::string(text).c_str()));
    return scheme && (g_ascii_strcasecmp(scheme.get(), "http") == 0 || g_ascii_strcasecmp(scheme.get(), "https") == 0);
}

std::string Uri::SchemeName() const
{
    return ImplOf(*this).scheme;
}
std::string Uri::Host() const
{
    return ImplOf(*this).host;
}
int Uri::Port() const
{
    return ImplOf(*this).port;
}
std::string Uri::Path() const
{
    return ImplOf(*this).path;
}
std::string Uri::Query() const
{
    return ImplOf(*this).query;
}

std::string Uri::ToString() const
{
    return UriDisplayForm(ImplOf(*this).raw).value_or(ImplOf(*this).raw);
}

namespace detail {

void Attach(Uri const& uri, std::shared_ptr<UriAttachment> attachment)
{
    Uri::ImplOf(uri).attachment = std::move(attachment);
}

std::shared_ptr<UriAttachment> AttachmentOf(Uri const& uri)
{
    return uri ? Uri::ImplOf(uri).attachment : nullptr;
}

} // namespace detail

std::string Uri::EscapeComponent(std::string_view text)
{
    std::string input(text);
    GCharPtr escaped(g_uri_escape_string(input.c_str(), nullptr, FALSE));
    return escaped.get();
}

std::string Uri::UnescapeComponent(std::string_view text)
{
    std::string input(text);
    // Unlike g_uri_unescape_string, keep a malformed escape as it stands
    // rather than failing the whole text.
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '%' && i + 2 < input.size() && g_ascii_isxdigit(input[i + 1]) &&
            g_ascii_isxdigit(input[i + 2])) {
            out += char(g_ascii_xdigit_value(input[i + 1]) * 16 + g_ascii_xdigit_value(input[i + 2]));
            i += 2;
        } else {
            out += input[i];
        }
    }
    return out;
}

} // namespace platform::foundation

template class platform::foundation::Handle<platform::foundation::UriImpl>;
