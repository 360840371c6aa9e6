#pragma once

#include "platform/foundation/Handle.h"
#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

struct WindowImpl;

// The application's one window, created on first use.
class Window : public foundation::Handle<WindowImpl> {
public:
    using Handle::Handle;

    static Window Current();

    foundation::Object Content() const;
    void Content(FrameworkElement const& content) const;
    // Shows the window and brings it to the front.
    void Activate() const;
    // Destroys the window; the next Current() makes a new one.
    void Close() const;
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::WindowImpl>;
