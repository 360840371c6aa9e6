/*
 * Backs a Frame with a vertical GTK box that holds the widget of one page at a time; Show swaps
 * that widget and keeps a handle to the page in content.
 */
#pragma once

#include "platform/ui/Frame.h"
#include "platform/ui/FrameworkElementImpl.h"

#include <gtk/gtk.h>

#include <string>

namespace platform::ui {

struct FrameImpl final : FrameworkElementImpl {
    FrameImpl() : FrameworkElementImpl(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {}
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.Frame"; }

    void Show(foundation::Object const& page)
    {
        while (GtkWidget* child = gtk_widget_get_first_child(Widget()))
            gtk_box_remove(GTK_BOX(Widget()), child);
        // The cast is unchecked, so the page must be a non-null handle to a framework element.
        gtk_box_append(GTK_BOX(Widget()), static_cast<FrameworkElementImpl&>(*page.Impl()).Widget());
        content = page;
    }

    foundation::Object content;
    std::string parameter;
    foundation::Event<foundation::Object const&, NavigationFailedEventArgs const&> navigationFailed;
};

} // namespace platform::ui
