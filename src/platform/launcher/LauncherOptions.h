#pragma once

#include "platform/foundation/Handle.h"

namespace platform::launcher {

struct LauncherOptionsImpl;

// How Launcher opens a file.
class LauncherOptions : public foundation::Handle<LauncherOptionsImpl> {
public:
    using Handle::Handle;
    LauncherOptions();

    // Let the user choose the application (off by default).
    bool DisplayApplicationPicker() const;
    void DisplayApplicationPicker(bool value);
};

} // namespace platform::launcher

extern template class platform::foundation::Handle<platform::launcher::LauncherOptionsImpl>;
