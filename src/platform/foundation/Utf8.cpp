/*
 * Finds single characters in UTF-8 text through GLib's validator, and cuts text at character
 * boundaries by looking only at continuation bits.
 */
#include "platform/foundation/Utf8.h"

#include <glib.h>

namespace platform::foundation {

std::optional<Utf8Character> Utf8CharacterAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return std::nullopt;
    char const* start = text.data() + at;
    // The validator stops at a NUL byte, which is U+0000 all the same.
    if (*start == '\0')
        return Utf8Character{U'\0', 1};
    gunichar c = g_utf8_get_char_validated(start, gssize(text.size() - at));
    // -1 marks an invalid sequence, -2 one that the end of the text cuts short.
    if (c == gunichar(-1) || c == gunichar(-2))
        return std::nullopt;
    return Utf8Character{char32_t(c), std::size_t(g_utf8_next_char(start) - start)};
}

std::optional<Utf8Character> Utf8CharacterBefore(std::string_view text, std::size_t end)
{
    if (end == 0 || end > text.size())
        return std::nullopt;
    // A character takes at most four bytes: try each start.
    for (std::size_t length = 1; length <= 4 && length <= end; ++length) {
        auto character = Utf8CharacterAt(text.substr(0, end), end - length);
        // The length must match: in "a" followed by a stray 0x80, the second try finds "a", one
        // byte long, which does not reach `end`.
        if (character && character->length == length)
            return character;
    }
    return std::nullopt;
}

std::string_view CutUtf8(std::string_view text, std::size_t size)
{
    if (text.size() <= size)
        return text;
    // Steps back while the first byte dropped is a continuation (10xxxxxx): "é" (C3 A9) cut at 1
    // becomes empty.
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    return text.substr(0, size);
}

} // namespace platform::foundation
