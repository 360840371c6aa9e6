/*
 * Builds a page as a vertical GTK box with the content's widget as its child. Setting content
 * swaps that child and keeps the handle, which Page::Content reads back through the
 * implementation.
 */
#include "platform/ui/Page.h"

#include "platform/foundation/HandleMembers.h"

#include <gtk/gtk.h>

namespace platform::ui {

PageBase::PageBase() : FrameworkElementImpl(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0))
{
    gtk_widget_set_hexpand(Widget(), TRUE);
    gtk_widget_set_vexpand(Widget(), TRUE);
}

void PageBase::Content(FrameworkElement const& content)
{
    // Each removal makes the next child the first, so this ends once the box is empty.
    while (GtkWidget* child = gtk_widget_get_first_child(Widget()))
        gtk_box_remove(GTK_BOX(Widget()), child);
    // An empty handle just clears the page.
    if (content) {
        GtkWidget* widget = static_cast<FrameworkElementImpl&>(*content.Impl()).Widget();
        gtk_widget_set_hexpand(widget, TRUE);
        gtk_widget_set_vexpand(widget, TRUE);
        gtk_box_append(GTK_BOX(Widget()), widget);
    }
    _content = content;
}

foundation::Object Page::Content() const
{
    return static_cast<PageBase&>(*_impl).Content();
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::PageBase, platform::ui::FrameworkElement>;
