#pragma once

#include <functional>
#include <span>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkEventController GtkEventController;

namespace platform::ui::detail {

// Key combinations that work from anywhere in the widget's window, ahead of
// the focused widget (so a web page cannot swallow them), for as long as
// this object lives. Each runs `run` with its command; when that gives
// false, the key goes on to the focused widget as if nothing had seen it.
class WindowShortcuts {
public:
    struct Key {
        unsigned keyval;
        unsigned modifiers; // a GdkModifierType
        int command;
    };

    WindowShortcuts(GtkWidget* widget, std::span<Key const> keys, std::function<bool(int command)> run);
    ~WindowShortcuts();
    WindowShortcuts(WindowShortcuts const&) = delete;
    WindowShortcuts& operator=(WindowShortcuts const&) = delete;

private:
    GtkWidget* _widget;
    GtkEventController* _controller;
    std::function<bool(int)> _run;
};

} // namespace platform::ui::detail
