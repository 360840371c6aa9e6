#include "platform/ui/Button.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/Pivot.h"
#include "platform/ui/PivotItem.h"
#include "platform/ui/StackPanel.h"
#include "platform/ui/TextBlock.h"
#include "support/FinalizedWatch.h"
#include "support/MainLoop.h"
#include "support/Widgets.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

namespace {

using namespace platform::ui;
using quorvi::test::FinalizedWatch;
using quorvi::test::PumpPending;
using quorvi::test::WidgetOf;

// What of the element's is still connected to the widget or its event
// controllers; `element` is only compared, never read.
std::size_t HandlersWithData(GtkWidget* widget, void const* element)
{
    auto connected = [&](gpointer instance) {
        return g_signal_handler_find(instance, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, const_cast<void*>(element))
                   ? 1u
                   : 0u;
    };
    std::size_t found = connected(widget);
    GListModel* controllers = gtk_widget_observe_controllers(widget);
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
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
    g_object_ref(widget); // as a parent that still holds it would
    ASSERT_GT(HandlersWithData(widget, element), 0u);

    button = nullptr;
    EXPECT_EQ(HandlersWithData(widget, element), 0u);
    g_signal_emit_by_name(widget, "clicked"); // would run on the freed element
    EXPECT_EQ(clicks, 0);
    g_object_unref(widget);
}

// A tab's header, built the way the tab set builds it: a title and a close button.
PivotItem TabWithHeader()
{
    StackPanel header;
    header.Orientation(Orientation::Horizontal);
    TextBlock title;
    title.Text("Заголовок");
    Button close;
    close.Content("\uE711");
    header.Children().Append(title);
    header.Children().Append(close);
    PivotItem item;
    item.Header(header);
    item.Content(StackPanel{});
    return item;
}

// The toolkit's notebook keeps a reference to a page's tab label that it
// never gives back; the header of a tab that left its Pivot must still go,
// with every widget in it, however it left.
TEST(ElementLifetime, AHeaderGoesWithItsTabWhicheverWayTheTabLeaves)
{
    struct {
        char const* way;
        std::function<void(Pivot&, PivotItem const&)> leave;
    } const rows[] = {
        {"removed", [](Pivot& pivot, PivotItem const&) { pivot.Items().RemoveAt(1); }},
        {"removed, added again and removed",
         [](Pivot& pivot, PivotItem const& item) {
             pivot.Items().RemoveAt(1);
             pivot.Items().Append(item);
             // Shown again: the label is still the item's, in a tab of the strip.
             EXPECT_TRUE(gtk_widget_get_parent(gtk_widget_get_parent(WidgetOf(item.Header().as<StackPanel>()))));
             pivot.Items().RemoveAt(1);
         }},
        {"its Pivot gone", [](Pivot& pivot, PivotItem const&) { pivot = nullptr; }},
    };
    for (auto const& row : rows) {
        Pivot pivot;
        pivot.Items().Append(TabWithHeader());
        PivotItem item = TabWithHeader();
        pivot.Items().Append(item);
        auto header = item.Header().as<StackPanel>();
        GtkWidget* headerWidget = WidgetOf(header);
        FinalizedWatch watch({gtk_widget_get_parent(headerWidget), headerWidget, WidgetOf(header.Children().GetAt(0)),
                              WidgetOf(header.Children().GetAt(1))});
        header = nullptr;

        row.leave(pivot, item);
        item = nullptr;
        PumpPending();
        EXPECT_EQ(watch.Alive(), 0u) << row.way;
    }
}

} // namespace
