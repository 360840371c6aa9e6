#include "platform/markup/MarkupValues.h"
#include "platform/ui/KeyboardAccelerator.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

void ExpectThickness(Thickness actual, Thickness expected, char const* text)
{
    EXPECT_EQ(actual.Left, expected.Left) << text;
    EXPECT_EQ(actual.Top, expected.Top) << text;
    EXPECT_EQ(actual.Right, expected.Right) << text;
    EXPECT_EQ(actual.Bottom, expected.Bottom) << text;
}

// One number sets all four sides, and two set left and right, then top and bottom: "4,8" gives 4,
// 8, 4, 8. Four go left, top, right, bottom, and spaces after commas are allowed. Three numbers,
// an empty part or a value outside 0 to 32767 are refused.
TEST(MarkupValues, ReadsThicknessesAsTheMarkupWritesThem)
{
    ExpectThickness(ParseThickness("6"), {6, 6, 6, 6}, "6");
    ExpectThickness(ParseThickness("4,8"), {4, 8, 4, 8}, "4,8");
    ExpectThickness(ParseThickness("0, 0, 10, 0"), {0, 0, 10, 0}, "0, 0, 10, 0");
    for (char const* bad : {"", "1,2,3", "a", "1,,2,3", "1;2", "-1", "1,nan", "inf,1,1,1", "40000"})
        EXPECT_THROW(ParseThickness(bad), MarkupValueError) << bad;
}

TEST(MarkupValues, ReadsNumbersBooleansAndNamedValues)
{
    EXPECT_EQ(ParseDouble(" 12.5 "), 12.5);
    EXPECT_EQ(ParseDouble("32767"), 32767);
    EXPECT_EQ(ParseInt("3", 0, 9), 3);
    EXPECT_EQ(ParseInt("-2", -5, 5), -2);
    EXPECT_TRUE(ParseBool("True"));
    EXPECT_FALSE(ParseBool("False"));
    // The table passed in is the whole vocabulary, so "Diagonal" fails below because this call
    // does not list it.
    EXPECT_EQ(ParseEnum<Orientation>("Horizontal", {{"Horizontal", Orientation::Horizontal}}), Orientation::Horizontal);
    EXPECT_THROW(ParseInt("3.5", 0, 9), MarkupValueError);
    EXPECT_THROW(ParseInt("10", 0, 9), MarkupValueError);
    // Too large for an int: it must be refused, not wrapped into the range.
    EXPECT_THROW(ParseInt("99999999999", 0, 2147483647), MarkupValueError);
    EXPECT_THROW(ParseBool("yes"), MarkupValueError);
    EXPECT_THROW(ParseEnum<Orientation>("Diagonal", {{"Horizontal", Orientation::Horizontal}}), MarkupValueError);
}

// The markup's names differ from the shown ones: Menu appears as Alt, Windows as Super, and None
// adds no prefix.
TEST(MarkupValues, ReadsKeyboardAcceleratorsAndWritesThemForTooltips)
{
    using M = VirtualKeyModifiers;
    struct {
        char const* key;
        char const* modifiers;
        char const* shown;
    } const rows[] = {
        {"T", "Control", "Ctrl+T"},  {"Left", "Menu", "Alt+←"},
        {"F6", "None", "F6"},        {"F12", "Control, Shift", "Ctrl+Shift+F12"},
        {"7", "Windows", "Super+7"},
    };
    for (auto const& row : rows)
        EXPECT_EQ(KeyboardAcceleratorText(ParseVirtualKeyModifiers(row.modifiers), ParseVirtualKey(row.key)), row.shown)
            << row.key << " " << row.modifiers;
    EXPECT_EQ(ParseVirtualKeyModifiers("Control,Menu"), M::Control | M::Menu);
    // Names are matched whole and by case: "t" is not "T", "F1x" is not F1, and function keys end
    // at F12.
    for (char const* bad : {"", "t", "F0", "F13", "F1x", "Ctrl", "LeftArrow"})
        EXPECT_THROW(ParseVirtualKey(bad), MarkupValueError) << bad;
    // The names used in tooltips are not accepted as input, nor is a comma with nothing after it.
    for (char const* bad : {"", "Ctrl", "Control,", "Alt"})
        EXPECT_THROW(ParseVirtualKeyModifiers(bad), MarkupValueError) << bad;
}

// Numbers go on to the toolkit as whole pixels: nothing that is not a
// finite number inside the range may pass.
TEST(MarkupValues, RefusesNumbersThatAreNotFiniteOrOutOfRange)
{
    // "1e308" is finite but out of range, while "1e999" overflows a double. "0x10" is included
    // because the C library's strtod would read it as 16.
    for (char const* bad :
         {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "1e308", "1e999", "32767.5", "-0.5", "-1e-300x", "0x10"})
        EXPECT_THROW(ParseDouble(bad), MarkupValueError) << bad;
    try {
        ParseDouble("1e308");
        // Reached only when nothing was thrown; without it a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (MarkupValueError const& e) {
        EXPECT_STREQ(e.what(), "is '1e308', which is not a number from 0 to 32767");
    }
}

} // namespace
} // namespace platform::ui
