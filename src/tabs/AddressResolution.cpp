#include "tabs/AddressResolution.h"

#include "platform/foundation/UnicodeCharacters.h"
#include "platform/foundation/Uri.h"
#include "platform/foundation/Utf8.h"

namespace QuorviBrowser {

std::string TrimWhiteSpace(std::string_view text)
{
    // Only whole, valid characters are white space: broken UTF-8 stays.
    std::size_t begin = 0;
    while (auto character = platform::foundation::Utf8CharacterAt(text, begin)) {
        if (!platform::foundation::UnicodeCharacters::IsWhitespace(character->value))
            break;
        begin += character->length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        auto character = platform::foundation::Utf8CharacterBefore(text.substr(begin), end - begin);
        if (!character || !platform::foundation::UnicodeCharacters::IsWhitespace(character->value))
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
    if (text.starts_with("http") && platform::foundation::Uri::HasHttpScheme(text))
        return std::string(text);
    return "https://" + std::string(text);
}

} // namespace QuorviBrowser
