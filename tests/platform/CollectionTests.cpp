/*
 * Tests the collections of panels, pivots, keyboard accelerators and dialog commands through their
 * shared operations. One test runs a table of calls that must each throw with an exact message,
 * then confirms that the collections are still empty. The other fills a pivot and a command vector
 * and follows order, lookup, removal and clearing.
 */
#include "platform/foundation/Errors.h"
#include "platform/popups/UICommandVector.h"
#include "platform/ui/Button.h"
#include "platform/ui/Pivot.h"
#include "platform/ui/PivotItem.h"
#include "platform/ui/StackPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform;

// What every collection refuses, with the message that names it.
TEST(Collections, RefuseNullAndForeignItemsAndIndexesPastTheEnd)
{
    ui::StackPanel panel;
    ui::Pivot pivot;
    // The braces make this a Button object; with parentheses the line would declare a function.
    ui::FrameworkElement element(ui::Button{});
    popups::UICommandVector commands;
    // The calls capture the objects above by reference, so all rows work on the same collections.
    // The last two rows rely on this: their message says "holds 0", which is true only if the
    // earlier refusals stored nothing.
    struct {
        char const* what;
        std::function<void()> call;
        std::string message;
    } const rows[] = {
        {"null child", [&] { panel.Children().Append(nullptr); }, "A null element cannot be added to a panel."},
        {"null tab", [&] { pivot.Items().Append(nullptr); }, "Only a PivotItem can be added to a Pivot."},
        {"button as tab", [&] { pivot.Items().Append(ui::Button{}); }, "Only a PivotItem can be added to a Pivot."},
        {"null accelerator", [&] { element.KeyboardAccelerators().Append(nullptr); },
         "The keyboard accelerator is null."},
        {"accelerator without a key", [&] { element.KeyboardAccelerators().Append(ui::KeyboardAccelerator{}); },
         "The keyboard accelerator has no key."},
        {"null command", [&] { commands.Append(nullptr); }, "A null command cannot be added to a message dialog."},
        {"child past the end", [&] { panel.Children().GetAt(0); },
         "There is no item at index 0: the collection holds 0."},
        {"tab removed past the end", [&] { pivot.Items().RemoveAt(0); },
         "There is no item at index 0: the collection holds 0."},
    };
    // A call that does not throw is reported and the loop goes on, so one run shows every failing
    // row. An exception that is not a PlatformError leaves the loop and fails the test.
    for (auto const& row : rows) {
        try {
            row.call();
            ADD_FAILURE() << "no error for: " << row.what;
        } catch (foundation::PlatformError const& error) {
            // The message is a std::string, so this compares text although what() gives a pointer.
            EXPECT_EQ(error.what(), row.message) << row.what;
        }
    }
    // Nothing refused was kept.
    EXPECT_EQ(panel.Children().Size(), 0u);
    EXPECT_EQ(pivot.Items().Size(), 0u);
    EXPECT_EQ(element.KeyboardAccelerators().Size(), 0u);
    EXPECT_EQ(commands.Size(), 0u);
}

TEST(Collections, KeepOrderFindByIdentityAndRemove)
{
    ui::Pivot pivot;
    ui::PivotItem first, second, third;
    // The list holds copies of the three handles, yet the checks below find the originals:
    // equality goes by the item referred to, not by the handle.
    for (auto const& item : {first, second, third})
        pivot.Items().Append(item);

    // Starts at a value that is no position here, so the 2 below must have been written by
    // IndexOf.
    uint32_t index = 99;
    ASSERT_TRUE(pivot.Items().IndexOf(third, index));
    EXPECT_EQ(index, 2u);
    // A new item is equal to none of those stored, even though it was made in the same way.
    EXPECT_FALSE(pivot.Items().IndexOf(ui::PivotItem{}, index));

    // Takes out the second item, so the third moves from index 2 to 1.
    pivot.Items().RemoveAt(1);
    ASSERT_EQ(pivot.Items().Size(), 2u);
    EXPECT_EQ(pivot.Items().GetAt(0), first);
    EXPECT_EQ(pivot.Items().GetAt(1), third);
    // Iterating gives the items in order.
    std::vector<foundation::Object> seen(pivot.Items().begin(), pivot.Items().end());
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(seen, (std::vector<foundation::Object>{first, third}));

    popups::UICommandVector commands;
    commands.Append(popups::UICommand("Да"));
    commands.Append(popups::UICommand("Нет"));
    EXPECT_EQ(commands.GetAt(1).Label(), "Нет");
    commands.Clear();
    EXPECT_EQ(commands.Size(), 0u);
}

} // namespace
