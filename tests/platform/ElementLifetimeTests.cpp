#include "platform/ui/Button.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace {

using namespace platform::ui;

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

} // namespace
