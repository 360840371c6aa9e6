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
