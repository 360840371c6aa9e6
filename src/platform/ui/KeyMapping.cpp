#include "platform/ui/KeyMapping.h"

#include <gdk/gdk.h>

namespace platform::ui {

VirtualKey VirtualKeyFromKeyval(unsigned int keyval)
{
    switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return VirtualKey::Enter;
    case GDK_KEY_BackSpace:
        return VirtualKey::Back;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
        return VirtualKey::Tab;
    case GDK_KEY_Escape:
        return VirtualKey::Escape;
    case GDK_KEY_space:
        return VirtualKey::Space;
    case GDK_KEY_Left:
        return VirtualKey::Left;
    case GDK_KEY_Up:
        return VirtualKey::Up;
    case GDK_KEY_Right:
        return VirtualKey::Right;
    case GDK_KEY_Down:
        return VirtualKey::Down;
    case GDK_KEY_Delete:
        return VirtualKey::Delete;
    default:
        break;
    }
    unsigned int upper = gdk_keyval_to_upper(keyval);
    if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9'))
        return VirtualKey(int(upper));
    return VirtualKey::None;
}

} // namespace platform::ui

namespace platform::ui {

unsigned int KeyvalFromVirtualKey(VirtualKey key)
{
    int code = int(key);
    if (code >= 'A' && code <= 'Z')
        return gdk_unicode_to_keyval(unsigned(code - 'A' + 'a'));
    if (code >= '0' && code <= '9')
        return gdk_unicode_to_keyval(unsigned(code));
    if (code >= int(VirtualKey::F1) && code <= int(VirtualKey::F12))
        return GDK_KEY_F1 + unsigned(code - int(VirtualKey::F1));
    switch (key) {
    case VirtualKey::Enter:
        return GDK_KEY_Return;
    case VirtualKey::Back:
        return GDK_KEY_BackSpace;
    case VirtualKey::Tab:
        return GDK_KEY_Tab;
    case VirtualKey::Escape:
        return GDK_KEY_Escape;
    case VirtualKey::Space:
        return GDK_KEY_space;
    case VirtualKey::Left:
        return GDK_KEY_Left;
    case VirtualKey::Up:
        return GDK_KEY_Up;
    case VirtualKey::Right:
        return GDK_KEY_Right;
    case VirtualKey::Down:
        return GDK_KEY_Down;
    case VirtualKey::Delete:
        return GDK_KEY_Delete;
    default:
        return 0;
    }
}

unsigned int GdkModifierTypeFrom(VirtualKeyModifiers modifiers)
{
    unsigned int mask = 0;
    if (HasModifier(modifiers, VirtualKeyModifiers::Control))
        mask |= GDK_CONTROL_MASK;
    if (HasModifier(modifiers, VirtualKeyModifiers::Menu))
        mask |= GDK_ALT_MASK;
    if (HasModifier(modifiers, VirtualKeyModifiers::Shift))
        mask |= GDK_SHIFT_MASK;
    if (HasModifier(modifiers, VirtualKeyModifiers::Windows))
        mask |= GDK_SUPER_MASK;
    return mask;
}

} // namespace platform::ui
