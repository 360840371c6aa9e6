#pragma once

#include "platform/foundation/GObjectPtr.h"

#include <functional>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkSurface GdkSurface;

namespace platform::ui::detail {

// Whether a widget is in sight in a window on screen, and when that window
// leaves the screen while the widget stays in it: its surface unmapped
// (the window closed, or unmapped by another program) or minimized. Follows
// the widget's window as the widget is realized and unrealized.
class WindowOnScreen {
public:
    WindowOnScreen(GtkWidget* widget, std::function<void()> left);
    ~WindowOnScreen();
    WindowOnScreen(WindowOnScreen const&) = delete;
    WindowOnScreen& operator=(WindowOnScreen const&) = delete;

    bool Shows() const;

private:
    void Follow();
    void Forget();

    GtkWidget* _widget; // holds us, through its owner
    std::function<void()> _left;
    foundation::GObjectPtr<GdkSurface> _surface;
    unsigned long _state = 0;
    unsigned long _mapped = 0;
};

} // namespace platform::ui::detail
