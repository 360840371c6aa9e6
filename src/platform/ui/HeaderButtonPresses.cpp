/*
 * Turns raw button events on a notebook into clicks on the buttons in its tab headers. The
 * controller passes events to OnEvent in the capture phase; a press that ButtonAt places on a
 * sensitive button is remembered in _pressed, and the next primary release ends it. Returning true
 * stops an event there, so the notebook sees neither half of such a click.
 */
#include "platform/ui/HeaderButtonPresses.h"

#include <gtk/gtk.h>

#include <utility>

namespace platform::ui::detail {

HeaderButtonPresses::HeaderButtonPresses(GtkNotebook* notebook,
                                         std::function<GtkWidget*(GtkWidget* widget)> headerButtonAt)
    : _notebook(GTK_WIDGET(notebook)), _headerButtonAt(std::move(headerButtonAt)),
      _controller(gtk_event_controller_legacy_new())
{
    gtk_event_controller_set_propagation_phase(_controller, GTK_PHASE_CAPTURE);
    g_signal_connect(_controller, "event", G_CALLBACK(+[](GtkEventControllerLegacy*, GdkEvent* event, gpointer self) {
                         return gboolean(static_cast<HeaderButtonPresses*>(self)->OnEvent(event));
                     }),
                     this);
    gtk_widget_add_controller(_notebook, _controller);
}

HeaderButtonPresses::~HeaderButtonPresses()
{
    // The notebook owns the controller and may outlive this object, so the handler must not keep
    // pointing here.
    g_signal_handlers_disconnect_by_data(_controller, this);
    Forget();
}

GtkWidget* HeaderButtonPresses::ButtonAt(GdkEvent* event) const
{
    GtkNative* native = gtk_widget_get_native(_notebook);
    double x = 0;
    double y = 0;
    if (!native || !gdk_event_get_position(event, &x, &y))
        return nullptr;
    // Event positions count from the surface's corner, widget positions from the native widget's,
    // and the two can lie apart. With x at 120 and an offset of 20, the point is 100 in the native
    // widget, which is then converted to the notebook's coordinates.
    double surfaceX = 0;
    double surfaceY = 0;
    gtk_native_get_surface_transform(native, &surfaceX, &surfaceY);
    graphene_point_t inNative = GRAPHENE_POINT_INIT(float(x - surfaceX), float(y - surfaceY));
    graphene_point_t inNotebook;
    if (!gtk_widget_compute_point(GTK_WIDGET(native), _notebook, &inNative, &inNotebook))
        return nullptr;
    GtkWidget* picked = gtk_widget_pick(_notebook, inNotebook.x, inNotebook.y, GTK_PICK_DEFAULT);
    return picked ? _headerButtonAt(picked) : nullptr;
}

bool HeaderButtonPresses::OnEvent(GdkEvent* event)
{
    GdkEventType type = gdk_event_get_event_type(event);
    if ((type != GDK_BUTTON_PRESS && type != GDK_BUTTON_RELEASE) ||
        gdk_button_event_get_button(event) != GDK_BUTTON_PRIMARY)
        return false;
    if (type == GDK_BUTTON_PRESS) {
        GtkWidget* button = ButtonAt(event);
        if (!button || !gtk_widget_is_sensitive(button))
            return false;
        // Clears a button still marked from an earlier press whose release never arrived.
        Forget();
        // The reference keeps the button valid until the release, even if its tab is removed in
        // between.
        _pressed = foundation::GObjectPtr<GtkWidget>::Ref(button);
        // Looks pressed while it is, as it would by itself.
        gtk_widget_set_state_flags(button, GTK_STATE_FLAG_ACTIVE, FALSE);
        return true;
    }
    // A release without a press taken here is left to the notebook.
    if (!_pressed)
        return false;
    // The member is emptied before the click is sent, and the local reference keeps the button
    // alive while its handlers run, which may remove the tab. No member is used after the signal.
    auto pressed = std::exchange(_pressed, {});
    gtk_widget_unset_state_flags(pressed.get(), GTK_STATE_FLAG_ACTIVE);
    if (ButtonAt(event) == pressed.get() && gtk_widget_is_sensitive(pressed.get()))
        g_signal_emit_by_name(pressed.get(), "clicked");
    // Taken even when the pointer has left the button, since the notebook never saw the press.
    return true;
}

void HeaderButtonPresses::Forget()
{
    if (auto pressed = std::exchange(_pressed, {}))
        gtk_widget_unset_state_flags(pressed.get(), GTK_STATE_FLAG_ACTIVE);
}

} // namespace platform::ui::detail
