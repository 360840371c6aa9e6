/*
 * Forwards each call straight to GTK inside one region where deprecation warnings are off, so
 * callers build without them.
 */
#include "support/OlderToolkitCalls.h"

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

namespace quorvi::test {

G_GNUC_BEGIN_IGNORE_DEPRECATIONS

unsigned long XWindowOf(GtkNative* native)
{
    // A native has a surface only once it is realized, and that surface must be an X11 one.
    return gdk_x11_surface_get_xid(gtk_native_get_surface(native));
}

void RespondToDialog(GtkWindow* dialog, int response)
{
    gtk_dialog_response(GTK_DIALOG(dialog), response);
}

GAppInfo* SelectedApplication(GtkWindow* chooser)
{
    return gtk_app_chooser_get_app_info(GTK_APP_CHOOSER(chooser));
}

G_GNUC_END_IGNORE_DEPRECATIONS

} // namespace quorvi::test
