#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::foundation {

// One character of UTF-8 text and the bytes it takes.
struct Utf8Character {
    char32_t value;
    std::size_t length;
};

// The character that begins at `at`; nothing when the bytes there are not a
// whole, valid UTF-8 sequence (or `at` is the end). A NUL byte is U+0000.
std::optional<Utf8Character> Utf8CharacterAt(std::string_view text, std::size_t at);

// The character that ends just before `end`; nothing when the bytes there
// are not a whole, valid UTF-8 sequence (or `end` is the start).
std::optional<Utf8Character> Utf8CharacterBefore(std::string_view text, std::size_t end);

// The longest start of `text` of at most `size` bytes that splits no UTF-8
// sequence.
std::string_view CutUtf8(std::string_view text, std::size_t size);

} // namespace platform::foundation
