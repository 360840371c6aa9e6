// The Uri parser and the display form, from any bytes. Besides not
// crashing: a Uri keeps its text, a display form is valid UTF-8, shows none
// of the characters that could disguise an address unescaped nor any user
// info, and, sent
// again, asks for what the address asked for (it decodes nothing but the
// escapes of readable characters beyond ASCII).

#include "FuzzChecks.h"

#include "platform/foundation/Uri.h"
#include "platform/foundation/UriDisplayForm.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace platform::foundation;

bool MayNotShow(gunichar c)
{
    if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
        return true;
    // Bidirectional controls.
    if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return true;
    // White space.
    if (c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
        c == 0x205F || c == 0x3000)
        return true;
    return g_unichar_type(c) == G_UNICODE_FORMAT;
}

// What the web engine sends for shown text: every byte beyond ASCII, every
// control and the space escaped; escapes compared without regard to case.
std::string AsSent(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '%' && i + 2 < text.size() && g_ascii_isxdigit(text[i + 1]) && g_ascii_isxdigit(text[i + 2])) {
            out += '%';
            out += g_ascii_toupper(text[i + 1]);
            out += g_ascii_toupper(text[i + 2]);
            i += 2;
        } else if (byte <= 0x20 || byte >= 0x7F) {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += char(byte);
        }
    }
    return out;
}

std::size_t AfterAuthority(std::string_view text)
{
    std::size_t at = text.find(':') + 1;
    if (text.substr(at, 2) != "//")
        return at;
    std::size_t end = text.find_first_of("/?#", at + 2);
    return end == std::string_view::npos ? text.size() : end;
}

void CheckDisplayForm(std::string_view raw, std::string const& shown)
{
    FUZZ_CHECK(g_utf8_validate(shown.data(), gssize(shown.size()), nullptr), "the display form is valid UTF-8");
    for (char const* p = shown.c_str(); *p; p = g_utf8_next_char(p))
        FUZZ_CHECK(!MayNotShow(g_utf8_get_char(p)), "the display form shows no disguising character");

    std::size_t authorityEnd = AfterAuthority(shown);
    FUZZ_CHECK(std::string_view(shown).substr(0, authorityEnd).find('@') == std::string_view::npos,
               "the display form shows no user info");

    std::string_view rawRest = raw.substr(AfterAuthority(raw));
    std::string_view shownRest = std::string_view(shown).substr(authorityEnd);
    std::string expected = AsSent(rawRest);
    bool hasAuthority = raw.substr(raw.find(':') + 1, 2) == "//";
    if (hasAuthority && (expected.empty() || expected.front() != '/'))
        expected.insert(0, "/");
    FUZZ_CHECK(AsSent(shownRest) == expected, "the display form sent again asks for the same path, query and fragment");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<char const*>(data), size);

    if (auto shown = UriDisplayForm(text))
        CheckDisplayForm(text, *shown);

    try {
        Uri uri(text);
        FUZZ_CHECK(uri.RawUri() == text, "a Uri keeps its text");
        FUZZ_CHECK(!uri.SchemeName().empty(), "a Uri has a scheme");
        FUZZ_CHECK(UriDisplayForm(text).has_value(), "every Uri has a display form");
        CheckDisplayForm(text, uri.ToString());
    } catch (InvalidArgumentError const&) {
        // Not an absolute address: refused, which is fine.
    }

    std::string escaped = Uri::EscapeComponent(text);
    for (char c : escaped)
        FUZZ_CHECK(g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%',
                   "an escaped component holds only unreserved characters and escapes");
    return 0;
}
