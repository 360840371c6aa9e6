/*
 * Translates between GTK key values and virtual keys in both directions, and turns virtual
 * modifiers into a GTK mask. Named keys come from the shared key table, while letters and digits
 * are worked out from their ASCII codes. Function keys are translated only towards GTK.
 */
#include "platform/ui/KeyMapping.h"

#include "platform/ui/KeyTable.h"

#include <gdk/gdk.h>

namespace platform::ui {

// Checked at compile time. A key without a row fails the build too, because a null pointer cannot
// be read in a constant expression.
static_assert(FindNamedKey(VirtualKey::Enter)->keyval == GDK_KEY_Return &&
                  FindNamedKey(VirtualKey::Escape)->keyval == GDK_KEY_Escape &&
                  FindNamedKey(VirtualKey::Tab)->keyval == GDK_KEY_Tab &&
                  FindNamedKey(VirtualKey::Space)->keyval == GDK_KEY_space &&
                  FindNamedKey(VirtualKey::Back)->keyval == GDK_KEY_BackSpace &&
                  FindNamedKey(VirtualKey::Delete)->keyval == GDK_KEY_Delete &&
                  FindNamedKey(VirtualKey::Left)->keyval == GDK_KEY_Left &&
                  FindNamedKey(VirtualKey::Up)->keyval == GDK_KEY_Up &&
                  FindNamedKey(VirtualKey::Right)->keyval == GDK_KEY_Right &&
                  FindNamedKey(VirtualKey::Down)->keyval == GDK_KEY_Down,
              "the key table's key values are the toolkit's");
static_assert(keyvalAliases[0].first == GDK_KEY_KP_Enter && keyvalAliases[1].first == GDK_KEY_ISO_Enter &&
                  keyvalAliases[2].first == GDK_KEY_ISO_Left_Tab,
              "the key table's other key values are the toolkit's");

VirtualKey VirtualKeyFromKeyval(unsigned int keyval)
{
    for (NamedKey const& row : namedKeys)
        if (row.keyval == keyval)
            return row.key;
    for (auto const& [alias, key] : keyvalAliases)
        if (alias == keyval)
            return key;
    // Both cases of a letter give one key: 'a' (97) becomes 'A' (65), which is the key's code.
    // Letters outside A to Z, such as Cyrillic ones, end up as None.
    unsigned int upper = gdk_keyval_to_upper(keyval);
    if (IsLetterOrDigit(int(upper)))
        return VirtualKey(int(upper));
    return VirtualKey::None;
}

unsigned int KeyvalFromVirtualKey(VirtualKey key)
{
    int code = int(key);
    // Gives the key value of the unshifted letter: for 'T', 84 - 65 + 97 is 116, which is 't'.
    if (code >= 'A' && code <= 'Z')
        return gdk_unicode_to_keyval(unsigned(code - 'A' + 'a'));
    if (code >= '0' && code <= '9')
        return gdk_unicode_to_keyval(unsigned(code));
    // The values from F1 on are consecutive: F5 has number 5 and gives GDK_KEY_F1 + 4.
    if (int number = FunctionKeyNumber(key))
        return GDK_KEY_F1 + unsigned(number - 1);
    NamedKey const* row = FindNamedKey(key);
    // AddKeyboardAccelerator refuses a key that gives 0 here.
    return row ? row->keyval : 0;
}

// Each modifier adds its own bit, so Control with Shift gives both masks together and no modifier
// gives 0. Menu is the Alt key.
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
