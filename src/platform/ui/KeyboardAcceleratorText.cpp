// Display-free: how a key combination is written in tooltips.

#include "platform/ui/KeyboardAccelerator.h"

namespace platform::ui {
namespace {

std::string KeyText(VirtualKey key)
{
    int code = int(key);
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, char(code));
    if (code >= int(VirtualKey::F1) && code <= int(VirtualKey::F12))
        return "F" + std::to_string(code - int(VirtualKey::F1) + 1);
    switch (key) {
    case VirtualKey::Left:
        return "←";
    case VirtualKey::Right:
        return "→";
    case VirtualKey::Up:
        return "↑";
    case VirtualKey::Down:
        return "↓";
    case VirtualKey::Enter:
        return "Enter";
    case VirtualKey::Escape:
        return "Esc";
    case VirtualKey::Tab:
        return "Tab";
    case VirtualKey::Space:
        return "Пробел";
    case VirtualKey::Back:
        return "Backspace";
    case VirtualKey::Delete:
        return "Delete";
    default:
        return "?";
    }
}

} // namespace

std::string KeyboardAcceleratorText(VirtualKeyModifiers modifiers, VirtualKey key)
{
    std::string text;
    if (HasModifier(modifiers, VirtualKeyModifiers::Control))
        text += "Ctrl+";
    if (HasModifier(modifiers, VirtualKeyModifiers::Menu))
        text += "Alt+";
    if (HasModifier(modifiers, VirtualKeyModifiers::Shift))
        text += "Shift+";
    if (HasModifier(modifiers, VirtualKeyModifiers::Windows))
        text += "Super+";
    return text + KeyText(key);
}

} // namespace platform::ui
