#pragma once

#include "platform/foundation/Handle.h"
#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

struct ProgressBarImpl;

class ProgressBar : public foundation::Handle<ProgressBarImpl, FrameworkElement> {
public:
    using Handle::Handle;
    ProgressBar();

    bool IsIndeterminate() const;
    // An indeterminate bar pulses by itself while it is on screen.
    void IsIndeterminate(bool indeterminate) const;
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::ProgressBarImpl, platform::ui::FrameworkElement>;
