/*
 * Holds the plain value types of the UI layer: enumerations with fixed numbers, key modifiers that
 * combine as bits, and the four-sided thickness.
 */
#pragma once

#include <cstdint>

namespace platform::ui {

enum class Visibility : int32_t { Visible = 0, Collapsed = 1 };
enum class Orientation : int32_t { Vertical = 0, Horizontal = 1 };
enum class VerticalAlignment : int32_t { Top = 0, Center = 1, Bottom = 2, Stretch = 3 };
enum class HorizontalAlignment : int32_t { Left = 0, Center = 1, Right = 2, Stretch = 3 };
enum class TextTrimming : int32_t { None = 0, CharacterEllipsis = 1, WordEllipsis = 2 };
enum class FocusState : int32_t { Unfocused = 0, Pointer = 1, Keyboard = 2, Programmatic = 3 };
enum class ComponentResourceLocation : int32_t { Application = 0, Nested = 1 };

enum class VirtualKey : int32_t {
    None = 0,
    Back = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27,
    Space = 32,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Delete = 46,
    // Letters and digits are their upper-case ASCII codes ('A' is 65).
    F1 = 112,
    F12 = 123,
};

// Flags: Control, Menu (Alt), Shift, Windows (Super).
enum class VirtualKeyModifiers : uint32_t { None = 0, Control = 1, Menu = 2, Shift = 4, Windows = 8 };

// A scoped enum has no | of its own, so the bits are joined as integers: Control | Shift is 1 | 4
// = 5.
constexpr VirtualKeyModifiers operator|(VirtualKeyModifiers a, VirtualKeyModifiers b)
{
    return VirtualKeyModifiers(uint32_t(a) | uint32_t(b));
}

// One shared bit is enough: asking for Control | Shift (5) is met by Control alone, as 1 & 5 = 1.
// Asking for None is never met.
constexpr bool HasModifier(VirtualKeyModifiers set, VirtualKeyModifiers modifier)
{
    return (uint32_t(set) & uint32_t(modifier)) != 0;
}

struct Thickness {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

inline Thickness ThicknessHelper(double uniform)
{
    return {uniform, uniform, uniform, uniform};
}

} // namespace platform::ui
