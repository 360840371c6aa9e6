// Display-free: how a key combination is written in tooltips.

#include "platform/ui/KeyTable.h"
#include "platform/ui/KeyboardAccelerator.h"

namespace platform::ui {
namespace {

// The enum values of letters and digits are used as their character codes. A result of 0 from
// FunctionKeyNumber means no function key, and the table of named keys comes last, with "?" for a
// key without a row.
std::string KeyText(VirtualKey key)
{
    if (IsLetterOrDigit(int(key)))
        return std::string(1, char(key));
    if (int number = FunctionKeyNumber(key))
        return "F" + std::to_string(number);
    NamedKey const* row = FindNamedKey(key);
    return row ? std::string(row->label) : "?";
}

} // namespace

// The prefixes come in a fixed order whatever order the markup gave: Shift and Control with T make
// "Ctrl+Shift+T".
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
