/*
 * Answers fullscreen requests over an X connection of its own, served from the GLib main loop. The
 * constructor asks for the root window's substructure events and watches the connection's socket;
 * each client message that arrives goes to State::Answer, which changes the window's property and
 * geometry. Requests are therefore answered only while the main loop runs.
 */
#include "support/WindowManagerStandIn.h"

#include <glib-unix.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <map>

namespace quorvi::test {

struct WindowManagerStandIn::State {
    Display* display = XOpenDisplay(nullptr);
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    guint source = 0;
    struct Geometry {
        int x, y;
        unsigned width, height;
    };
    std::map<Window, Geometry> before; // of each window while fullscreen

    void Answer(XClientMessageEvent const& asked)
    {
        // One request can name two properties, in l[1] and l[2], so fullscreen may stand in
        // either.
        if (asked.message_type != state || (Atom(asked.data.l[1]) != fullscreen && Atom(asked.data.l[2]) != fullscreen))
            return;
        Window window = asked.window;
        // Being in the map is what counts as fullscreen: a toggle (2) for a window not in it gives
        // wanted = true.
        bool now = before.contains(window);
        // Remove, add, toggle.
        bool wanted = asked.data.l[0] == 2 ? !now : asked.data.l[0] == 1;
        // A repeated add must stop here, or the screen-sized geometry would replace the saved one.
        if (wanted == now)
            return;
        if (wanted) {
            Window root;
            Geometry geometry{};
            unsigned border, depth;
            XGetGeometry(display, window, &root, &geometry.x, &geometry.y, &geometry.width, &geometry.height, &border,
                         &depth);
            before[window] = geometry;
            XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char const*>(&fullscreen), 1);
            Screen* screen = DefaultScreenOfDisplay(display);
            XMoveResizeWindow(display, window, 0, 0, unsigned(WidthOfScreen(screen)), unsigned(HeightOfScreen(screen)));
        } else {
            Geometry geometry = before[window];
            before.erase(window);
            XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
            XMoveResizeWindow(display, window, geometry.x, geometry.y, geometry.width, geometry.height);
        }
        XFlush(display);
    }
};

WindowManagerStandIn::WindowManagerStandIn() : _state(std::make_unique<State>())
{
    if (!_state->display)
        return;
    // Requests of the kind are sent to the root window for its window manager.
    XSelectInput(_state->display, DefaultRootWindow(_state->display), SubstructureNotifyMask);
    XFlush(_state->display);
    _state->source = g_unix_fd_add(
        ConnectionNumber(_state->display), G_IO_IN,
        [](int, GIOCondition, gpointer data) -> gboolean {
            auto* state = static_cast<State*>(data);
            // Xlib may read several events from the socket at once, and those already queued would
            // not make it readable again, so the queue is emptied on each wakeup.
            while (XPending(state->display)) {
                XEvent event;
                XNextEvent(state->display, &event);
                if (event.type == ClientMessage)
                    state->Answer(event.xclient);
            }
            return G_SOURCE_CONTINUE;
        },
        _state.get());
}

WindowManagerStandIn::~WindowManagerStandIn()
{
    // The source goes first: its callback holds a bare pointer to the state and polls the
    // connection's descriptor.
    if (_state->source)
        g_source_remove(_state->source);
    if (_state->display)
        XCloseDisplay(_state->display);
}

} // namespace quorvi::test
