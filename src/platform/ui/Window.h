#pragma once

#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

// The application's one window, created on first use.
class Window : public foundation::Object {
public:
    Window(std::nullptr_t) {}
    explicit Window(std::shared_ptr<foundation::ObjectImpl> impl) : Object(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    static Window Current();

    foundation::Object Content() const;
    void Content(FrameworkElement const& content) const;
    // Shows the window and brings it to the front.
    void Activate() const;
    // Destroys the window; the next Current() makes a new one.
    void Close() const;
};

} // namespace platform::ui
