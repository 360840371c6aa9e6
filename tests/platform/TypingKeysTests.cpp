/*
 * Checks through one table which key presses EditsText counts as changing text and which it does
 * not. The single test passes each row's key value and modifier mask to EditsText and compares the
 * answer with the flag the row expects.
 */
#include "platform/web/TypingKeys.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace {

using platform::web::EditsText;

TEST(TypingKeys, KeysThatChangeTextCountAndKeysThatMoveOrCommandDoNot)
{
    constexpr unsigned none = 0;
    constexpr unsigned shift = GDK_SHIFT_MASK;
    constexpr unsigned control = GDK_CONTROL_MASK;
    // The same key stands in several rows because the modifiers decide the answer: Insert gives
    // true with Shift, false alone or with Control; Return gives true alone or with Shift, false
    // with Control. With Shift held, a letter's key value is the capital, so redo is GDK_KEY_Z
    // with control | shift, while undo is GDK_KEY_z with control alone.
    struct {
        char const* what;
        unsigned keyval;
        unsigned modifiers;
        bool edits;
    } const rows[] = {
        {"a letter", GDK_KEY_a, none, true},
        {"a capital", GDK_KEY_A, shift, true},
        {"a Cyrillic letter", GDK_KEY_Cyrillic_ya, none, true},
        {"a digit on the keypad", GDK_KEY_KP_1, none, true},
        {"punctuation", GDK_KEY_comma, none, true},
        {"Backspace", GDK_KEY_BackSpace, none, true},
        {"a word back", GDK_KEY_BackSpace, control, true},
        {"Delete", GDK_KEY_Delete, none, true},
        {"cut with Shift+Delete", GDK_KEY_Delete, shift, true},
        {"Enter", GDK_KEY_Return, none, true},
        {"a line break", GDK_KEY_Return, shift, true},
        {"Enter on the keypad", GDK_KEY_KP_Enter, none, true},
        {"paste", GDK_KEY_v, control, true},
        {"paste as plain text", GDK_KEY_V, control | shift, true},
        {"paste with Shift+Insert", GDK_KEY_Insert, shift, true},
        {"cut", GDK_KEY_x, control, true},
        {"undo", GDK_KEY_z, control, true},
        {"redo", GDK_KEY_Z, control | shift, true},
        {"redo with Ctrl+Y", GDK_KEY_y, control, true},
        // Scrolls the page outside a field.
        {"Space", GDK_KEY_space, none, false},
        {"Shift+Space", GDK_KEY_space, shift, false},
        {"Page Down", GDK_KEY_Page_Down, none, false},
        {"Down", GDK_KEY_Down, none, false},
        {"End", GDK_KEY_End, control, false},
        {"Tab", GDK_KEY_Tab, none, false},
        {"Shift+Tab", GDK_KEY_ISO_Left_Tab, shift, false},
        {"Escape", GDK_KEY_Escape, none, false},
        {"F5", GDK_KEY_F5, none, false},
        {"Insert alone", GDK_KEY_Insert, none, false},
        {"copy", GDK_KEY_c, control, false},
        {"copy with Ctrl+Insert", GDK_KEY_Insert, control, false},
        {"select all", GDK_KEY_a, control, false},
        {"Ctrl+Enter", GDK_KEY_Return, control, false},
        {"Alt and a letter", GDK_KEY_d, GDK_ALT_MASK, false},
        {"Super and V", GDK_KEY_v, GDK_SUPER_MASK, false},
    };
    // EXPECT, unlike ASSERT, lets the loop go on after a mismatch, so one run reports each wrong
    // row, named by `what`.
    for (auto const& row : rows)
        EXPECT_EQ(EditsText(row.keyval, row.modifiers), row.edits) << row.what;
}

} // namespace
