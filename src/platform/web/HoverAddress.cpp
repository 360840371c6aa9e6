/*
 * Keeps a label in the page's corner in step with the link under the pointer. PointerOver fills
 * and shows it, while Clear empties and hides it, also when the motion controller reports that the
 * pointer left the view.
 */
#include "platform/web/HoverAddress.h"

#include "platform/foundation/UriDisplayForm.h"
#include "platform/web/WebViewOverlay.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace platform::web {

HoverAddress::HoverAddress(WebKitWebView* view)
    : _label(foundation::GObjectPtr<GtkWidget>::RefSink(gtk_label_new(nullptr))),
      _pointer(gtk_event_controller_motion_new())
{
    // The engine says nothing when the pointer leaves the page.
    g_signal_connect_swapped(_pointer, "leave", G_CALLBACK(+[](HoverAddress* self) { self->Clear(); }), this);
    gtk_widget_add_controller(GTK_WIDGET(view), _pointer);
    gtk_widget_set_halign(Widget(), GTK_ALIGN_START);
    gtk_widget_set_valign(Widget(), GTK_ALIGN_END);
    gtk_widget_set_can_target(Widget(), FALSE);
    // Cutting the middle keeps both the start and the end of a long address readable.
    gtk_label_set_ellipsize(GTK_LABEL(Widget()), PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_max_width_chars(GTK_LABEL(Widget()), 80);
    gtk_label_set_single_line_mode(GTK_LABEL(Widget()), TRUE);
    LookAtPageCorner(Widget());
    gtk_widget_set_visible(Widget(), FALSE);
}

HoverAddress::~HoverAddress()
{
    // The controller stays with the view after us and would otherwise call a destroyed object.
    g_signal_handlers_disconnect_by_data(_pointer, this);
}

void HoverAddress::PointerOver(char const* linkUri)
{
    // No link and an address without a display form are treated alike.
    auto shown = linkUri ? foundation::UriDisplayForm(linkUri) : std::nullopt;
    if (!shown) {
        Clear();
        return;
    }
    gtk_label_set_text(GTK_LABEL(Widget()), shown->c_str());
    gtk_widget_set_visible(Widget(), TRUE);
}

void HoverAddress::Clear()
{
    gtk_widget_set_visible(Widget(), FALSE);
    gtk_label_set_text(GTK_LABEL(Widget()), "");
}

} // namespace platform::web
