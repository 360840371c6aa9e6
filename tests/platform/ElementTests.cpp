/*
 * Checks what ties a Button to its GTK widget: the looks it sets, which reach the widget through
 * one style sheet shared by all elements, and the signal handlers it connects. Both have to go
 * when the element goes, the rule from the sheet and the handlers from a widget that something
 * else still holds.
 */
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

// Asks GTK for the padding it resolved for the widget, not for the value given to the setter, so a
// change shows here only once the sheet has been applied.
GtkBorder PaddingOf(Button const& button)
{
    GtkBorder padding{};
    gtk_style_context_get_padding(gtk_widget_get_style_context(static_cast<FrameworkElementImpl&>(*button.Impl()).Widget()),
                                  &padding);
    return padding;
}

// Takes the sides in CSS order, while the Padding setter starts from the left: {1, 2, 3, 4} is
// checked as 2, 3, 4, 1.
bool HasPadding(Button const& button, int top, int right, int bottom, int left)
{
    GtkBorder padding = PaddingOf(button);
    return padding.top == top && padding.right == right && padding.bottom == bottom && padding.left == left;
}

// Counts opening braces, which equals the number of rules as long as each rule has exactly one
// block.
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
    // The sheet belongs to the process and may already hold rules, so the counts below are
    // compared with this baseline.
    std::size_t before = RuleCount();
    Button first;
    Button second;
    Button plain;
    GtkBorder themed = PaddingOf(plain);

    first.Padding({1, 2, 3, 4});   // left, top, right, bottom
    second.Padding({5, 6, 7, 8});
    second.FontSize(20);
    // The padding is polled because the new rules reach the widgets while the main loop runs, not
    // inside the setter.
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
    // No loop turn happens between the setter, the reset and these counts, so the text must follow
    // each of them at once.
    EXPECT_EQ(RuleCount(), before + 3);
    going.reset();
    EXPECT_EQ(RuleCount(), before + 2);
}

// What of the element's is still connected to the widget or its event
// controllers; `element` is only compared, never read.
std::size_t HandlersWithData(GtkWidget* widget, void const* element)
{
    // Only the data pointer is matched; the zero and null arguments are ignored. The answer is 1
    // or 0 for an instance, however many handlers it has.
    auto connected = [&](gpointer instance) {
        return g_signal_handler_find(instance, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, const_cast<void*>(element)) ? 1u : 0u;
    };
    std::size_t found = connected(widget);
    GListModel* controllers = gtk_widget_observe_controllers(widget);
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
        // get_item hands over a reference of its own, released below after the check, as is the
        // list of controllers.
        gpointer controller = g_list_model_get_item(controllers, i);
        found += connected(controller);
        g_object_unref(controller);
    }
    g_object_unref(controllers);
    return found;
}

TEST(ElementLifetime, AWidgetThatOutlivesItsElementNoLongerReachesIt)
{
    int clicks = 0;
    Button button;
    button.Click([&](auto const&, auto const&) { ++clicks; });
    button.KeyDown([](auto const&, auto const&) {});
    GtkWidget* widget = static_cast<FrameworkElementImpl&>(*button.Impl()).Widget();
    void const* element = button.Impl().get();
    // The reference must be taken before the button is dropped, or the widget could be destroyed
    // with its element.
    g_object_ref(widget); // as a parent that still holds it would
    // Shows that the search finds the handlers while they exist; otherwise the zero below would
    // prove nothing.
    ASSERT_GT(HandlersWithData(widget, element), 0u);

    button = nullptr;
    EXPECT_EQ(HandlersWithData(widget, element), 0u);
    g_signal_emit_by_name(widget, "clicked"); // would run on the freed element
    EXPECT_EQ(clicks, 0);
    g_object_unref(widget);
}

} // namespace
