#include "support/Widgets.h"

#include "platform/ui/FrameworkElementImpl.h"

#include <gtk/gtk.h>

namespace quorvi::test {

GtkWidget* WidgetOf(platform::ui::FrameworkElement const& element)
{
    return static_cast<platform::ui::FrameworkElementImpl&>(*element.Impl()).Widget();
}

void Click(platform::ui::FrameworkElement const& button)
{
    // What a pointer click ends in; activation (Enter, Space) would wait
    // for the button's pressed animation first.
    g_signal_emit_by_name(WidgetOf(button), "clicked");
}

void PressKey(platform::ui::FrameworkElement const& element, unsigned int keyval)
{
    GListModel* controllers = gtk_widget_observe_controllers(WidgetOf(element));
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
        auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
        if (GTK_IS_EVENT_CONTROLLER_KEY(controller)) {
            gboolean handled = FALSE;
            g_signal_emit_by_name(controller, "key-pressed", keyval, 0u, GdkModifierType(0), &handled);
        }
        g_object_unref(controller);
    }
    g_object_unref(controllers);
}

bool HasFocusWithin(platform::ui::FrameworkElement const& element)
{
    GtkWidget* widget = WidgetOf(element);
    GtkRoot* root = gtk_widget_get_root(widget);
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

} // namespace quorvi::test
