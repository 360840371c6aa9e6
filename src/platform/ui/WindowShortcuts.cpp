#include "platform/ui/WindowShortcuts.h"

#include <gtk/gtk.h>

namespace platform::ui::detail {

WindowShortcuts::WindowShortcuts(GtkWidget* widget, std::span<Key const> keys, std::function<bool(int)> run)
    : _widget(widget), _controller(gtk_shortcut_controller_new()), _run(std::move(run))
{
    gtk_shortcut_controller_set_scope(GTK_SHORTCUT_CONTROLLER(_controller), GTK_SHORTCUT_SCOPE_GLOBAL);
    gtk_event_controller_set_propagation_phase(_controller, GTK_PHASE_CAPTURE);
    // One action for every key: the key's command comes as its argument.
    GtkShortcutAction* action = gtk_callback_action_new(
        [](GtkWidget*, GVariant* command, gpointer self) -> gboolean {
            return static_cast<WindowShortcuts*>(self)->_run(g_variant_get_int32(command));
        },
        this, nullptr);
    for (Key const& key : keys) {
        GtkShortcut* shortcut = gtk_shortcut_new(gtk_keyval_trigger_new(key.keyval, GdkModifierType(key.modifiers)),
                                                 GTK_SHORTCUT_ACTION(g_object_ref(action)));
        gtk_shortcut_set_arguments(shortcut, g_variant_new_int32(key.command));
        gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(_controller), shortcut);
    }
    g_object_unref(action);
    gtk_widget_add_controller(_widget, _controller);
}

// The widget can outlive us (its parent holds it): without the controller,
// nothing can reach `this` any more.
WindowShortcuts::~WindowShortcuts()
{
    gtk_widget_remove_controller(_widget, _controller);
}

} // namespace platform::ui::detail
