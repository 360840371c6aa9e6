#pragma once

#include <string_view>

namespace platform::ui {

// The icon font's private-use glyphs that stand for icons of the icon theme.
struct IconFontGlyph {
    std::string_view glyph; // UTF-8
    char const* iconName;
    char const* accessibleName;
};

// Gives null when `text` is not one of the known glyphs.
IconFontGlyph const* FindIconFontGlyph(std::string_view text);

} // namespace platform::ui
