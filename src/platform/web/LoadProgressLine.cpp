/*
 * Drives a thin progress bar laid over the top of a page. Loading shows or hides it and Progress
 * sets its length; the two are independent, so progress reported while it is hidden does not show
 * it.
 */
#include "platform/web/LoadProgressLine.h"

#include "platform/web/WebViewOverlay.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform::web {
namespace {

void UseThinLook(GtkWidget* bar)
{
    // The static's initializer runs once, so the display gets the style sheet once however many
    // bars are made.
    static bool const added = [] {
        AddDisplayStyleSheet("progressbar.quorvi-load-progress > trough { min-height: 3px; border: none; "
                             "background: none; box-shadow: none; }\n"
                             "progressbar.quorvi-load-progress > trough > progress { min-height: 3px; "
                             "border-radius: 0; }\n");
        return true;
    }();
    (void)added;
    gtk_widget_add_css_class(bar, "quorvi-load-progress");
}

} // namespace

LoadProgressLine::LoadProgressLine() : _bar(foundation::GObjectPtr<GtkWidget>::RefSink(gtk_progress_bar_new()))
{
    gtk_widget_set_valign(Widget(), GTK_ALIGN_START);
    gtk_widget_set_halign(Widget(), GTK_ALIGN_FILL);
    gtk_widget_set_can_target(Widget(), FALSE);
    UseThinLook(Widget());
    gtk_accessible_update_property(GTK_ACCESSIBLE(Widget()), GTK_ACCESSIBLE_PROPERTY_LABEL, "Загрузка страницы", -1);
    gtk_widget_set_visible(Widget(), FALSE);
}

void LoadProgressLine::Loading(bool loading)
{
    // Only a hidden bar starts again from 0; a repeated Loading(true) keeps the length reached.
    if (loading && !gtk_widget_get_visible(Widget()))
        gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(Widget()), 0);
    gtk_widget_set_visible(Widget(), loading);
}

void LoadProgressLine::Progress(double fraction)
{
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(Widget()), std::clamp(fraction, 0.0, 1.0));
}

} // namespace platform::web
