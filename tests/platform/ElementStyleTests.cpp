#include "platform/ui/Button.h"
#include "platform/ui/ElementStyleSheet.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <optional>

namespace {

using namespace platform::ui;
using quorvi::test::PumpUntil;

GtkBorder PaddingOf(Button const& button)
{
    GtkBorder padding{};
    gtk_style_context_get_padding(gtk_widget_get_style_context(static_cast<FrameworkElementImpl&>(*button.Impl()).Widget()),
                                  &padding);
    return padding;
}

bool HasPadding(Button const& button, int top, int right, int bottom, int left)
{
    GtkBorder padding = PaddingOf(button);
    return padding.top == top && padding.right == right && padding.bottom == bottom && padding.left == left;
}

std::size_t RuleCount()
{
    std::string text = ElementStyleSheet::Text();
    std::size_t rules = 0;
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
        ++rules;
    return rules;
}

TEST(ElementStyles, EachElementKeepsItsOwnLooksInTheOneSheet)
{
    std::size_t before = RuleCount();
    Button first;
    Button second;
    Button plain;
    GtkBorder themed = PaddingOf(plain);

    first.Padding({1, 2, 3, 4});   // left, top, right, bottom
    second.Padding({5, 6, 7, 8});
    second.FontSize(20);
    EXPECT_TRUE(PumpUntil([&] { return HasPadding(first, 2, 3, 4, 1) && HasPadding(second, 6, 7, 8, 5); }));
    GtkBorder untouched = PaddingOf(plain);
    EXPECT_EQ(untouched.left, themed.left);
    EXPECT_EQ(untouched.top, themed.top);
    EXPECT_EQ(RuleCount(), before + 2) << "one rule for each element that set a look";

    // A change reaches only its element.
    first.Padding({9, 9, 9, 9});
    EXPECT_TRUE(PumpUntil([&] { return HasPadding(first, 9, 9, 9, 9); }));
    EXPECT_TRUE(HasPadding(second, 6, 7, 8, 5));

    // An element that goes takes its rule with it.
    std::optional<Button> going = Button();
    going->Padding({1, 1, 1, 1});
    EXPECT_EQ(RuleCount(), before + 3);
    going.reset();
    EXPECT_EQ(RuleCount(), before + 2);
}

} // namespace
