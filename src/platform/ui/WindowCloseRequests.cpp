/*
 * Closes dialogs when a marked window is asked to close. One emission hook watches the event
 * signal of every GdkSurface; on a delete event it looks for the marked window owning that surface
 * and destroys the dialogs in its way. CloseDialogsOnCloseRequest installs the hook and marks the
 * window.
 */
#include "platform/ui/WindowCloseRequests.h"

#include <gtk/gtk.h>

#include <vector>

namespace platform::ui {
namespace {

constexpr char closesDialogsKey[] = "quorvi-closes-dialogs";

GtkWindow* MarkedWindowOn(GdkSurface* surface, GList* toplevels)
{
    for (GList* item = toplevels; item; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        if (g_object_get_data(G_OBJECT(window), closesDialogsKey) &&
            gtk_native_get_surface(GTK_NATIVE(window)) == surface)
            return window;
    }
    return nullptr;
}

// Runs before the window's own handler sees the event: by then no dialog
// holds the input, and the request reaches the window as usual.
gboolean OnSurfaceEvent(GSignalInvocationHint*, guint count, GValue const* values, gpointer)
{
    // TRUE keeps the hook installed; FALSE would remove it for good.
    if (count < 2)
        return TRUE;
    auto* event = static_cast<GdkEvent*>(g_value_get_pointer(&values[1]));
    if (!event || gdk_event_get_event_type(event) != GDK_DELETE)
        return TRUE;
    auto* surface = GDK_SURFACE(g_value_get_object(&values[0]));

    std::vector<GtkWindow*> dialogs;
    GList* toplevels = gtk_window_list_toplevels();
    if (GtkWindow* closing = MarkedWindowOn(surface, toplevels)) {
        for (GList* item = toplevels; item; item = item->next) {
            auto* window = GTK_WINDOW(item->data);
            // A modal window counts whatever its parent, a non-modal one only if it is transient
            // for the closing window. The reference keeps each pointer valid even if destroying
            // one dialog takes another with it.
            if (window != closing && (gtk_window_get_transient_for(window) == closing || gtk_window_get_modal(window)))
                dialogs.push_back(GTK_WINDOW(g_object_ref(window)));
        }
    }
    g_list_free(toplevels);
    for (GtkWindow* dialog : dialogs) {
        gtk_window_destroy(dialog);
        g_object_unref(dialog);
    }
    return TRUE;
}

} // namespace

void CloseDialogsOnCloseRequest(GtkWindow* window)
{
    static gulong const hook = [] {
        // The signal is registered when the class is initialised, so the class is referenced
        // before the lookup.
        gpointer surfaceClass = g_type_class_ref(GDK_TYPE_SURFACE);
        gulong id =
            g_signal_add_emission_hook(g_signal_lookup("event", GDK_TYPE_SURFACE), 0, OnSurfaceEvent, nullptr, nullptr);
        g_type_class_unref(surfaceClass);
        return id;
    }();
    (void)hook;
    g_object_set_data(G_OBJECT(window), closesDialogsKey, GINT_TO_POINTER(1));
}

} // namespace platform::ui
