#pragma once

#include "platform/foundation/GObjectPtr.h"

#include <functional>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkNotebook GtkNotebook;
typedef struct _GtkEventController GtkEventController;
typedef struct _GdkEvent GdkEvent;

namespace platform::ui::detail {

// The toolkit's notebook selects a tab as soon as its header is pressed,
// also when the press is on a button inside the header, before the button
// acts: closing a tab out of sight would first bring it into sight, and the
// notebook would then select its neighbour. Here a press of the first
// pointer button on a header's button is taken before the notebook's own
// handling sees it (a handler that is no gesture ends the notebook's round
// of handlers), and its release over that button clicks it, as the button
// itself would; the selection stays where it was. Lives as long as the
// notebook's element.
class HeaderButtonPresses {
public:
    // `headerButtonAt` gives the button of a tab's header that `widget` is
    // (or lies in), or null.
    HeaderButtonPresses(GtkNotebook* notebook, std::function<GtkWidget*(GtkWidget* widget)> headerButtonAt);
    ~HeaderButtonPresses();
    HeaderButtonPresses(HeaderButtonPresses const&) = delete;
    HeaderButtonPresses& operator=(HeaderButtonPresses const&) = delete;

private:
    GtkWidget* ButtonAt(GdkEvent* event) const;
    bool OnEvent(GdkEvent* event);
    void Forget();

    GtkWidget* _notebook;
    std::function<GtkWidget*(GtkWidget*)> _headerButtonAt;
    GtkEventController* _controller; // owned by the notebook
    foundation::GObjectPtr<GtkWidget> _pressed;
};

} // namespace platform::ui::detail
