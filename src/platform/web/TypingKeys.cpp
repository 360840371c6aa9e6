/*
 * Sorts a key press by its modifiers first, then by keys with a fixed answer, then by Ctrl
 * shortcuts, and last by whether the key types a printable character.
 */
#include "platform/web/TypingKeys.h"

#include <gtk/gtk.h>

namespace platform::web {

bool EditsText(unsigned keyval, unsigned modifiers)
{
    if (modifiers & (GDK_ALT_MASK | GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK))
        return false;
    bool const control = modifiers & GDK_CONTROL_MASK;
    bool const shift = modifiers & GDK_SHIFT_MASK;
    switch (keyval) {
    case GDK_KEY_BackSpace:
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return !control;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert:
        return shift && !control;
    // Answered here because a space is printable and would pass the last test.
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        return false;
    default:
        break;
    }
    if (control) {
        // With Shift or Caps Lock the key arrives as a capital, so Ctrl+Shift+V is matched as v.
        switch (gdk_keyval_to_lower(keyval)) {
        case GDK_KEY_v:
        case GDK_KEY_x:
        case GDK_KEY_z:
        case GDK_KEY_y:
            return true;
        default:
            return false;
        }
    }
    // A key that stands for no character gives 0, and control characters are not printable.
    gunichar character = gdk_keyval_to_unicode(keyval);
    return character != 0 && g_unichar_isprint(character);
}

} // namespace platform::web
