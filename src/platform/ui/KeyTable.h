#pragma once

// Display-free: the keys that have a name, once. Each row gives the key's
// name in the page markup, its toolkit key value (the X keysym, which the
// toolkit's GDK_KEY_ constants are: KeyMapping.cpp checks them) and how a
// tooltip writes it. Letters, digits and F1 to F12 follow from their codes
// and need no row.

#include "platform/ui/Types.h"

#include <array>
#include <string_view>

namespace platform::ui {

struct NamedKey {
    VirtualKey key;
    std::string_view markupName;
    unsigned int keyval;
    std::string_view label;
};

inline constexpr std::array<NamedKey, 10> namedKeys{{
    {VirtualKey::Enter, "Enter", 0xff0d, "Enter"},    // Return
    {VirtualKey::Escape, "Escape", 0xff1b, "Esc"},    // Escape
    {VirtualKey::Tab, "Tab", 0xff09, "Tab"},          // Tab
    {VirtualKey::Space, "Space", 0x0020, "Пробел"},   // space
    {VirtualKey::Back, "Back", 0xff08, "Backspace"},  // BackSpace
    {VirtualKey::Delete, "Delete", 0xffff, "Delete"}, // Delete
    {VirtualKey::Left, "Left", 0xff51, "←"},          // Left
    {VirtualKey::Up, "Up", 0xff52, "↑"},              // Up
    {VirtualKey::Right, "Right", 0xff53, "→"},        // Right
    {VirtualKey::Down, "Down", 0xff54, "↓"},          // Down
}};

// Other key values that are the same key to the platform.
inline constexpr std::array<std::pair<unsigned int, VirtualKey>, 3> keyvalAliases{{
    {0xff8d, VirtualKey::Enter}, // KP_Enter
    {0xfe34, VirtualKey::Enter}, // ISO_Enter
    {0xfe20, VirtualKey::Tab},   // ISO_Left_Tab (Shift+Tab)
}};

constexpr NamedKey const* FindNamedKey(VirtualKey key)
{
    for (NamedKey const& row : namedKeys)
        if (row.key == key)
            return &row;
    return nullptr;
}

constexpr bool IsLetterOrDigit(int code)
{
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

// 1 to 12 for F1 to F12, else 0.
constexpr int FunctionKeyNumber(VirtualKey key)
{
    int code = int(key);
    return code >= int(VirtualKey::F1) && code <= int(VirtualKey::F12) ? code - int(VirtualKey::F1) + 1 : 0;
}

} // namespace platform::ui
