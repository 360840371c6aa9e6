#include "platform/web/DocumentTitle.h"

#include "platform/foundation/Utf8.h"

namespace platform::web {

std::string ShortTitle(std::string_view title)
{
    std::size_t at = 0;
    for (std::size_t characters = 0; at < title.size(); ++characters) {
        if (characters == TitleCharacterLimit)
            return std::string(title.substr(0, at)) + "…";
        // A byte that begins no valid character counts as one.
        auto character = foundation::Utf8CharacterAt(title, at);
        at += character ? character->length : 1;
    }
    return std::string(title);
}

} // namespace platform::web
