/*
 * Follows the surface of the window a widget is in, from the widget's realize to its unrealize,
 * and calls back when a change of that surface leaves the widget out of sight. Follow() attaches
 * to the surface and Forget() detaches from it; both can be called repeatedly.
 */
#include "platform/ui/WindowOnScreen.h"

#include <gtk/gtk.h>

#include <utility>

namespace platform::ui::detail {

WindowOnScreen::WindowOnScreen(GtkWidget* widget, std::function<void()> left) : _widget(widget), _left(std::move(left))
{
    g_signal_connect_swapped(_widget, "realize", G_CALLBACK(+[](WindowOnScreen* self) { self->Follow(); }), this);
    g_signal_connect_swapped(_widget, "unrealize", G_CALLBACK(+[](WindowOnScreen* self) { self->Forget(); }), this);
    // A widget that is already realized will not emit realize now, so its surface is picked up
    // here.
    if (gtk_widget_get_realized(_widget))
        Follow();
}

WindowOnScreen::~WindowOnScreen()
{
    g_signal_handlers_disconnect_by_data(_widget, this);
    Forget();
}

bool WindowOnScreen::Shows() const
{
    GtkNative* window = gtk_widget_get_native(_widget);
    GdkSurface* surface = window ? gtk_native_get_surface(window) : nullptr;
    if (!gtk_widget_get_mapped(_widget) || !surface || !gdk_surface_get_mapped(surface))
        return false;
    // Only toplevels have a minimized state; for another surface, such as a popover's, being
    // mapped is enough.
    return !GDK_IS_TOPLEVEL(surface) || !(gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED);
}

void WindowOnScreen::Follow()
{
    Forget();
    GtkNative* window = gtk_widget_get_native(_widget);
    GdkSurface* surface = window ? gtk_native_get_surface(window) : nullptr;
    if (!surface)
        return;
    _surface = foundation::GObjectPtr<GdkSurface>::Ref(surface);
    // The state also changes on focus or maximizing, so Shows() decides whether to call back. The
    // callback can run twice for one departure, for example on minimizing and then on unmapping.
    auto changed = G_CALLBACK(+[](WindowOnScreen* self) {
        if (!self->Shows())
            self->_left();
    });
    if (GDK_IS_TOPLEVEL(surface))
        _state = g_signal_connect_swapped(surface, "notify::state", changed, this);
    _mapped = g_signal_connect_swapped(surface, "notify::mapped", changed, this);
}

void WindowOnScreen::Forget()
{
    if (!_surface)
        return;
    // An id of 0 means not connected, as _state is for a surface that is not a toplevel.
    for (unsigned long* handler : {&_state, &_mapped})
        if (*handler)
            g_signal_handler_disconnect(_surface.get(), std::exchange(*handler, 0));
    _surface = {};
}

} // namespace platform::ui::detail
