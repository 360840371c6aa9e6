#include "tabs/AddressResolution.h"

#include "platform/foundation/Uri.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace QuorviBrowser {
namespace {

// The code points of the Unicode White_Space property.
constexpr std::array<char32_t, 25> whiteSpace{
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

bool IsWhiteSpace(char32_t c)
{
    return std::find(whiteSpace.begin(), whiteSpace.end(), c) != whiteSpace.end();
}

bool HasSchemeHttpOrHttps(std::string_view text)
{
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(text.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

} // namespace

std::string TrimWhiteSpace(std::string_view text)
{
    // Only whole, valid characters are white space: broken UTF-8 stays.
    std::size_t begin = 0;
    while (auto character = platform::foundation::Utf8CharacterAt(text, begin)) {
        if (!IsWhiteSpace(character->value))
            break;
        begin += character->length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        auto character = platform::foundation::Utf8CharacterBefore(text.substr(begin), end - begin);
        if (!character || !IsWhiteSpace(character->value))
            break;
        end -= character->length;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string AddressFromTypedText(std::string_view text, std::string_view searchHost)
{
    if (text.find('.') == std::string_view::npos || text.find(' ') != std::string_view::npos)
        return "https://" + std::string(searchHost) + "/search?q=" + platform::foundation::Uri::EscapeComponent(text);
    // Only an address that really is http or https passes unchanged: a host
    // that merely begins with those letters ("httpbin.org") still gets a scheme.
    if (text.starts_with("http") && HasSchemeHttpOrHttps(text))
        return std::string(text);
    return "https://" + std::string(text);
}

} // namespace QuorviBrowser
