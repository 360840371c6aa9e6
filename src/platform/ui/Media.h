/*
 * Small value types for colours, brushes and fonts. A brush keeps its own colour and a font family
 * its own name, both taken in the constructor.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {

struct Color {
    // Alpha comes first, so {0, 255, 255, 255} is white at zero opacity.
    uint8_t A = 0, R = 0, G = 0, B = 0;
};

class Colors {
public:
    static Color Transparent() { return {0, 255, 255, 255}; }
};

class SolidColorBrush {
public:
    explicit SolidColorBrush(ui::Color color) : _color(color) {}
    // Inside this class Color names the method, so the type needs its ui:: prefix.
    ui::Color Color() const noexcept { return _color; }
    std::string CssValue() const;

private:
    ui::Color _color;
};

class FontFamily {
public:
    explicit FontFamily(std::string_view source) : _source(source) {}
    std::string const& Source() const noexcept { return _source; }
    // The platform's icon font, whose glyphs are shown as icon-theme icons.
    bool IsIconFont() const noexcept { return _source == "Segoe MDL2 Assets"; }

private:
    std::string _source;
};

} // namespace platform::ui
