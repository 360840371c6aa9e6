/*
 * Lets tests reach the GTK widgets behind the platform's elements and act on them. Some helpers
 * emit a widget's signals directly, so the handlers have run when they return. Others go through
 * the X server, by a message or by xdotool, and there the main loop must turn before the program
 * notices anything. Lookups go from element to widget first, and the rest builds on that.
 */
#include "support/Widgets.h"

#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/WebViewImpl.h"
#include "support/OlderToolkitCalls.h"
#include "support/RunProgram.h"

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

namespace quorvi::test {

GtkWidget* WidgetOf(platform::ui::FrameworkElement const& element)
{
    return static_cast<platform::ui::FrameworkElementImpl&>(*element.Impl()).Widget();
}

WebKitWebView* EngineViewOf(platform::ui::WebView const& view)
{
    return static_cast<platform::ui::WebViewImpl&>(*view.Impl()).View();
}

void Click(platform::ui::FrameworkElement const& button)
{
    // What a pointer click ends in; activation (Enter, Space) would wait
    // for the button's pressed animation first.
    g_signal_emit_by_name(WidgetOf(button), "clicked");
}

// Calls the key controllers attached to the element itself, with no modifiers held. The element
// needs no focus, and controllers on its parents or children are not asked.
void PressKey(platform::ui::FrameworkElement const& element, unsigned int keyval)
{
    GListModel* controllers = gtk_widget_observe_controllers(WidgetOf(element));
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
        auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
        if (GTK_IS_EVENT_CONTROLLER_KEY(controller)) {
            gboolean handled = FALSE;
            // `handled` is only a place for the signal's answer: a controller that handles the key
            // does not stop the next one from getting it.
            g_signal_emit_by_name(controller, "key-pressed", keyval, 0u, GdkModifierType(0), &handled);
        }
        // The model hands out a new reference with each item.
        g_object_unref(controller);
    }
    g_object_unref(controllers);
}

bool HasFocusWithin(platform::ui::FrameworkElement const& element)
{
    GtkWidget* widget = WidgetOf(element);
    // An element not yet in a window has no root, and so no focus.
    GtkRoot* root = gtk_widget_get_root(widget);
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

void RequestCloseAsWindowManager(unsigned long xid)
{
    // A connection of its own makes the request arrive from outside, as a window manager's does.
    // Without a display nothing is sent.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes the server read the data as the `l` array filled in below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window.
    XSendEvent(display, Window(xid), False, NoEventMask, &event);
    // Closing also flushes the queue, without which the message could stay unsent.
    XCloseDisplay(display);
}

void RequestCloseAsWindowManager(GtkWindow* window)
{
    RequestCloseAsWindowManager(XWindowOf(GTK_NATIVE(window)));
}

// Searches depth first, starting with `widget` itself, and gives the first match in tree order, or
// null.
GtkWidget* Descendant(GtkWidget* widget, std::function<bool(GtkWidget*)> const& matches)
{
    if (matches(widget))
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = Descendant(child, matches))
            return found;
    return nullptr;
}

bool ClickMiddleOf(GtkWidget* widget)
{
    return ClickMiddleOf(widget, 1, {});
}

// Everything goes into one xdotool run, in order. For a 200 by 40 widget at (10, 20) with "ctrl"
// held, that is: mousemove 110 40 keydown ctrl click 1 keyup ctrl. True means that xdotool
// succeeded, not that the widget has handled the click.
bool ClickMiddleOf(GtkWidget* widget, int button, std::vector<std::string> const& held)
{
    graphene_point_t middle =
        GRAPHENE_POINT_INIT(float(gtk_widget_get_width(widget)) / 2, float(gtk_widget_get_height(widget)) / 2);
    graphene_point_t inWindow;
    if (!gtk_widget_compute_point(widget, GTK_WIDGET(gtk_widget_get_root(widget)), &middle, &inWindow))
        return false;
    // The point is relative to the window but xdotool takes it as a place on the screen, so the
    // window has to sit at the screen's top left corner.
    std::vector<std::string> command{"xdotool", "mousemove", std::to_string(int(inWindow.x)),
                                     std::to_string(int(inWindow.y))};
    for (auto const& key : held)
        command.insert(command.end(), {"keydown", key});
    command.insert(command.end(), {"click", std::to_string(button)});
    // Released in the same run, or the keys would stay down for later input.
    for (auto const& key : held)
        command.insert(command.end(), {"keyup", key});
    return bool(RunProgram(command));
}

// Both numbers are shares of the widget's size: 0.25 across a width of 200 is 50 from its left
// edge, and 0.5 for both is the middle.
bool MovePointerOver(GtkWidget* widget, double acrossWidth, double downHeight)
{
    graphene_point_t point = GRAPHENE_POINT_INIT(float(gtk_widget_get_width(widget) * acrossWidth),
                                                 float(gtk_widget_get_height(widget) * downHeight));
    graphene_point_t inWindow;
    if (!gtk_widget_compute_point(widget, GTK_WIDGET(gtk_widget_get_root(widget)), &point, &inWindow))
        return false;
    return bool(RunProgram({"xdotool", "mousemove", std::to_string(int(inWindow.x)), std::to_string(int(inWindow.y))}));
}

} // namespace quorvi::test
