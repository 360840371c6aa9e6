#pragma once

#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

class ProgressBar : public FrameworkElement {
public:
    ProgressBar();
    ProgressBar(std::nullptr_t) : FrameworkElement(nullptr) {}
    explicit ProgressBar(std::shared_ptr<foundation::ObjectImpl> impl) : FrameworkElement(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    bool IsIndeterminate() const;
    // An indeterminate bar pulses by itself while it is on screen.
    void IsIndeterminate(bool indeterminate) const;
};

} // namespace platform::ui
