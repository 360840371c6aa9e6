#include "platform/ui/TabLoadingIndicator.h"

#include "platform/web/Tab.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace platform::ui::detail {
namespace {

constexpr char const* indicatorKey = "quorvi-loading-indicator";

void Show(GtkWidget* spinner, WebKitWebView* view)
{
    bool loading = webkit_web_view_is_loading(view);
    gtk_widget_set_visible(spinner, loading);
    gtk_spinner_set_spinning(GTK_SPINNER(spinner), loading);
}

} // namespace

void ShowLoadingIn(GtkWidget* header, web::Tab& tab)
{
    // One per header, for the tab it shows now.
    for (GtkWidget* child = gtk_widget_get_first_child(header); child; child = gtk_widget_get_next_sibling(child))
        if (g_object_get_data(G_OBJECT(child), indicatorKey)) {
            gtk_box_remove(GTK_BOX(header), child);
            break;
        }
    // A progress bar with no value, to assistive technology: work under way.
    GtkWidget* spinner =
        GTK_WIDGET(g_object_new(GTK_TYPE_SPINNER, "accessible-role", GTK_ACCESSIBLE_ROLE_PROGRESS_BAR, nullptr));
    g_object_set_data(G_OBJECT(spinner), indicatorKey, GINT_TO_POINTER(1));
    gtk_widget_set_margin_end(spinner, 6);
    gtk_accessible_update_property(GTK_ACCESSIBLE(spinner), GTK_ACCESSIBLE_PROPERTY_LABEL, "Загрузка страницы", -1);
    gtk_box_prepend(GTK_BOX(header), spinner);
    // Goes with the spinner, whichever of the two goes first.
    g_signal_connect_object(
        tab.View(), "notify::is-loading",
        G_CALLBACK(+[](GtkWidget* spinner, GParamSpec*, WebKitWebView* view) { Show(spinner, view); }), spinner,
        G_CONNECT_SWAPPED);
    Show(spinner, tab.View());
}

} // namespace platform::ui::detail
